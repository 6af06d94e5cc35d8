#include "util/platform.h"

#include "cleanup/CleanupCheck.h"
#include "package/PackageFileNames.h"

// The identity of what path reaches (itself, when a link at its end is
// not followed).
static bool identify(const char *path, bool followLink, FileKey *key, DWORD *attributes)
{
    HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return false;
    key->volume = info.dwVolumeSerialNumber;
    key->indexHigh = info.nFileIndexHigh;
    key->indexLow = info.nFileIndexLow;
    if (attributes)
        *attributes = info.dwFileAttributes;
    return true;
}

// The protected folder that is the same folder as the one of key under
// another name.
static CleanupRefusal judgeIdentity(const FileKey *folder, const ProtectedFolderList *list)
{
    for (size_t i = 0; i < list->count; i++) {
        FileKey other;
        // a protected folder by what its name reaches, should it be a link
        if (identify(list->entries[i].path, true, &other, NULL) && other.volume == folder->volume &&
            other.indexHigh == folder->indexHigh && other.indexLow == folder->indexLow) {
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

static CleanupRefusal judgeFolder(const char *path, const ProtectedFolderList *list, FileKey *key)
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
    // the folder by its handle: what is removed later must have this identity
    DWORD opened = 0;
    if (!identify(path, false, key, &opened))
        return CleanupMissingFolder;
    if (!(opened & FILE_ATTRIBUTE_DIRECTORY))
        return CleanupNotAFolder;
    if (opened & FILE_ATTRIBUTE_REPARSE_POINT)
        return CleanupLinkedFolder;
    refusal = judgeIdentity(key, list);
    if (refusal != CleanupAllowed)
        return refusal;
    if (!holdsFile(path, QivControlFilename))
        return CleanupNoControlFile;
    if (!holdsFile(path, InstallerFilename))
        return CleanupNoInstaller;
    return CleanupAllowed;
}

CleanupRefusal checkCleanupFolder(const char *argument, const ProtectedFolderList *protectedFolders, char **folder,
                                  FileKey *key)
{
    *folder = NULL;
    memset(key, 0, sizeof *key);
    // the text as given first: a relative name must not be resolved against
    // whatever the current folder happens to be
    CleanupRefusal refusal = judgeFolderText(argument);
    if (refusal != CleanupAllowed)
        return refusal;
    char *canonical = canonicalPath(argument);
    if (!canonical)
        return CleanupNotFullPath;
    refusal = judgeFolder(canonical, protectedFolders, key);
    if (refusal == CleanupAllowed)
        *folder = canonical;
    else
        free(canonical);
    return refusal;
}
