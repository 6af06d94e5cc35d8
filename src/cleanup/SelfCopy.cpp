#include "util/platform.h"

#include "cleanup/CleanupFolderRules.h"
#include "cleanup/ProtectedFolders.h"
#include "cleanup/SelfCopy.h"
#include "util/ProtectedFolder.h"
#include "util/RunRights.h"

#include <sddl.h>

char *ownProgramPath()
{
    return usableModulePath();
}

// The running account's SID as text (malloc'd), or null.
static char *userSidText()
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return NULL;
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    char *text = NULL;
    char *local = NULL;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidA(((TOKEN_USER *)buffer)->User.Sid, &local)) {
        text = textAllocFormat("%s", local);
        LocalFree(local);
    }
    CloseHandle(token);
    return text;
}

void selfCopySddlOfThisRun(SelfCopySddl *out)
{
    bool elevated = runIsElevated();
    char *sid = elevated ? NULL : userSidText();
    chooseSelfCopySddl(elevated, sid, out);
    free(sid);
}

// Which file a handle names: its volume and its index there.
struct FileIdentity {
    DWORD volume, high, low;
};

static Flag identityOf(HANDLE file, FileIdentity *identity)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return 0;
    identity->volume = info.dwVolumeSerialNumber;
    identity->high = info.nFileIndexHigh;
    identity->low = info.nFileIndexLow;
    return 1;
}

// program's bytes into a file that this call creates (CREATE_NEW): a file
// of that name that exists already is never written to. *identity: the
// file made.
static Flag writeNewFile(const char *program, const char *path, const char *sddl, FileIdentity *identity)
{
    HANDLE from = CreateFileA(program, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (from == INVALID_HANDLE_VALUE)
        return 0;
    // its own descriptor too, not only the one its folder passes on
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, NULL)) {
        CloseHandle(from);
        return 0;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    HANDLE to = CreateFileA(path, GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    LocalFree(descriptor);
    char *buffer = (char *)malloc(SelfCopyBufferSize);
    Flag copied = to != INVALID_HANDLE_VALUE && buffer && identityOf(to, identity);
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

// Moves a file out of its folder into tempFolder as "tavrix-cleanup-<n>.exe"
// under a name that does not exist (a name someone took stays theirs); the
// file keeps its descriptor. The new path (malloc'd), or null.
static char *moveIntoTemporaryFolder(const char *path, const char *tempFolder)
{
    unsigned long number = GetCurrentProcessId();
    for (int attempt = 0; attempt < SelfCopyNameTries; attempt++, number += 100000) {
        char *name = cleanupCopyName(number);
        char *target = name ? textAllocFormat("%s\\%s", tempFolder, name) : NULL;
        free(name);
        if (!target)
            return NULL;
        if (MoveFileExA(path, target, 0))
            return target;
        DWORD error = GetLastError();
        free(target);
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED)
            return NULL;
    }
    return NULL;
}

// The copy: made with CREATE_NEW in a new protected folder (so that its
// bytes and its descriptor, SYSTEM and the Administrators only, and the
// running account in a standard user's run, are the program's), then moved out of that folder into tempFolder (a running
// program's file cannot be deleted, nor the folder that holds it, when the
// program ends; a file on its own goes with a delete-on-close handle). The
// folder goes at once. Returns the copy's path (malloc'd) and *identity.
static char *makeCopy(const char *program, const char *tempFolder, FileIdentity *identity)
{
    SelfCopySddl sddl;
    selfCopySddlOfThisRun(&sddl);
    unsigned long number = GetCurrentProcessId();
    for (int attempt = 0; attempt < SelfCopyNameTries; attempt++, number += 100000) {
        char *folderName = cleanupCopyFolderName(number);
        char *name = cleanupCopyName(number);
        char *folder = folderName ? textAllocFormat("%s\\%s", tempFolder, folderName) : NULL;
        char *path = folder && name ? textAllocFormat("%s\\%s", folder, name) : NULL;
        free(folderName);
        free(name);
        HANDLE pin = INVALID_HANDLE_VALUE;
        // a try that fails leaves nothing: a folder made but not opened is
        // removed again (util/ProtectedFolder), the pin removes it otherwise
        ProtectedFolderResult made =
            path ? createProtectedFolderWith(folder, sddl.folder, 1, &pin) : ProtectedFolderFailed;
        char *copy = NULL;
        if (made == ProtectedFolderCreated) {
            if (writeNewFile(program, path, sddl.file, identity)) {
                copy = moveIntoTemporaryFolder(path, tempFolder);
                if (!copy)
                    DeleteFileA(path);
            }
            CloseHandle(pin); // the folder, empty now, goes with it
            made = ProtectedFolderFailed;
        }
        free(folder);
        free(path);
        if (copy || made != ProtectedFolderTaken)
            return copy;
    }
    return NULL;
}

Flag startTemporaryCopy(const char *program, const char *tempFolder, const char *folder)
{
    FileIdentity made;
    char *copy = makeCopy(program, tempFolder, &made);
    if (!copy)
        return 0;
    // Handed to the copy: when the copy ends, its last handle closes and the
    // system removes the file. It shares neither writing nor deletion, so
    // no one can change the file, or rename it and put another in its
    // place, between the check below and the copy's end.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE removal = CreateFileA(copy, GENERIC_READ | DELETE, FILE_SHARE_READ, &inherited, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, NULL);
    FileIdentity opened;
    Flag ours = removal != INVALID_HANDLE_VALUE && identityOf(removal, &opened) && opened.volume == made.volume &&
                opened.high == made.high && opened.low == made.low;
    char *commandLine = ours ? textAllocFormat("\"%s\" \"%s\"", copy, folder) : NULL;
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
    if (!started && (ours || removal == INVALID_HANDLE_VALUE))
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
