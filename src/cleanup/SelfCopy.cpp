#include "util/platform.h"

#include "cleanup/CleanupFolderRules.h"
#include "cleanup/ProtectedFolders.h"
#include "cleanup/SelfCopy.h"

char *ownProgramPath()
{
    return usableModulePath();
}

// A new file in tempFolder holding program's bytes; its path (malloc'd).
static char *copyToNewName(const char *program, const char *tempFolder)
{
    unsigned long number = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; attempt++, number += 100000) {
        char *name = cleanupCopyName(number);
        char *path = name ? textAllocFormat("%s\\%s", tempFolder, name) : NULL;
        free(name);
        if (!path)
            return NULL;
        if (CopyFileA(program, path, TRUE))
            return path;
        DWORD error = GetLastError();
        free(path);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return NULL;
    }
    return NULL;
}

Flag startTemporaryCopy(const char *program, const char *tempFolder, const char *folder)
{
    char *copy = copyToNewName(program, tempFolder);
    if (!copy)
        return 0;
    char *commandLine = textAllocFormat("\"%s\" \"%s\"", copy, folder);
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE removal = CreateFileA(copy, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, NULL);
    Flag started = 0;
    if (commandLine) {
        STARTUPINFOA startup;
        memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        if (CreateProcessA(copy, commandLine, NULL, NULL, removal != INVALID_HANDLE_VALUE, 0, NULL, tempFolder,
                           &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            started = 1;
        }
    }
    if (removal != INVALID_HANDLE_VALUE)
        CloseHandle(removal); // without a started copy this removes it at once
    if (!started)
        DeleteFileA(copy);
    free(commandLine);
    free(copy);
    return started;
}

Flag removeOwnFile(const char *program)
{
    if (DeleteFileA(program))
        return 1;
    return MoveFileExA(program, NULL, MOVEFILE_DELAY_UNTIL_REBOOT) ? 1 : 0;
}
