#include "util/platform.h"

#include "util/FileIdentity.h"

// The identity of an existing file or folder on its volume; false when it
// cannot be opened.
static bool fileIdentity(const char *path, BY_HANDLE_FILE_INFORMATION *info, DWORD flags)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = GetFileInformationByHandle(handle, info);
    CloseHandle(handle);
    return ok != 0;
}

bool isSameOnDisk(const char *a, const char *b)
{
    if (!a || !b || !*a || !*b)
        return false;
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    if (!fileIdentity(a, &infoA, 0) || !fileIdentity(b, &infoB, 0))
        return false;
    if (infoA.nFileIndexHigh == 0 && infoA.nFileIndexLow == 0 && infoA.dwVolumeSerialNumber == 0)
        return false; // a file system that gives no identity
    return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

bool fileKeyOf(const char *path, FileKey *key)
{
    key->volume = key->indexHigh = key->indexLow = 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (!path || !*path || !fileIdentity(path, &info, FILE_FLAG_OPEN_REPARSE_POINT))
        return false;
    key->volume = info.dwVolumeSerialNumber;
    key->indexHigh = info.nFileIndexHigh;
    key->indexLow = info.nFileIndexLow;
    return key->volume || key->indexHigh || key->indexLow;
}
