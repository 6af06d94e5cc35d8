// Starting the Java install wizard: the archive check, the environment the
// JVM inherits, the hand-over of the screen, the wait, and the judgement of
// the start. The wizard proves its start by creating __qivwizard.sem in the
// unpack folder; the exit code of the JVM tells nothing else.
#include "util/platform.h"

#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "launch/ArgumentVector.h"
#include "launch/ChildEnvironmentClear.h"
#include "launch/Spawn.h"
#include "launch/SpawnError.h"
#include "launch/WizardArguments.h"
#include "package/PackageFileNames.h"

enum { DisplayCommandCapacity = 10000 };

// The real cause of a start that was not proved, written after the design's
// message: the wizard's missing semaphore file and the JVM's exit code.
static void noteUnprovedStart(char *cause, size_t capacity, int exitCode)
{
    textFormat(cause, capacity,
               "cause: the wizard did not create %s in the unpack folder, and the JVM ended with exit code %d "
               "(a jar that does not create it starts through TavrixStart)",
               WizardStartedFilename, exitCode);
}

Flag Install::runJavaInstaller(const char *details)
{
    return runInstaller(details);
}

Flag Install::runInstaller(const char *details)
{
    char **argv = buildWizardArguments(*this, details);
    if (!argv) {
        logAndTrace("Not enough memory for the java installer command");
        return 0;
    }
    Flag result;
    if (strstr(control.classpath(), InstallJarFilename) && _access(InstallJarFilename, 0) != 0) {
        logAndTrace("install.jar does not exist.");
        result = 0;
    } else {
        result = _runInstaller(argv);
    }
    freeArgumentVector(argv);
    return result;
}

Flag Install::_runInstaller(char **argv)
{
    char *line = argsString(argv);
    char *command = (char *)malloc(DisplayCommandCapacity);
    if (!line || !command) {
        free(line);
        free(command);
        logAndTrace("Not enough memory for the java installer command");
        return 0;
    }
    textFormat(command, DisplayCommandCapacity, "\"%s\" %s", jvmPath, line);
    trace("java installer command:", command);
    trace("java installer launch command:", line);

    // the JVM inherits nothing the child-environment rule leaves out (no
    // CLASSPATH: the classpath is on its command line)
    clearChildEnvironment(this);
    // the status window steps aside for the wizard
    if (showDialogFilename && showDialogFilename[0])
        remove(showDialogFilename);

    // Only this launch's wizard may prove the start: a file left by an
    // earlier launch (a wizard that exited with -1 after creating it) goes.
    if (_access(WizardStartedFilename, 0) == 0) {
        trace("removing an earlier", WizardStartedFilename);
        remove(WizardStartedFilename);
    }

    launchCause[0] = '\0';
    int result = spawnWait(jvmPath, argv);
    wizardExitCode = result;
    Flag started;
    if (result == -1) {
        int errorNumber = errno;
        char *reason = textAllocFormat("Error running JVM: %s", spawnErrorText(errorNumber));
        logAndTrace(reason ? reason : "Error running JVM", (Flag)0);
        free(reason);
        logAndTrace("Unable to start ", command);
        started = 0;
    } else {
        trace("java wizard execed with no reported errors");
        if (_access(WizardStartedFilename, 0) != 0) {
            logAndTrace("Java wizard not started properly");
            noteUnprovedStart(launchCause, LaunchCauseCapacity, result);
            logAndTrace(launchCause);
            started = 0;
        } else {
            remove(WizardStartedFilename);
            trace("Java wizard launched successfully");
            started = 1;
        }
    }
    free(line);
    free(command);
    return started;
}
