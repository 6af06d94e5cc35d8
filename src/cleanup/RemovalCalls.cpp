#include "cleanup/RemovalCalls.h"

#include <winternl.h>

typedef BOOL(WINAPI *FileInfoExCall)(HANDLE, int, LPVOID, DWORD);
typedef BOOL(WINAPI *SetFileInfoCall)(HANDLE, int, LPVOID, DWORD);
typedef DWORD(WINAPI *FinalPathCall)(HANDLE, LPWSTR, DWORD, DWORD);
typedef NTSTATUS(NTAPI *NtCreateFileCall)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                          ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef NTSTATUS(NTAPI *NtQueryDirectoryFileCall)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, int,
                                                  BOOLEAN, PUNICODE_STRING, BOOLEAN);
typedef NTSTATUS(NTAPI *NtSetInformationFileCall)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);
typedef ULONG(NTAPI *StatusToErrorCall)(NTSTATUS);

enum {
    // the classes of kernel32's FILE_INFO_BY_HANDLE_CLASS and ntdll's FILE_INFORMATION_CLASS
    KernelBasicInfo = 0,
    KernelDispositionInfo = 4,
    KernelDispositionInfoEx = 21,
    KernelIdBothDirectoryInfo = 10,
    KernelIdBothDirectoryRestartInfo = 11,
    NtBasicInformation = 4,
    NtDispositionInformation = 13,
    NtIdBothDirectoryInformation = 37,
};

struct Calls {
    bool looked;
    RemovalCallSet system; // what this system has
    RemovalCallSet used;
    FileInfoExCall fileInfoEx;
    SetFileInfoCall setFileInfo;
    FinalPathCall finalPath;
    NtCreateFileCall ntCreateFile;
    NtQueryDirectoryFileCall ntQueryDirectory;
    NtSetInformationFileCall ntSetInformation;
    StatusToErrorCall statusToError;
};

static Calls calls;

static void lookUp()
{
    if (calls.looked)
        return;
    calls.looked = true;
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    HMODULE nt = GetModuleHandleA("ntdll.dll");
    if (kernel) {
        calls.fileInfoEx = (FileInfoExCall)(void *)GetProcAddress(kernel, "GetFileInformationByHandleEx");
        calls.setFileInfo = (SetFileInfoCall)(void *)GetProcAddress(kernel, "SetFileInformationByHandle");
        calls.finalPath = (FinalPathCall)(void *)GetProcAddress(kernel, "GetFinalPathNameByHandleW");
    }
    if (nt) {
        calls.ntCreateFile = (NtCreateFileCall)(void *)GetProcAddress(nt, "NtCreateFile");
        calls.ntQueryDirectory = (NtQueryDirectoryFileCall)(void *)GetProcAddress(nt, "NtQueryDirectoryFile");
        calls.ntSetInformation = (NtSetInformationFileCall)(void *)GetProcAddress(nt, "NtSetInformationFile");
        calls.statusToError = (StatusToErrorCall)(void *)GetProcAddress(nt, "RtlNtStatusToDosError");
    }
    // every Windows NT has ntdll's; a missing one refuses each removal
    calls.system = calls.fileInfoEx && calls.setFileInfo ? RemovalCallsKernel32 : RemovalCallsNtdll;
    calls.used = calls.system;
}

RemovalCallSet removalCallSet()
{
    lookUp();
    return calls.used;
}

void overrideRemovalCallsForTest(RemovalCallSet set)
{
    lookUp();
    // a set this system lacks cannot be played
    if (set >= calls.system)
        calls.used = set;
}

void restoreRemovalCallsFromSystem()
{
    lookUp();
    calls.used = calls.system;
}

const char *removalCallsNote()
{
    return removalCallSet() == RemovalCallsNtdll
               ? "removal by handle through ntdll (this system's kernel32 lists and deletes by handle only from Vista on)"
               : NULL;
}

static DWORD errorOf(NTSTATUS status)
{
    return calls.statusToError ? (DWORD)calls.statusToError(status) : ERROR_GEN_FAILURE;
}

Flag listFolderEntries(HANDLE folder, void *buffer, DWORD size, Flag restart, DWORD *error)
{
    lookUp();
    *error = 0;
    if (calls.used == RemovalCallsKernel32) {
        int kind = restart ? KernelIdBothDirectoryRestartInfo : KernelIdBothDirectoryInfo;
        if (calls.fileInfoEx(folder, kind, buffer, size))
            return 1;
        *error = GetLastError();
        return 0;
    }
    if (!calls.ntQueryDirectory) {
        *error = ERROR_CALL_NOT_IMPLEMENTED;
        return 0;
    }
    IO_STATUS_BLOCK io;
    NTSTATUS status = calls.ntQueryDirectory(folder, NULL, NULL, NULL, &io, buffer, size, NtIdBothDirectoryInformation,
                                             FALSE, NULL, restart ? TRUE : FALSE);
    if (status == 0)
        return 1;
    *error = (ULONG)status == 0x80000006UL /* STATUS_NO_MORE_FILES */ ? ERROR_NO_MORE_FILES : errorOf(status);
    return 0;
}

HANDLE openInFolder(HANDLE folder, const wchar_t *name, DWORD nameBytes, ACCESS_MASK access, DWORD *error)
{
    lookUp();
    *error = 0;
    if (!calls.ntCreateFile) {
        *error = ERROR_CALL_NOT_IMPLEMENTED;
        return INVALID_HANDLE_VALUE;
    }
    UNICODE_STRING text;
    text.Buffer = (PWSTR)name;
    text.Length = text.MaximumLength = (USHORT)nameBytes;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, NULL);
    IO_STATUS_BLOCK io;
    HANDLE opened = NULL;
    NTSTATUS status = calls.ntCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, NULL, 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                         FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                                             FILE_SYNCHRONOUS_IO_NONALERT,
                                         NULL, 0);
    if (status != 0) {
        *error = errorOf(status);
        return INVALID_HANDLE_VALUE;
    }
    return opened;
}

// One information class through kernel32 or ntdll.
static Flag setInformation(HANDLE handle, int kernelClass, int ntClass, void *data, DWORD size, DWORD *error)
{
    if (calls.used == RemovalCallsKernel32) {
        if (calls.setFileInfo(handle, kernelClass, data, size))
            return 1;
        *error = GetLastError();
        return 0;
    }
    if (!calls.ntSetInformation) {
        *error = ERROR_CALL_NOT_IMPLEMENTED;
        return 0;
    }
    IO_STATUS_BLOCK io;
    NTSTATUS status = calls.ntSetInformation(handle, &io, data, size, ntClass);
    if (status == 0)
        return 1;
    *error = errorOf(status);
    return 0;
}

Flag deleteByHandle(HANDLE handle, DWORD *error)
{
    lookUp();
    *error = 0;
    // Windows 10 on: the name goes at once even while another process
    // (a virus scanner, the search indexer) still holds the file, so that
    // its folder can go too, as DeleteFile does there; elsewhere (older
    // systems, file systems without it, Wine 8.0: ERROR_INVALID_PARAMETER)
    // the name goes with the last handle
    if (calls.used == RemovalCallsKernel32) {
        DWORD flags = 0x1 | 0x2; // FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS
        if (calls.setFileInfo(handle, KernelDispositionInfoEx, &flags, sizeof flags))
            return 1;
    }
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = TRUE;
    return setInformation(handle, KernelDispositionInfo, NtDispositionInformation, &disposition, sizeof disposition,
                          error);
}

Flag setAttributesByHandle(HANDLE handle, DWORD attributes)
{
    lookUp();
    FILE_BASIC_INFO basic; // times of zero: unchanged
    memset(&basic, 0, sizeof basic);
    basic.FileAttributes = attributes;
    DWORD error = 0;
    return setInformation(handle, KernelBasicInfo, NtBasicInformation, &basic, sizeof basic, &error);
}

wchar_t *finalPathOf(HANDLE handle)
{
    lookUp();
    if (!calls.finalPath)
        return NULL;
    DWORD size = calls.finalPath(handle, NULL, 0, 0);
    if (size == 0)
        return NULL;
    wchar_t *path = (wchar_t *)malloc((size + 1) * sizeof(wchar_t));
    if (!path)
        return NULL;
    DWORD written = calls.finalPath(handle, path, size + 1, 0);
    if (written == 0 || written > size) {
        free(path);
        return NULL;
    }
    return path;
}
