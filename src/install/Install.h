// The install driver: one object per run owns every text buffer that the
// other subsystems fill, runs the install job in its fixed order and composes
// the one error message the user sees. Its operations live in the files of
// the concern they serve (control, launch, clean-up, record, environment).
#ifndef TAVRIX_INSTALL_INSTALL_H
#define TAVRIX_INSTALL_INSTALL_H

#include "control/JvmSearchSettings.h"
#include "install/InstallResult.h"
#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

// Capacities in bytes, terminator included.
enum {
    VersionCapacity = 201,
    JvmCommandNameCapacity = 5001,
    JvmTypeCapacity = 201,
    InstallJvmFromCapacity = 5000,
    PredefinedJvmInstallDirCapacity = 5000,
    JvmHomeDirCapacity = 5001,
    JvmExtraSwitchesCapacity = 5000,
    ClasspathCapacity = 5000,
    ClasspathSwitchCapacity = 1000,
    InstallParametersCapacity = 5000,
    SecurityFilenameCapacity = 5001,
    AppletUrlCapacity = 5000,
    SearchForJvmCapacity = 100,
    PathCapacity = 5001,
    ErrorTextCapacity = 5000,
    LaunchCauseCapacity = 400,
};

class Install : public Trace {
public:
    Install();
    ~Install();

    // the install sequence; true when the wizard was started and proved
    // its start. How it ended, step by step, is left in result.
    Flag install(Flag quiet, Flag properties, const char *details);
    Flag getParams();
    // What the control file asks of a JVM, over this object's buffers: the
    // bounds, the launcher choice (jvmCommandName is written by the search
    // and the installer), the search settings and the packaged JVM.
    JvmRequest jvmRequest();
    Flag isJvmInstalled();
    Flag installTheJvm();
    Flag _installTheJvm();
    Flag addSecurity(Flag plugin);
    void getJavaHomeDir(char *output);

    // localised progress points 1 to 5
    void showStatusMessage(unsigned number);

    // environment set-up
    Flag getEnvironmentSetup();
    Flag getWinEnvironmentSetup();
    Flag getHomeDirectory();
    Flag isDirInPath(const char *name, char *output);

    // JVM location record
    void logJvmLocation(Flag installed, const char *installFolder, Flag configureRegistry);
    Flag configureWinReg();

    // wizard launch
    Flag runJavaInstaller(const char *details);
    Flag runInstaller(const char *details);
    int countParameters(const char *details);
    Flag _runInstaller(char **argv);
    char *argsString(char **argv);

    // clean-up
    void cleanUp(Flag launched);
    void cleanUpManifest(Flag launched);
    void cleanUpJvmDir();
    void cleanUpErrorsLog();
    void cleanUpLogFiles();
    void _cleanUpLogFiles(const char *destination);
    bool isDirWriteProtected(const char *folder);

    // platform
    Flag winNT;

    // control parameters
    char *requiredVersion;
    char *minVersion;
    char *maxVersion;
    char *jvmVersion;
    char *jvmCommandName;
    char *jvmType;
    char *installJvmFrom;
    char *predefinedJvmInstallDir;
    char *jvmHomeDir;
    char *jvmExtraSwitches;
    char *classpath;
    char *classpathSwitch;
    char *installParameters;
    char *systemSecurity;
    char *userSecurity;
    char *identityDb;
    char *appletUrl;
    char *searchForJvm;
    // the JVM search keys of the control file
    JvmSearchSettings jvmSearch;

    // the JVM that runs the wizard
    char *jvmPath;
    char *javaHome;

    char *controlFilename;
    char *errorText;
    char *errorDetails;
    char homeDirectory[PathCapacity];
    // why the last wizard launch did not prove its start (no
    // __qivwizard.sem and the JVM's exit code); "" when it did or none ran.
    // Logged after the launch failure's message.
    char launchCause[LaunchCauseCapacity];

    Flag quiet;
    Flag propertiesInstall;

    // how the last install ended (the process's exit code)
    InstallResult result;

private:
    Install(const Install &);
    Install &operator=(const Install &);
};

#endif
