#include "util/platform.h"

#include "cleanup/CleanupFolderRules.h"
#include "cleanup/ProtectedFolders.h"
#include "cleanup/SelfCopy.h"
#include "util/ProtectedFolder.h"

char *ownProgramPath()
{
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return NULL;
    return canonicalPath(path);
}

// program's bytes into a file that this call creates (CREATE_NEW): a file
// of that name that exists already is never written to.
static Flag writeNewFile(const char *program, const char *path)
{
    HANDLE from = CreateFileA(program, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (from == INVALID_HANDLE_VALUE)
        return 0;
    HANDLE to = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    char *buffer = (char *)malloc(SelfCopyBufferSize);
    Flag copied = to != INVALID_HANDLE_VALUE && buffer;
    DWORD got = 0, written = 0;
    while (copied && ReadFile(from, buffer, SelfCopyBufferSize, &got, NULL) && got > 0)
        copied = WriteFile(to, buffer, got, &written, NULL) && written == got;
    free(buffer);
    CloseHandle(from);
    if (to != INVALID_HANDLE_VALUE) {
        if (!CloseHandle(to))
            copied = 0;
        if (!copied)
            DeleteFileA(path);
    }
    return copied;
}

// A new protected folder "tavrix-cleanup-<n>" in tempFolder holding
// program's bytes as "tavrix-cleanup-<n>.exe"; the copy's path (malloc'd),
// the folder held open in *pin.
static char *copyToNewFolder(const char *program, const char *tempFolder, HANDLE *pin)
{
    unsigned long number = GetCurrentProcessId();
    for (int attempt = 0; attempt < SelfCopyNameTries; attempt++, number += 100000) {
        char *folderName = cleanupCopyFolderName(number);
        char *name = cleanupCopyName(number);
        char *folder = folderName ? textAllocFormat("%s\\%s", tempFolder, folderName) : NULL;
        char *path = folder && name ? textAllocFormat("%s\\%s", folder, name) : NULL;
        free(folderName);
        free(name);
        ProtectedFolderResult made = path ? createProtectedFolder(folder, 1, pin) : ProtectedFolderFailed;
        if (made == ProtectedFolderCreated) {
            if (writeNewFile(program, path)) {
                free(folder);
                return path;
            }
            CloseHandle(*pin); // the empty folder goes with it
            *pin = INVALID_HANDLE_VALUE;
            made = ProtectedFolderFailed;
        }
        free(folder);
        free(path);
        if (made != ProtectedFolderTaken)
            return NULL;
    }
    return NULL;
}

Flag startTemporaryCopy(const char *program, const char *tempFolder, const char *folder)
{
    HANDLE pin = INVALID_HANDLE_VALUE;
    char *copy = copyToNewFolder(program, tempFolder, &pin);
    if (!copy)
        return 0;
    char *commandLine = textAllocFormat("\"%s\" \"%s\"", copy, folder);
    // Handed to the copy with the folder's pin: when the copy ends, its
    // last handles close and the system removes the file, then its folder.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE removal = CreateFileA(copy, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, NULL);
    Flag started = 0;
    if (commandLine) {
        STARTUPINFOA startup;
        memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        if (CreateProcessA(copy, commandLine, NULL, NULL, TRUE, 0, NULL, tempFolder, &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            started = 1;
        }
    }
    if (removal != INVALID_HANDLE_VALUE)
        CloseHandle(removal); // without a started copy this removes it at once
    if (!started)
        DeleteFileA(copy);
    CloseHandle(pin); // without a started copy the folder, now empty, goes with it
    free(commandLine);
    free(copy);
    return started;
}

Flag removeOwnCopy(const char *program)
{
    if (DeleteFileA(program))
        return 1; // the folder goes with the last handle of its pin, when this copy ends
    // A running program's file stays until Windows starts again; its folder
    // then goes after it.
    if (!MoveFileExA(program, NULL, MOVEFILE_DELAY_UNTIL_REBOOT))
        return 0;
    char *folder = textDuplicate(program);
    char *last = folder ? strrchr(folder, '\\') : NULL;
    Flag queued = 0;
    if (last) {
        *last = '\0';
        queued = MoveFileExA(folder, NULL, MOVEFILE_DELAY_UNTIL_REBOOT) ? 1 : 0;
    }
    free(folder);
    return queued;
}
