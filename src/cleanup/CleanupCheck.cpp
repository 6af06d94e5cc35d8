#include "util/platform.h"

#include "cleanup/CleanupCheck.h"
#include "package/PackageFileNames.h"

struct FolderIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

static bool identify(const char *path, FolderIdentity *identity)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->indexHigh = info.nFileIndexHigh;
    identity->indexLow = info.nFileIndexLow;
    return true;
}

// The protected folder that is the same folder as path under another name.
static CleanupRefusal judgeIdentity(const char *path, const ProtectedFolderList *list)
{
    FolderIdentity folder;
    if (!identify(path, &folder))
        return CleanupAllowed;
    for (size_t i = 0; i < list->count; i++) {
        FolderIdentity other;
        if (identify(list->entries[i].path, &other) && other.volume == folder.volume &&
            other.indexHigh == folder.indexHigh && other.indexLow == folder.indexLow) {
            ProtectedFolder single = list->entries[i];
            return judgeProtectedFolders(single.path, &single, 1);
        }
    }
    return CleanupAllowed;
}

static bool holdsFile(const char *folder, const char *name)
{
    char *path = textAllocFormat("%s\\%s", folder, name);
    if (!path)
        return false;
    DWORD attributes = GetFileAttributesA(path);
    free(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static CleanupRefusal judgeFolder(const char *path, const ProtectedFolderList *list)
{
    CleanupRefusal refusal = judgeFolderText(path);
    if (refusal == CleanupAllowed)
        refusal = judgeProtectedFolders(path, list->entries, list->count);
    if (refusal != CleanupAllowed)
        return refusal;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return CleanupMissingFolder;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CleanupNotAFolder;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return CleanupLinkedFolder;
    refusal = judgeIdentity(path, list);
    if (refusal != CleanupAllowed)
        return refusal;
    if (!holdsFile(path, QivControlFilename))
        return CleanupNoControlFile;
    if (!holdsFile(path, InstallerFilename))
        return CleanupNoInstaller;
    return CleanupAllowed;
}

CleanupRefusal checkCleanupFolder(const char *argument, const ProtectedFolderList *protectedFolders, char **folder)
{
    *folder = NULL;
    // the text as given first: a relative name must not be resolved against
    // whatever the current folder happens to be
    CleanupRefusal refusal = judgeFolderText(argument);
    if (refusal != CleanupAllowed)
        return refusal;
    char *canonical = canonicalPath(argument);
    if (!canonical)
        return CleanupNotFullPath;
    refusal = judgeFolder(canonical, protectedFolders);
    if (refusal == CleanupAllowed)
        *folder = canonical;
    else
        free(canonical);
    return refusal;
}
