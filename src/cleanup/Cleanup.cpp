#include "util/platform.h"

#include "cleanup/Cleanup.h"
#include "cleanup/CleanupCheck.h"
#include "cleanup/CleanupCommandLine.h"
#include "cleanup/FolderRemoval.h"
#include "cleanup/InstallerWait.h"
#include "cleanup/SelfCopy.h"
#include "report/Log.h"

const char CleanupLogFilename[] = "tavrix-cleanup.log";

struct CleanupRun {
    const char *commandLine;
    char *tempFolder;
    char *logPath;
    char *folder; // checked, full long path
};

static void logLine(const CleanupRun *run, const char *text)
{
    const char *given = cleanupArgumentText(run->commandLine);
    char *line = run->folder ? textAllocFormat("cleanup of \"%s\": %s", run->folder, text)
                 : *given    ? textAllocFormat("cleanup %s: %s", given, text)
                             : textAllocFormat("cleanup: %s", text);
    Log log;
    if (line && run->logPath)
        log.logMessage(run->logPath, line);
    free(line);
}

static void logRefusal(const CleanupRun *run, CleanupRefusal refusal)
{
    char *text = textAllocFormat("nothing deleted: %s", cleanupRefusalText(refusal));
    if (text)
        logLine(run, text);
    free(text);
}

static void logLeftovers(const CleanupRun *run, const RemovalLeftovers *left)
{
    char *text = leftoverText(left);
    if (text)
        logLine(run, text);
    free(text);
}

// The copy in the temporary folder: delete the folder, then itself.
static int removeAsCopy(const CleanupRun *run, const char *program)
{
    RemovalLeftovers left;
    memset(&left, 0, sizeof left);
    Flag removed = removeFolderPatiently(run->folder, program, RemovalRetryMs, &left);
    if (!removed)
        logLeftovers(run, &left);
    clearLeftovers(&left);
    if (!removeOwnFile(program)) {
        char *text = textAllocFormat("cannot remove %s (error %lu)", program, (unsigned long)GetLastError());
        if (text)
            logLine(run, text);
        free(text);
    }
    return removed ? CleanupExitDone : CleanupExitLeftovers;
}

// No copy could be started: delete what can go from here and leave the
// running program's own file (and so its folder) for the next start of
// Windows.
static int removeInPlace(const CleanupRun *run, const char *program)
{
    RemovalLeftovers left;
    memset(&left, 0, sizeof left);
    removeFolderPatiently(run->folder, program, RemovalRetryMs, &left);
    if (left.count)
        logLeftovers(run, &left);
    clearLeftovers(&left);
    MoveFileExA(program, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExA(run->folder, NULL, MOVEFILE_DELAY_UNTIL_REBOOT); // goes when empty by then
    logLine(run, "no copy in the temporary folder could be started; the clean-up program stays until Windows starts again");
    return CleanupExitNoCopy;
}

static int cleanUpFolder(CleanupRun *run, unsigned long waitLimitMs)
{
    CleanupArguments arguments;
    if (!splitCleanupCommandLine(run->commandLine, &arguments))
        return CleanupExitRefused;
    CleanupRefusal refusal = judgeArgumentCount(arguments.count);
    if (refusal == CleanupAllowed) {
        ProtectedFolderList protectedFolders;
        gatherProtectedFolders(&protectedFolders);
        refusal = checkCleanupFolder(arguments.first, &protectedFolders, &run->folder);
        freeProtectedFolders(&protectedFolders);
    }
    freeCleanupArguments(&arguments);
    if (refusal != CleanupAllowed) {
        logRefusal(run, refusal);
        return CleanupExitRefused;
    }
    if (!waitForInstallerEnd(run->folder, waitLimitMs)) {
        char *text = textAllocFormat("nothing deleted: the installer did not end within %lu seconds "
                                     "(__qivinstall.sem present or installer.exe in use)",
                                     (waitLimitMs + 999) / 1000);
        if (text)
            logLine(run, text);
        free(text);
        return CleanupExitGaveUp;
    }
    char *program = ownProgramPath();
    int code;
    if (program && isCleanupCopy(program, run->tempFolder))
        code = removeAsCopy(run, program);
    else if (program && startTemporaryCopy(program, run->tempFolder, run->folder))
        code = CleanupExitDone;
    else
        code = removeInPlace(run, program ? program : "");
    free(program);
    return code;
}

int runCleanup(const char *commandLine, unsigned long waitLimitMs)
{
    CleanupRun run;
    run.commandLine = commandLine;
    run.tempFolder = temporaryFolder();
    run.logPath = run.tempFolder ? textAllocFormat("%s\\%s", run.tempFolder, CleanupLogFilename) : NULL;
    run.folder = NULL;
    // out of the unpack folder, which the program was started in: a
    // process's current folder cannot be removed
    if (run.tempFolder)
        SetCurrentDirectoryA(run.tempFolder);
    int code = run.tempFolder ? cleanUpFolder(&run, waitLimitMs) : CleanupExitRefused;
    free(run.tempFolder);
    free(run.logPath);
    free(run.folder);
    return code;
}
