#include "util/platform.h"

#include "util/LinkRemoval.h"

typedef BOOL(WINAPI *FileInfoCall)(HANDLE, int, LPVOID, DWORD);

static void setError(unsigned long *error, DWORD value)
{
    if (error)
        *error = value;
}

Flag removeLinkItself(const char *path, unsigned long *error)
{
    HANDLE link = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (link == INVALID_HANDLE_VALUE) {
        setError(error, GetLastError());
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info;
    bool isLink = GetFileInformationByHandle(link, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    FileInfoCall setInfo = kernel ? (FileInfoCall)(void *)GetProcAddress(kernel, "SetFileInformationByHandle") : NULL;
    Flag removed = 0;
    if (!isLink) {
        setError(error, ERROR_NOT_A_REPARSE_POINT);
    } else if (setInfo) {
        BOOL deleteIt = TRUE;
        removed = setInfo(link, 4 /* FileDispositionInfo */, &deleteIt, sizeof deleteIt) != 0;
        setError(error, removed ? 0 : GetLastError());
    } else {
        // before Vista: the handle showed the link itself, and RemoveDirectory
        // removes a junction, not what it leads to
        CloseHandle(link);
        removed = RemoveDirectoryA(path) != 0;
        setError(error, removed ? 0 : GetLastError());
        return removed;
    }
    CloseHandle(link);
    return removed;
}
