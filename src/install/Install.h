// The install driver: one object per run owns every text buffer that the
// other subsystems fill (the control parameters in one store), runs the install job in its fixed order and composes
// the one error message the user sees. Its operations live in the files of
// the concern they serve (control, launch, clean-up, record, environment).
#ifndef TAVRIX_INSTALL_INSTALL_H
#define TAVRIX_INSTALL_INSTALL_H

#include "control/ControlParameters.h"
#include "package/InstallResult.h"
#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

// Capacities in bytes, terminator included, of the buffers Install owns
// besides the control parameters (those are the store's).
enum {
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
    // How a proved start ends the install: InstallSucceeded, or with
    // "wizardResult=exitcode" the wizard JVM's own exit code.
    InstallResult wizardResult();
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

    // the control parameters and the JVM search settings, as the control
    // file's reader left them
    ControlParameters control;

    // the JVM that runs the wizard
    char *jvmPath;
    char *javaHome;

    char *errorText;
    char *errorDetails;
    char homeDirectory[PathCapacity];
    // why the last wizard launch did not prove its start (no
    // __qivwizard.sem and the JVM's exit code); "" when it did or none ran.
    // Logged after the launch failure's message.
    char launchCause[LaunchCauseCapacity];

    // the exit code of the JVM of the last wizard launch (meaningful once
    // it proved its start)
    int wizardExitCode;

    Flag quiet;
    Flag propertiesInstall;

    // how the last install ended (the process's exit code)
    InstallResult result;

private:
    Install(const Install &);
    Install &operator=(const Install &);
};

#endif
