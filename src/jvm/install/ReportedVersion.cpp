/*
 * Asks an unpacked JVM for its version by running its launcher on the test class and reading back
 * the first line of the results file. The current folder links the two processes: the class is
 * loaded from it and the results file is opened in it, so it must be set before the call. The
 * caller's version buffer stays empty until the text has passed the character check.
 */
#include "util/platform.h"

#include <ctype.h>

#include "jvm/install/ReportedVersion.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/TestJvmCommand.h"
#include "jvm/find/TestRunTimeout.h"
#include "jvm/find/VersionRule.h"
#include "launch/Spawn.h"
#include "util/fileutil.h"

enum { LauncherPathCapacity = 5001, ResultsLineLength = 998 };

static Flag findLauncher(const JvmRequest *request, const char *javaHome, char *path)
{
    const char *names[] = {request->launcher.commandName, "java.exe", "javaw.exe"};
    const char *folders[] = {"", "\\bin"};
    // Names form the outer loop, so the request's own command in \bin is preferred to a java.exe
    // directly in the home.
    for (size_t n = 0; n < sizeof names / sizeof names[0]; n++)
        for (size_t f = 0; f < sizeof folders / sizeof folders[0]; f++) {
            // A name with a separator or colon could lead out of javaHome, so it is skipped, as is
            // a null or empty one.
            if (!names[n] || !names[n][0] || strpbrk(names[n], "\\/:"))
                continue;
            textFormat(path, LauncherPathCapacity, "%s%s\\%s", javaHome, folders[f], names[n]);
            if (pathExists(path) && !isDir(path))
                return 1;
        }
    return 0;
}

Flag reportedJvmVersion(Trace *trace, const JvmRequest *request, const char *javaHome, char *version,
                        size_t capacity)
{
    version[0] = '\0';
    char launcher[LauncherPathCapacity];
    if (!findLauncher(request, javaHome, launcher)) {
        trace->trace("no launcher to ask the version of the JVM in", javaHome);
        return 0;
    }
    if (!pathExists(TestJvmFilename)) {
        trace->trace("no test class to ask the version of the JVM", launcher);
        return 0;
    }
    char currentDir[LauncherPathCapacity];
    getCurrentDir(currentDir, sizeof currentDir);
    char *folderArgument = quoteTestArgument(currentDir);
    if (!folderArgument)
        return 0;
    // A file left by an earlier run would otherwise pass for this JVM's answer if the launcher
    // wrote nothing.
    remove(TestJvmResultsFilename);
    // Removes the variable from this process, whose environment the child inherits; it is not
    // restored afterwards.
    _putenv("CLASSPATH=");
    const char *argv[] = {launcherFileName(launcher), "-cp", ".", "TestJvm", folderArgument, NULL};
    trace->trace("asking the version of ", launcher);
    Flag ran;
    if (request->search.testTimeout) {
        int spawnError = 0;
        ran = runTestWithTimeout(launcher, argv, request->search.testTimeout, &spawnError) == TestRunEnded;
    } else {
        int exitCode;
        // The exit code is not consulted; the results file decides.
        ran = spawnAndWait(launcher, argv, &exitCode);
    }
    free(folderArgument);

    char line[ResultsLineLength + 1];
    line[0] = '\0';
    FILE *results = ran ? fopen(TestJvmResultsFilename, "rt") : NULL;
    if (results) {
        if (!fgets(line, sizeof line, results))
            line[0] = '\0';
        fclose(results);
    }
    remove(TestJvmResultsFilename);
    extractVersionText(line);
    // the version names a folder and a registry key: letters, digits and
    // . _ + - only (no blank, no back slash)
    Flag usable = line[0] != '\0';
    // Stops at the first refused character: "17.0.2+8" passes, "17/8" fails at the slash. The cast
    // keeps negative char values out of isalnum.
    for (const char *at = line; *at && usable; at++)
        usable = isalnum((unsigned char)*at) || strchr("._+-", *at) != NULL;
    if (!usable) {
        trace->trace(line[0] ? "the JVM reported no version that can name a folder" : "the JVM reported no version",
                     line[0] ? line : launcher);
        return 0;
    }
    textCopy(version, capacity, line);
    trace->trace("the JVM reports the version", version);
    return 1;
}
