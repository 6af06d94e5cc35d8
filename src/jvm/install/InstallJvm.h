// The packaged JVM's installer: chooses a folder for it, runs its
// self-extracting archive there, configures the unpacked JVM, announces it
// under the JavaSoft registry keys and tests it. When the chosen folder
// already holds a JVM that passes the test, that JVM is kept and only
// configured. An elevated run takes no folder that others may change
// (JvmFolderTrust.h).
//
// The operations live in one file per concern:
//   InstallJvm.cpp     unpacking and the final test
//   JvmDirectory.cpp   choosing and creating the folder
//   JvmFolderTrust.cpp the folders an elevated run may make or take
//   WinFolders.cpp     the Windows and programs folders (see WinFolders.h)
//   JvmConfigure.cpp   launcher, registry permission, files for the Windows folder
//   JvmRegistry.cpp    the JavaSoft registry entries, never replacing a value
#ifndef TAVRIX_JVM_INSTALL_INSTALLJVM_H
#define TAVRIX_JVM_INSTALL_INSTALLJVM_H

#include "util/platform.h"

#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

enum {
    JvmInstallPathCapacity = 5001,   // every path and command of the installation
    JvmVersionPartCapacity = 100,    // head and micro part of jvmVersion
};

class InstallJvm : public Trace {
public:
    InstallJvm();
    ~InstallJvm();

    void setHwnd(HWND hwnd) { hwndStatus = hwnd; }

    // The request carries everything an installation reads: the packaged
    // JVM (its version, archive, folder and home), the launcher choice
    // (whose command name, JvmCommandNameSize bytes, receives the launcher
    // configured and accepted), and the bounds and settings under which the
    // installed JVM is tested. jvmPath and targetDirectory are buffers of
    // JvmInstallPathCapacity bytes; homeDirectory is the Windows folder.

    // packaged JVM installation
    Flag installJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory);
    Flag installCompressedJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory,
                              char *targetDirectory);
    Flag getJvmInstallerCommand(const char *installJvmFrom, char *command);
    // a packaged JVM whose control file names no version: named for the
    // version it reports (ReportedVersion.h)
    Flag installUnnamedJvm(const JvmRequest *request, char *jvmPath, char *targetDirectory);
    Flag makeUnpackFolder(char *folder);
    Flag runJvmArchive(const JvmRequest *request, const char *targetDirectory);
    Flag configureUnpackedJvm(const JvmRequest *request, const char *javaHome, Flag configureRegistry);

    // JVM directory selection
    Flag createJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath);
    Flag _createJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath);
    Flag getNewInstallJvmTo(const char *predefinedJvmInstallDir, char *resolvedDirectory);
    Flag getVariableDir(const char *variable, const char *variableValue, const char *predefinedJvmInstallDir,
                        char *resolvedDirectory);
    Flag createPredeterminedJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath);
    Flag createWinJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath);
    Flag createJvmSubdirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath);
    Flag foundValidJvm(const JvmRequest *request, const char *directory, char *jvmPath);
    Flag addDirectory(char *directory, const char *name);
    Flag addDirectory(const char *path);
    void deleteTempJvmDir(const char *directory);

    // Windows folder lookup (forwarded to WinFolders.h)
    Flag isWinNT();
    Flag isVistaOrWindows7();
    Flag getWindowsDirectory(char *buffer);
    Flag getProgramFilesDirectory(char *buffer);
    Flag getDocumentsDirectory(char *buffer);
    Flag getProgramsDirectory(char *buffer);

    // JVM configuration
    // Finds the request's launcher under the Java home and, when the
    // registry may be touched, registers the JVM of the packaged version and
    // kind; the launcher found becomes the request's command name.
    Flag configureJvm(const JvmRequest *request, const char *javaHome, const char *windowsDirectory,
                      Flag configureRegistry);
    Flag configureWinReg();
    Flag configureWinJvm(const JvmRequest *request, const char *launcher, const char *javaHome);
    Flag _configureWinJvm(const JvmRequest *request, const char *launcher, const char *javaHome);
    Flag configureJre(const char *head, const char *micro, const char *javaHome, const char *launcher);
    Flag configureJava2(const char *head, const char *micro, const char *javaHome, const char *launcher);
    Flag copyJreFilesToHome(const char *head, const char *javaHome, const char *launcher);
    Flag copyJvmFile(const char *source, const char *destination);

    // JVM registry entries (everything under HKEY_LOCAL_MACHINE)
    Flag addJvmToRegistry(const char *productKey, const char *homeValueName, const char *version,
                          const char *micro, const char *javaHome, const char *launcher);
    void addJvmTopLevelKey(const char *productKey, const char *version);
    void addJvmSubentries(HKEY key, const char *homeValueName, const char *version, const char *micro,
                          const char *javaHome, const char *launcher);
    Flag addToRegistry(HKEY root, const char *keyPath, HKEY *handle);
    Flag addValueToRegistry(HKEY key, const char *valueName, const char *text);

    // the Windows folder: fallback parent folder of the JVM and destination
    // of the current JRE's launchers
    char *homeDirectory;
    // a JVM was unpacked by this object and passed the final test
    Flag jvmInstalled;
    // the chosen folder already held a JVM that passed the test
    Flag existingJvmFound;

private:
    InstallJvm(const InstallJvm &);
    InstallJvm &operator=(const InstallJvm &);

    HWND hwndStatus;
};

#endif
