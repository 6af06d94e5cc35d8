// Installing the packaged JVM: choose its folder, run its self-extracting
// archive there (the archive unpacks into its current folder, so the folder
// is made current for the run and the previous one restored on every path),
// apply jvmHomeDir, configure and test it.
#include "util/platform.h"

#include "jvm/install/InstallJvm.h"
#include "jvm/install/InstallPaths.h"
#include "jvm/install/ReportedVersion.h"
#include "jvm/install/RuntimeProgress.h"
#include "jvm/install/WinFolders.h"
#include "jvm/find/JvmOk.h"
#include "launch/ExecCommand.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"


enum {
    CurrentDirCapacity = 5000,
    JvmVersionCapacity = 201, // as the control file's jvmVersion
};

// folder\name exists
static Flag pathExistsIn(const char *folder, const char *name)
{
    char path[JvmInstallPathCapacity];
    return joinPath(path, sizeof path, folder, name) && pathExists(path);
}

InstallJvm::InstallJvm() : jvmInstalled(0), existingJvmFound(0), hwndStatus(NULL)
{
    homeDirectory = (char *)calloc(JvmInstallPathCapacity, 1);
}

InstallJvm::~InstallJvm()
{
    free(homeDirectory);
}

Flag InstallJvm::installJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory)
{
    char *targetDirectory = (char *)calloc(JvmInstallPathCapacity, 1);
    Flag result = 0;
    if (targetDirectory && this->homeDirectory &&
        installCompressedJvm(request, jvmPath, homeDirectory, targetDirectory)) {
        JvmOk jvmOk;
        jvmOk.setHwnd(hwndStatus);
        result = jvmOk.jvmCorrectVersion(request, targetDirectory, jvmPath);
        if (result && !existingJvmFound)
            jvmInstalled = 1;
    }
    trace("installJvm ok", result);
    free(targetDirectory);
    return result;
}

// A folder we can come back to: drive-qualified or UNC.
static bool isFullPath(const char *folder)
{
    return (folder[0] && folder[1] == ':') || (folder[0] == '\\' && folder[1] == '\\');
}

Flag InstallJvm::installCompressedJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory,
                                      char *targetDirectory)
{
    const JvmPackagedRuntime *packaged = &request->packaged;
    textCopy(this->homeDirectory, JvmInstallPathCapacity, homeDirectory);
    if (!packaged->jvmVersion[0] && !packaged->predefinedJvmInstallDir[0])
        return installUnnamedJvm(request, jvmPath, targetDirectory);

    Flag result = createJvmDirectory(request, targetDirectory, jvmPath);
    trace("found existing jvm directory", existingJvmFound);

    if (result && !existingJvmFound)
        result = runJvmArchive(request, targetDirectory);

    if (result && packaged->jvmHomeDir[0]) {
        result = applyJvmHomeDir(targetDirectory, JvmInstallPathCapacity, packaged->jvmHomeDir);
        trace("final jvm install directory:", targetDirectory);
    }
    if (result) {
        // a JVM unpacked into the package's own folder is temporary
        Flag configureRegistry = strstr(packaged->predefinedJvmInstallDir, AppDirVariable) == NULL;
        result = configureUnpackedJvm(request, targetDirectory, configureRegistry);
    }
    trace("installCompressedJvm ok", result);
    return result;
}

// A JVM of no named version is registered under the version it reports;
// without one it is not registered at all (an empty version would make
// the key ".0").
Flag InstallJvm::configureUnpackedJvm(const JvmRequest *request, const char *javaHome, Flag configureRegistry)
{
    if (request->packaged.jvmVersion[0] || !configureRegistry)
        return configureJvm(request, javaHome, homeDirectory, configureRegistry);
    char version[JvmVersionCapacity];
    if (!reportedJvmVersion(this, request, javaHome, version, sizeof version)) {
        trace("no version of the JVM is known: nothing registered for", javaHome);
        return configureJvm(request, javaHome, homeDirectory, 0);
    }
    JvmRequest named = *request;
    named.packaged.jvmVersion = version;
    return configureJvm(&named, javaHome, homeDirectory, configureRegistry);
}

// A packaged JVM whose control file names no version: unpacked into a
// folder of its own first, then named for the version it reports (the
// folder the selection gives that version, which it is moved into), so
// that neither its folder nor its registry key is named from an empty
// version.
Flag InstallJvm::installUnnamedJvm(const JvmRequest *request, char *jvmPath, char *targetDirectory)
{
    const JvmPackagedRuntime *packaged = &request->packaged;
    char unpack[JvmInstallPathCapacity];
    unpack[0] = '\0';
    Flag result = makeUnpackFolder(unpack);
    trace("the packaged JVM names no version: unpacking it into", unpack);
    if (result)
        result = runJvmArchive(request, unpack);
    char home[JvmInstallPathCapacity];
    textCopy(home, sizeof home, unpack);
    if (result && packaged->jvmHomeDir[0])
        result = applyJvmHomeDir(home, sizeof home, packaged->jvmHomeDir);
    if (!result) {
        if (unpack[0])
            delDirTree(unpack);
        trace("installCompressedJvm ok", result);
        return result;
    }

    char version[JvmVersionCapacity];
    JvmRequest named = *request;
    Flag configureRegistry = 1;
    if (!reportedJvmVersion(this, request, home, version, sizeof version)) {
        trace("no version of the JVM is known: nothing registered; it stays in", unpack);
        textCopy(targetDirectory, JvmInstallPathCapacity, unpack);
        configureRegistry = 0;
    } else {
        named.packaged.jvmVersion = version;
        existingJvmFound = 0;
        Flag chosen = createJvmDirectory(&named, targetDirectory, jvmPath);
        trace("found existing jvm directory", existingJvmFound);
        if (chosen && existingJvmFound) {
            delDirTree(unpack); // the same version is there already and passes
        } else if (chosen && RemoveDirectoryA(targetDirectory) && MoveFileA(unpack, targetDirectory)) {
            trace("the JVM moved into", targetDirectory);
        } else {
            if (chosen)
                _mkdir(targetDirectory); // the empty folder the selection made, as it was
            trace("the JVM cannot move into the folder of its version; it stays in", unpack);
            textCopy(targetDirectory, JvmInstallPathCapacity, unpack);
        }
    }
    result = 1;
    if (packaged->jvmHomeDir[0]) {
        result = applyJvmHomeDir(targetDirectory, JvmInstallPathCapacity, packaged->jvmHomeDir);
        trace("final jvm install directory:", targetDirectory);
    }
    if (result)
        result = configureJvm(&named, targetDirectory, homeDirectory, configureRegistry);
    trace("installCompressedJvm ok", result);
    return result;
}

// A new folder for the unpacking, on the drive where the JVM's folder will
// be: <programs>\JavaSoft\unpack-<process>-<time>, made as every level of
// the selection is (JvmFolderTrust.h), else in the package's own folder.
Flag InstallJvm::makeUnpackFolder(char *folder)
{
    char name[64];
    textFormat(name, sizeof name, "unpack-%lu-%lu", (unsigned long)GetCurrentProcessId(),
               (unsigned long)GetTickCount());
    char programs[JvmInstallPathCapacity];
    if (getProgramsDirectory(programs)) {
        textCopy(folder, JvmInstallPathCapacity, programs);
        if (addDirectory(folder, "JavaSoft") && !pathExistsIn(folder, name) && addDirectory(folder, name))
            return 1;
    }
    getCurrentDir(folder, CurrentDirCapacity);
    return !pathExistsIn(folder, name) && addDirectory(folder, name);
}

// The archive run in the folder that receives the JVM (it unpacks into its
// current folder), the previous current folder restored on every path.
Flag InstallJvm::runJvmArchive(const JvmRequest *request, const char *targetDirectory)
{
    const JvmPackagedRuntime *packaged = &request->packaged;
    ExecCommand runner;
    trace("installing jvm in", targetDirectory);
    // The log names are made absolute before the current folder changes.
    char previous[CurrentDirCapacity];
    getCurrentDir(previous, sizeof previous);
    trace("current directory", previous);
    // The archive runs in the JVM folder: no trace of this run may be a
    // name relative to it.
    char errorsPath[JvmInstallPathCapacity];
    char tracePath[JvmInstallPathCapacity];
    char debugPath[JvmInstallPathCapacity];
    Flag namesFit = joinPath(errorsPath, sizeof errorsPath, previous, ErrorsFilename) &&
                    joinPath(tracePath, sizeof tracePath, previous, TraceFilename) &&
                    joinPath(debugPath, sizeof debugPath, previous, DebugFilename);
    if (!namesFit) {
        textCopy(errorsPath, sizeof errorsPath, ErrorsFilename);
        textCopy(tracePath, sizeof tracePath, TraceFilename);
    }
    runner.setErrorsFilename(errorsPath);
    runner.setTraceFilename(tracePath);
    if (namesFit)
        runner.setDebugFilename(debugPath);
    bindTraceFiles(tracePath, errorsPath);

    char command[JvmInstallPathCapacity];
    Flag built = getJvmInstallerCommand(packaged->installJvmFrom, command);
    Flag ran = 0;
    char current[CurrentDirCapacity];
    if (built && namesFit && isFullPath(previous) && _chdir(targetDirectory) == 0) {
        getCurrentDir(current, sizeof current);
        trace("current directory changing dir to: ", current);
        // the status window's bar follows the archive, when the package records its size
        char manifest[JvmInstallPathCapacity];
        unsigned long long runtimeBytes = 0;
        if (joinPath(manifest, sizeof manifest, previous, ManifestFilename))
            runtimeBytes = manifestRecordedRuntimeBytes(manifest);
        RuntimeProgress progress;
        startRuntimeProgress(&progress, hwndStatus, current, runtimeBytes);
        ran = runner.execCommand(command, NULL);
        stopRuntimeProgress(&progress);
        trace("installed jvm", ran);
        _chdir(previous);
        getCurrentDir(current, sizeof current);
        trace("current directory after changing dir to: ", current);
        trace(ran ? "issued command to expand:" : "unable to expand", command);
    } else {
        // nothing is run: the archive is missing, or the JVM folder (or
        // the way back) cannot be taken as current folder
        if (built)
            trace("unable to change directory to", targetDirectory);
        trace("installed jvm", (Flag)0);
        _chdir(previous);
        getCurrentDir(current, sizeof current);
        trace("current directory after changing dir to: ", current);
        trace("unable to expand", command);
    }
    bindTraceFiles(NULL, NULL);

    char tempLog[JvmInstallPathCapacity];
    if (joinPath(tempLog, sizeof tempLog, previous, TempLogFilename))
        remove(tempLog);
    return ran;
}

Flag InstallJvm::getJvmInstallerCommand(const char *installJvmFrom, char *command)
{
    char folder[CurrentDirCapacity];
    getCurrentDir(folder, sizeof folder);
    if (!joinPath(command, JvmInstallPathCapacity, folder, archiveNameOf(installJvmFrom))) {
        textCopy(command, JvmInstallPathCapacity, archiveNameOf(installJvmFrom));
        trace("Compressed JVM does *not* exist: ", command);
        return 0;
    }

    if (hasBlank(command)) {
        char shortForm[CurrentDirCapacity];
        DWORD length = GetShortPathNameA(command, shortForm, sizeof shortForm);
        if (length > 0 && length < sizeof shortForm && shortForm[0]) {
            if (!hasBlank(shortForm)) {
                textCopy(command, JvmInstallPathCapacity, shortForm);
            } else {
                char fullForm[CurrentDirCapacity];
                length = GetFullPathNameA(command, sizeof fullForm, fullForm, NULL);
                if (length > 0 && length < sizeof fullForm)
                    textCopy(command, JvmInstallPathCapacity, fullForm);
            }
        }
    }

    Flag result = _access(command, 0) == 0;
    if (!result)
        trace("Compressed JVM does *not* exist: ", command);

    if (hasBlank(command)) {
        char *quoted = textAllocFormat("\"%s\"", command);
        if (quoted && strlen(quoted) < JvmInstallPathCapacity)
            textCopy(command, JvmInstallPathCapacity, quoted);
        else
            result = 0; // a cut command would name another program
        free(quoted);
    }
    return result;
}

Flag InstallJvm::isWinNT()
{
    return ::isWinNT();
}

Flag InstallJvm::isVistaOrWindows7()
{
    return ::isVistaOrWindows7(this);
}

Flag InstallJvm::getWindowsDirectory(char *buffer)
{
    return ::getWindowsDirectory(buffer);
}

Flag InstallJvm::getProgramFilesDirectory(char *buffer)
{
    return ::getProgramFilesDirectory(buffer, this);
}

Flag InstallJvm::getDocumentsDirectory(char *buffer)
{
    return ::getDocumentsDirectory(buffer);
}

Flag InstallJvm::getProgramsDirectory(char *buffer)
{
    return ::getProgramsDirectory(buffer, this);
}
