#include "util/platform.h"

#include "jvm/find/JvmOk.h"
#include "jvm/find/NumericVersionRule.h"
#include "jvm/find/TestRunTimeout.h"
#include "jvm/find/TestJvmCommand.h"
#include "jvm/find/VersionRule.h"
#include "launch/Spawn.h"
#include "launch/SpawnError.h"
#include "util/fileutil.h"
#include "install/PackageFileNames.h"

const char TestJvmFilename[] = "TestJvm.class";
const char TestJvmResultsFilename[] = "jvmGood.txt";

static const char BinDir[] = "bin";
static const char OldJreFilename[] = "jre";
static const char NewJreFilename[] = "java";
static const char ClassFileExtension[] = ".class";

enum {
    ResultsLineLength = 998,   // characters of the results line looked at
    CurrentDirSize = 5001,
};

void JvmOk::setSearchSettings(const JvmSearchSettings *searchSettings)
{
    if (searchSettings)
        settings = *searchSettings;
    else
        defaultJvmSearchSettings(&settings);
}

Flag JvmOk::verifyVersion(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                          const char *version)
{
    Flag result = settings.numericRule ? numericVersionMeetsRule(requiredVersion, minVersion, maxVersion, version)
                                       : versionMeetsRule(requiredVersion, minVersion, maxVersion, version);
    traceMessage(TraceFilename, "found jvm version:", version ? version : "");
    traceMessage(TraceFilename, "       version ok", result);
    return result;
}

Flag JvmOk::testLine(char *line, const char *requiredVersion, const char *minVersion, const char *maxVersion)
{
    extractVersionText(line);
    return verifyVersion(requiredVersion, minVersion, maxVersion, line);
}

Flag JvmOk::checkVersion(const char *resultsFilename, const char *requiredVersion, const char *minVersion,
                         const char *maxVersion)
{
    FILE *results = fopen(resultsFilename, "rt");
    if (!results) {
        traceMessage(TraceFilename, "Unable to verify version", resultsFilename);
        return 0;
    }
    char line[ResultsLineLength + 1];
    if (!fgets(line, sizeof line, results))
        line[0] = '\0';
    Flag result = testLine(line, requiredVersion, minVersion, maxVersion);
    traceMessage(TraceFilename, "version checked ok", result);
    fclose(results);
    return result;
}

Flag JvmOk::testVersion(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                        const char *executablePath)
{
    // without the test class there is nothing to run: every launcher passes
    if (!pathExists(TestJvmFilename))
        return 1;

    traceMessage(TraceFilename, "testing ", executablePath);
    remove(TestJvmResultsFilename);

    char currentDir[CurrentDirSize];
    getCurrentDir(currentDir, sizeof currentDir);

    // No child of this process, the wizard included, sees a CLASSPATH.
    _putenv("CLASSPATH=");

    // The test class writes its results into the folder of its last
    // argument. The spawn call joins the arguments with blanks, so a folder
    // with a blank goes in quotes to arrive as one argument.
    char testClass[sizeof TestJvmFilename];
    textCopyN(testClass, sizeof testClass, TestJvmFilename, strlen(TestJvmFilename) - strlen(ClassFileExtension));
    char *folderArgument = quoteTestArgument(currentDir);
    if (!folderArgument)
        return 0;
    const char *argv[] = {launcherFileName(executablePath), "-cp", ".", testClass, folderArgument, NULL};

    if (settings.testTimeout) {
        int spawnError = 0;
        TestRunEnd end = runTestWithTimeout(executablePath, argv, settings.testTimeout, &spawnError);
        free(folderArgument);
        if (end == TestRunTimedOut) {
            // whatever the ended run left is no answer
            char *text = textAllocFormat("Test run of JVM did not end within %lu seconds and was ended: %s",
                                         settings.testTimeout, executablePath);
            logAndTraceMessage(ErrorsFilename, TraceFilename, text ? text : "Test run of JVM did not end", (Flag)0);
            free(text);
            remove(TestJvmResultsFilename);
            return 0;
        }
        return testRunEnded(spawnError, requiredVersion, minVersion, maxVersion);
    }

    // Waits for the test JVM without a time-out. A child may itself end with
    // the code -1, which is no failed start (in the 32-bit build a wait-mode
    // spawn returns -1 for both), so the start and the wait are kept apart.
    int exitCode;
    Flag started = spawnAndWait(executablePath, argv, &exitCode);
    int spawnError = errno;
    free(folderArgument);
    return testRunEnded(started ? 0 : spawnError, requiredVersion, minVersion, maxVersion);
}

Flag JvmOk::testRunEnded(int spawnError, const char *requiredVersion, const char *minVersion,
                         const char *maxVersion)
{
    if (spawnError != 0) {
        char text[200];
        textFormat(text, sizeof text, "Error running JVM: %s", spawnErrorText(spawnError));
        logAndTraceMessage(ErrorsFilename, TraceFilename, text, (Flag)0);
        remove(TestJvmResultsFilename);
        return 0;
    }
    traceMessage(TraceFilename, "test jvm launched ok", (Flag)1);

    // the exit code is not looked at: the results file decides
    Flag result = checkVersion(TestJvmResultsFilename, requiredVersion, minVersion, maxVersion);
    if (result)
        traceMessage(TraceFilename, "test jvm ok", result);
    else
        logAndTraceMessage(ErrorsFilename, TraceFilename, "Jvm isn't installed properly.");
    remove(TestJvmResultsFilename);
    return result;
}

Flag JvmOk::correctVersion(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                           const char *executablePath)
{
    if (!pathExists(executablePath))
        return 0;
    return testVersion(requiredVersion, minVersion, maxVersion, executablePath);
}

// Sets the executable path to the joined parts and tests that launcher. A
// path too long for the buffer is not tried: a cut path would name another
// file.
static Flag tryLauncher(JvmOk *jvmOk, const char *requiredVersion, const char *minVersion,
                        const char *maxVersion, const char *path, char *executablePath)
{
    if (!path || strlen(path) >= JvmExecutablePathSize)
        return 0;
    textCopy(executablePath, JvmExecutablePathSize, path);
    return jvmOk->correctVersion(requiredVersion, minVersion, maxVersion, executablePath);
}

// home\name, then home\bin\name.
static Flag tryHome(JvmOk *jvmOk, const char *requiredVersion, const char *minVersion, const char *maxVersion,
                    const char *homeDirectory, const char *commandName, char *executablePath)
{
    char *path = textAllocFormat("%s%s%s", homeDirectory, DIR_END, commandName);
    Flag accepted = tryLauncher(jvmOk, requiredVersion, minVersion, maxVersion, path, executablePath);
    free(path);
    if (accepted)
        return 1;
    path = textAllocFormat("%s%s%s%s%s", homeDirectory, DIR_END, BinDir, DIR_END, commandName);
    accepted = tryLauncher(jvmOk, requiredVersion, minVersion, maxVersion, path, executablePath);
    free(path);
    return accepted;
}

// The command name back as it was: the copy was taken from this buffer, so
// it fits.
static void restoreCommandName(char *commandName, const char *copy)
{
    textCopy(commandName, strlen(copy) + 1, copy);
}

Flag JvmOk::jvmCorrectVersion(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                              const char *homeDirectory, char *commandName, char *executablePath)
{
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;
    if (!homeDirectory)
        homeDirectory = "";

    Flag accepted = tryHome(this, requiredVersion, minVersion, maxVersion, homeDirectory, commandName, executablePath);
    if (!accepted && textStartsWith(copy, OldJreFilename)) {
        // A Java 2 home has no "jre" launcher: the console launcher serves
        // when the user asked for a trace, the windowless one otherwise.
        char newName[16];
        textFormat(newName, sizeof newName, "%s%s", NewJreFilename, pathExists(TempTraceFilename) ? "w.exe" : ".exe");
        textCopy(commandName, JvmCommandNameSize, newName);
        accepted = tryHome(this, requiredVersion, minVersion, maxVersion, homeDirectory, commandName, executablePath);
    }
    if (!accepted)
        restoreCommandName(commandName, copy);
    free(copy);
    return accepted;
}

Flag JvmOk::jvmCorrectVersion(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                              const char *registryVersion, const char *homeDirectory, char *commandName,
                              char *executablePath)
{
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;
    Flag accepted = jvmCorrectVersion(requiredVersion, minVersion, maxVersion, homeDirectory, commandName, executablePath);
    if (accepted) {
        accepted = verifyVersion(requiredVersion, minVersion, maxVersion, registryVersion);
        if (!accepted)
            traceMessage(TraceFilename, "jvm doesn't meet criteria");
    }
    if (!accepted)
        restoreCommandName(commandName, copy);
    free(copy);
    return accepted;
}
