#include "util/platform.h"

#include "cleanup/InstallerWait.h"
#include "package/PackageFileNames.h"

static Flag isFileFree(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    // a read-only file cannot be opened for writing even when nobody runs
    // it; its deletion access alone, unshared, still meets any other opener
    DWORD access = DELETE | ((attributes & FILE_ATTRIBUTE_READONLY) ? 0 : GENERIC_WRITE);
    HANDLE handle = CreateFileA(path, access, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(handle);
    return 1;
}

Flag isInstallerGone(const char *folder)
{
    char *semaphore = textAllocFormat("%s\\%s", folder, WaitInstallFilename);
    char *installer = textAllocFormat("%s\\%s", folder, InstallerFilename);
    Flag gone = semaphore && installer && GetFileAttributesA(semaphore) == INVALID_FILE_ATTRIBUTES &&
                isFileFree(installer);
    free(semaphore);
    free(installer);
    return gone;
}

Flag waitForInstallerEnd(const char *folder, unsigned long limitMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (isInstallerGone(folder))
            return 1;
        if (GetTickCount() - start >= limitMs)
            return 0;
        Sleep(InstallerPollMs);
    }
}
