#include "util/platform.h"

#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmMachineRule.h"
#include "jvm/find/TestRunTimeout.h"
#include "jvm/find/TestJvmCommand.h"
#include "jvm/find/VersionRule.h"
#include "jvm/install/JvmFolderTrust.h"
#include "launch/ChildEnvironmentClear.h"
#include "launch/Spawn.h"
#include "launch/SpawnError.h"
#include "util/ProgramMachine.h"
#include "util/RunRights.h"
#include "util/SystemMachine.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

const char TestJvmResultsFilename[] = "jvmGood.txt";

static const char BinDir[] = "bin";
static const char OldJreFilename[] = "jre";
static const char NewJreFilename[] = "java";
static const char ClassFileExtension[] = ".class";

enum {
    ResultsLineLength = 998,   // characters of the results line looked at
    CurrentDirSize = 5001,
};

Flag JvmOk::verifyVersion(const JvmVersionBounds *bounds, const char *version)
{
    Flag result = bounds->accepts(version);
    trace("found jvm version:", version ? version : "");
    trace("       version ok", result);
    return result;
}

Flag JvmOk::testLine(char *line, const JvmVersionBounds *bounds)
{
    extractVersionText(line);
    return verifyVersion(bounds, line);
}

Flag JvmOk::checkVersion(const char *resultsFilename, const JvmVersionBounds *bounds)
{
    FILE *results = fopen(resultsFilename, "rt");
    if (!results) {
        trace("Unable to verify version", resultsFilename);
        return 0;
    }
    char line[ResultsLineLength + 1];
    if (!fgets(line, sizeof line, results))
        line[0] = '\0';
    Flag result = testLine(line, bounds);
    trace("version checked ok", result);
    fclose(results);
    return result;
}

// The program the test run starts: the launcher itself, or in a test the
// seam's stand-in for an arm64 launcher (util/SystemMachine.h).
static const char *testRunProgram(const char *executablePath)
{
    const char *standIn = arm64TestRunStandIn();
    if (standIn && programFileMachine(executablePath) == MachineArm64)
        return standIn;
    return executablePath;
}

Flag JvmOk::testVersion(const JvmRequest *request, const char *executablePath)
{
    // without the test class there is nothing to run: every launcher passes
    if (!pathExists(TestJvmFilename))
        return 1;

    trace("testing ", executablePath);
    remove(TestJvmResultsFilename);

    char currentDir[CurrentDirSize];
    getCurrentDir(currentDir, sizeof currentDir);

    // No child of this process, the wizard included, sees what the
    // child-environment rule leaves out (CLASSPATH in every run).
    clearChildEnvironment(this);

    // The test class writes its results into the folder of its last
    // argument. The spawn call joins the arguments with blanks, so a folder
    // with a blank goes in quotes to arrive as one argument.
    char testClass[sizeof TestJvmFilename];
    textCopyN(testClass, sizeof testClass, TestJvmFilename, strlen(TestJvmFilename) - strlen(ClassFileExtension));
    char *folderArgument = quoteTestArgument(currentDir);
    if (!folderArgument)
        return 0;
    const char *argv[] = {launcherFileName(executablePath), "-cp", ".", testClass, folderArgument, NULL};

    unsigned long timeout = request->search.testTimeout;
    if (timeout) {
        int spawnError = 0;
        TestRunEnd end = runTestWithTimeout(testRunProgram(executablePath), argv, timeout, &spawnError);
        free(folderArgument);
        if (end == TestRunTimedOut) {
            // whatever the ended run left is no answer
            char *text = textAllocFormat("Test run of JVM did not end within %lu seconds and was ended: %s",
                                         timeout, executablePath);
            logAndTrace(text ? text : "Test run of JVM did not end", (Flag)0);
            free(text);
            remove(TestJvmResultsFilename);
            return 0;
        }
        return testRunEnded(spawnError, &request->bounds);
    }

    // Waits for the test JVM without a time-out. A child may itself end with
    // the code -1, which is no failed start (in the 32-bit build a wait-mode
    // spawn returns -1 for both), so the start and the wait are kept apart.
    int exitCode;
    Flag started = spawnAndWait(testRunProgram(executablePath), argv, &exitCode);
    int spawnError = errno;
    free(folderArgument);
    return testRunEnded(started ? 0 : spawnError, &request->bounds);
}

Flag JvmOk::testRunEnded(int spawnError, const JvmVersionBounds *bounds)
{
    if (spawnError != 0) {
        char text[200];
        textFormat(text, sizeof text, "Error running JVM: %s", spawnErrorText(spawnError));
        logAndTrace(text, (Flag)0);
        remove(TestJvmResultsFilename);
        return 0;
    }
    trace("test jvm launched ok", (Flag)1);

    // the exit code is not looked at: the results file decides
    Flag result = checkVersion(TestJvmResultsFilename, bounds);
    if (result)
        trace("test jvm ok", result);
    else
        logAndTrace("Jvm isn't installed properly.");
    remove(TestJvmResultsFilename);
    return result;
}

Flag JvmOk::correctVersion(const JvmRequest *request, const char *executablePath)
{
    if (!pathExists(executablePath))
        return 0;
    return testVersion(request, executablePath);
}

// In a pass for one machine ("jvmMachine"), the launcher's header names its
// machine; another machine's launcher is passed over before anything runs.
static Flag launcherFitsPass(JvmOk *jvmOk, const JvmRequest *request, const char *executablePath)
{
    if (request->passMachine == MachineUnknown)
        return 1;
    unsigned machine = programFileMachine(executablePath);
    char name[32];
    windowsMachineName(machine, name, sizeof name);
    jvmOk->trace("launcher machine:", name);
    if (jvmMachineVerdict(request->passMachine, machine) == JvmMachineTaken)
        return 1;
    char *text = textAllocFormat("JVM passed over, its launcher is for %s, this pass takes %s: %s", name,
                                 machineShortName(request->passMachine), executablePath);
    jvmOk->trace(text ? text : "JVM passed over, its launcher is for another machine");
    free(text);
    return 0;
}

// Sets the executable path to the joined parts and tests that launcher. A
// path too long for the buffer is not tried: a cut path would name another
// file. A launcher of another machine than the pass takes is passed over
// unrun. An elevated run starts no launcher that others could have changed
// (JvmFolderTrust.h): such a JVM is passed over before its test run, with
// the reason in the trace.
static Flag tryLauncher(JvmOk *jvmOk, const JvmRequest *request, const char *homeDirectory, const char *path,
                        char *executablePath)
{
    if (!path || strlen(path) >= JvmExecutablePathSize)
        return 0;
    textCopy(executablePath, JvmExecutablePathSize, path);
    if (!pathExists(executablePath))
        return 0;
    if (!launcherFitsPass(jvmOk, request, executablePath))
        return 0;
    if (runIsElevated() && !jvmLauncherMayBeRun(jvmOk, homeDirectory, executablePath))
        return 0;
    return jvmOk->testVersion(request, executablePath);
}

// home\name, then home\bin\name.
static Flag tryHome(JvmOk *jvmOk, const JvmRequest *request, const char *homeDirectory, char *executablePath)
{
    const char *commandName = request->launcher.commandName;
    char *path = textAllocFormat("%s%s%s", homeDirectory, DIR_END, commandName);
    Flag accepted = tryLauncher(jvmOk, request, homeDirectory, path, executablePath);
    free(path);
    if (accepted)
        return 1;
    path = textAllocFormat("%s%s%s%s%s", homeDirectory, DIR_END, BinDir, DIR_END, commandName);
    accepted = tryLauncher(jvmOk, request, homeDirectory, path, executablePath);
    free(path);
    return accepted;
}

// The command name back as it was: the copy was taken from this buffer, so
// it fits.
static void restoreCommandName(char *commandName, const char *copy)
{
    textCopy(commandName, strlen(copy) + 1, copy);
}

Flag JvmOk::jvmCorrectVersion(const JvmRequest *request, const char *homeDirectory, char *executablePath)
{
    char *commandName = request->launcher.commandName;
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;
    if (!homeDirectory)
        homeDirectory = "";

    Flag accepted = tryHome(this, request, homeDirectory, executablePath);
    if (!accepted && textStartsWith(copy, OldJreFilename)) {
        // A Java 2 home has no "jre" launcher: the console launcher serves
        // when the user asked for a trace, the windowless one otherwise.
        char newName[16];
        textFormat(newName, sizeof newName, "%s%s", NewJreFilename, pathExists(TempTraceFilename) ? "w.exe" : ".exe");
        textCopy(commandName, JvmCommandNameSize, newName);
        accepted = tryHome(this, request, homeDirectory, executablePath);
    }
    if (!accepted)
        restoreCommandName(commandName, copy);
    free(copy);
    return accepted;
}

Flag JvmOk::jvmCorrectVersion(const JvmRequest *request, const char *registryVersion, const char *homeDirectory,
                              char *executablePath)
{
    char *commandName = request->launcher.commandName;
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;
    Flag accepted = jvmCorrectVersion(request, homeDirectory, executablePath);
    if (accepted) {
        accepted = verifyVersion(&request->bounds, registryVersion);
        if (!accepted)
            trace("jvm doesn't meet criteria");
    }
    if (!accepted)
        restoreCommandName(commandName, copy);
    free(copy);
    return accepted;
}
