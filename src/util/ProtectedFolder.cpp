#include "util/ProtectedFolder.h"

#include <sddl.h>

#include "util/ProtectedFolderSddl.h"

ProtectedFolderResult createProtectedFolder(const char *path, Flag removeWhenClosed, HANDLE *pin)
{
    return createProtectedFolderWith(path, TAVRIX_PROTECTED_FOLDER_SDDL, removeWhenClosed, pin);
}

ProtectedFolderResult createProtectedFolderWith(const char *path, const char *sddl, Flag removeWhenClosed,
                                                HANDLE *pin)
{
    *pin = INVALID_HANDLE_VALUE;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, NULL))
        return ProtectedFolderFailed;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    BOOL made = CreateDirectoryA(path, &attributes);
    DWORD error = GetLastError();
    LocalFree(descriptor);
    if (!made) {
        SetLastError(error);
        // ERROR_ACCESS_DENIED: a name on its way out, or one we may not see
        return error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED ? ProtectedFolderTaken
                                                                              : ProtectedFolderFailed;
    }
    // Sharing is only weighed for opens with data or delete access: a pin
    // with attribute access alone would not keep anyone from renaming it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE folder = CreateFileA(path,
                                FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | (removeWhenClosed ? DELETE : 0),
                                FILE_SHARE_READ | FILE_SHARE_WRITE, removeWhenClosed ? &inherited : NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT |
                                    (removeWhenClosed ? FILE_FLAG_DELETE_ON_CLOSE : 0),
                                NULL);
    if (folder == INVALID_HANDLE_VALUE) {
        // made, yet this process may not open it (a descriptor that leaves
        // its account out) or someone holds it already: no empty folder is
        // left behind (RemoveDirectory removes only an empty folder, or a
        // link itself); a refusal of access is no name's fault
        DWORD refused = GetLastError();
        RemoveDirectoryA(path);
        SetLastError(refused);
        return refused == ERROR_ACCESS_DENIED ? ProtectedFolderFailed : ProtectedFolderTaken;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(folder); // swapped in the moment after it was made: not ours, left alone
        return ProtectedFolderTaken;
    }
    *pin = folder;
    return ProtectedFolderCreated;
}
