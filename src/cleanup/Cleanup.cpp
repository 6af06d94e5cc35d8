#include "util/platform.h"

#include "cleanup/Cleanup.h"
#include "cleanup/CleanupCheck.h"
#include "cleanup/CleanupCommandLine.h"
#include "cleanup/FolderRemoval.h"
#include "cleanup/InstallerWait.h"
#include "cleanup/RemovalCalls.h"
#include "cleanup/SelfCopy.h"
#include "report/Log.h"
#include "util/SafeWrite.h"

const char CleanupLogFilename[] = "tavrix-cleanup.log";

struct CleanupRun {
    const char *commandLine;
    char *tempFolder;
    // the log's name in the temporary folder: "tavrix-cleanup.log", or the
    // file of its own that the run made there when that name was a link
    char logName[SafeWritePathCapacity];
    char *folder; // checked, full long path
    FileKey checked; // the identity of the folder checked
};

// The temporary folder is the user's (C:\Windows\Temp for SYSTEM, where
// every user may create files): the log is appended only to a plain file.
static void appendLogLine(CleanupRun *run, const char *line)
{
    SafeTarget target;
    FILE *file = openAppendSafely(run->tempFolder, run->logName, 1, &target);
    if (!file)
        return;
    if (target.ownFile) {
        char *note = textAllocFormat("%s was not written (%s); this log is %s", run->logName,
                                     linkVerdictText(target.refused), target.path);
        if (note)
            logLineTo(file, note);
        free(note);
        textCopy(run->logName, sizeof run->logName, target.name);
    }
    logLineTo(file, line);
    fclose(file);
}

static void logLine(CleanupRun *run, const char *text)
{
    const char *given = cleanupArgumentText(run->commandLine);
    char *line = run->folder ? textAllocFormat("cleanup of \"%s\": %s", run->folder, text)
                 : *given    ? textAllocFormat("cleanup %s: %s", given, text)
                             : textAllocFormat("cleanup: %s", text);
    if (line && run->tempFolder)
        appendLogLine(run, line);
    free(line);
}

static void logRefusal(CleanupRun *run, CleanupRefusal refusal)
{
    char *text = textAllocFormat("nothing deleted: %s", cleanupRefusalText(refusal));
    if (text)
        logLine(run, text);
    free(text);
}

static void logLeftovers(CleanupRun *run, const RemovalLeftovers *left)
{
    char *text = leftoverText(left);
    if (text)
        logLine(run, text);
    free(text);
}

// Where the removal does not take the usual calls (before Vista), the log
// says which it takes.
static void logRemovalCalls(CleanupRun *run)
{
    const char *note = removalCallsNote();
    if (note)
        logLine(run, note);
}

// The copy in the temporary folder: delete the folder, then itself.
static int removeAsCopy(CleanupRun *run, const char *program)
{
    logRemovalCalls(run);
    RemovalLeftovers left;
    memset(&left, 0, sizeof left);
    Flag removed = removeFolderPatiently(run->folder, &run->checked, program, RemovalRetryMs, &left);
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
static int removeInPlace(CleanupRun *run, const char *program)
{
    logRemovalCalls(run);
    RemovalLeftovers left;
    memset(&left, 0, sizeof left);
    removeFolderPatiently(run->folder, &run->checked, program, RemovalRetryMs, &left);
    if (left.count || left.start != RemovalStartChecked)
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
        refusal = checkCleanupFolder(arguments.first, &protectedFolders, &run->folder, &run->checked);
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
    textCopy(run.logName, sizeof run.logName, CleanupLogFilename);
    run.folder = NULL;
    memset(&run.checked, 0, sizeof run.checked);
    // out of the unpack folder, which the program was started in: a
    // process's current folder cannot be removed
    if (run.tempFolder)
        SetCurrentDirectoryA(run.tempFolder);
    int code = run.tempFolder ? cleanUpFolder(&run, waitLimitMs) : CleanupExitRefused;
    free(run.tempFolder);
    free(run.folder);
    return code;
}
