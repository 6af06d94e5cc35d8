#include "util/platform.h"

#include "util/RunRights.h"
#include "util/SafeWrite.h"
#include "util/wide.h"

typedef DWORD(WINAPI *FinalPathCall)(HANDLE, LPWSTR, DWORD, DWORD);
typedef BOOL(WINAPI *FileInfoCall)(HANDLE, int, LPVOID, DWORD);

enum { WidePathCapacity = 32768 };

// Looked up at run time: Windows before Vista has neither.
static FinalPathCall finalPathCall()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (FinalPathCall)(void *)GetProcAddress(kernel, "GetFinalPathNameByHandleW") : NULL;
}

static FileInfoCall fileInfoCall()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (FileInfoCall)(void *)GetProcAddress(kernel, "SetFileInformationByHandle") : NULL;
}

// folder\name as a full path whose folder is in its long form (the form the
// system gives back for the path it reached); malloc'd wide text.
static wchar_t *meantWidePath(const char *folder, const char *name)
{
    wchar_t *wideFolder = wideFromText(folder, CP_ACP);
    wchar_t *wideName = wideFromText(name, CP_ACP);
    wchar_t *full = (wchar_t *)malloc(WidePathCapacity * sizeof(wchar_t));
    wchar_t *path = NULL;
    if (wideFolder && wideName && full) {
        DWORD length = GetFullPathNameW(wideFolder, WidePathCapacity, full, NULL);
        if (length > 0 && length < WidePathCapacity) {
            wchar_t *longForm = (wchar_t *)malloc(WidePathCapacity * sizeof(wchar_t));
            DWORD longLength = longForm ? GetLongPathNameW(full, longForm, WidePathCapacity) : 0;
            const wchar_t *base = (longLength > 0 && longLength < WidePathCapacity) ? longForm : full;
            size_t baseLength = wcslen(base);
            while (baseLength > 0 && base[baseLength - 1] == L'\\')
                baseLength--;
            size_t size = baseLength + 1 + wcslen(wideName) + 1;
            path = (wchar_t *)malloc(size * sizeof(wchar_t));
            if (path) {
                memcpy(path, base, baseLength * sizeof(wchar_t));
                path[baseLength] = L'\\';
                memcpy(path + baseLength + 1, wideName, (wcslen(wideName) + 1) * sizeof(wchar_t));
            }
            free(longForm);
        }
    }
    free(wideFolder);
    free(wideName);
    free(full);
    return path;
}

// The rule's verdict on an open handle, from the handle alone.
static LinkVerdict judgeHandle(HANDLE handle, const wchar_t *meant)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return LinkNoPath;
    char *meantText = utf8FromWide(meant);
    char *finalText = NULL;
    FinalPathCall finalPath = finalPathCall();
    if (finalPath) {
        wchar_t *reached = (wchar_t *)malloc(WidePathCapacity * sizeof(wchar_t));
        DWORD length = reached ? finalPath(handle, reached, WidePathCapacity, 0) : 0;
        // a path the system cannot give counts as one elsewhere
        finalText = (length > 0 && length < WidePathCapacity) ? utf8FromWide(reached) : textDuplicate("?");
        free(reached);
    }
    OpenedFileFacts facts;
    facts.linkCount = info.nNumberOfLinks;
    facts.reparsePoint = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.finalPath = finalPath ? (finalText ? finalText : "?") : NULL;
    facts.meantPath = meantText ? meantText : "";
    LinkVerdict verdict = judgeOpenedFile(&facts);
    free(meantText);
    free(finalText);
    return verdict;
}

LinkVerdict judgeOpenedHandle(void *handle, const char *folder, const char *name)
{
    wchar_t *meant = meantWidePath(folder, name);
    LinkVerdict verdict = meant ? judgeHandle((HANDLE)handle, meant) : LinkNoPath;
    free(meant);
    return verdict;
}

// A new file that turned out to be reached through a link goes again, by its
// handle; where the system has no call for that it stays empty.
static void deleteByHandle(HANDLE handle)
{
    FileInfoCall setInfo = fileInfoCall();
    BOOL deleteFile = TRUE;
    if (setInfo)
        setInfo(handle, 4 /* FileDispositionInfo */, &deleteFile, sizeof deleteFile);
}

static const DWORD ShareForLog = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The existing file at path, opened without following a link, when the rule
// finds it plain; INVALID_HANDLE_VALUE otherwise (verdict says why, or
// *missing is set when there is nothing at path).
static HANDLE openExistingPlain(const wchar_t *path, LinkVerdict *verdict, bool *missing)
{
    *missing = false;
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, ShareForLog, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        *missing = error == ERROR_FILE_NOT_FOUND;
        *verdict = LinkReparsePoint; // a name that is there and cannot be opened: a link to nothing, say
        return INVALID_HANDLE_VALUE;
    }
    *verdict = judgeHandle(handle, path);
    if (*verdict == LinkSafe)
        return handle;
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
}

// A new file at path (CREATE_NEW never follows a link), kept when the rule
// finds it plain, deleted by its handle otherwise.
static HANDLE createNewPlain(const wchar_t *path, LinkVerdict *verdict)
{
    HANDLE handle = CreateFileW(path, GENERIC_WRITE | DELETE, ShareForLog, NULL, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        *verdict = LinkReparsePoint;
        return INVALID_HANDLE_VALUE;
    }
    *verdict = judgeHandle(handle, path);
    if (*verdict == LinkSafe)
        return handle;
    deleteByHandle(handle);
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
}

void setTargetPath(SafeTarget *target, const char *folder, const char *name)
{
    textFormat(target->path, sizeof target->path, "%s\\%s", folder, name);
    target->name = target->path + strlen(target->path) - strlen(name);
}

// folder\name when it is plain, else a new file of the program's own.
static HANDLE openPlainOrOwn(const char *folder, const char *name, SafeTarget *target)
{
    wchar_t *path = meantWidePath(folder, name);
    if (!path)
        return INVALID_HANDLE_VALUE;
    bool missing = false;
    LinkVerdict verdict;
    HANDLE handle = openExistingPlain(path, &verdict, &missing);
    if (handle == INVALID_HANDLE_VALUE && missing)
        handle = createNewPlain(path, &verdict);
    free(path);
    if (handle != INVALID_HANDLE_VALUE)
        return handle;
    target->refused = verdict;
    for (unsigned number = 1; number <= OwnFileNameTries; number++) {
        char own[SafeWritePathCapacity];
        if (!ownFileName(name, number, own, sizeof own))
            break;
        wchar_t *ownPath = meantWidePath(folder, own);
        LinkVerdict ownVerdict;
        handle = ownPath ? createNewPlain(ownPath, &ownVerdict) : INVALID_HANDLE_VALUE;
        free(ownPath);
        if (handle != INVALID_HANDLE_VALUE) {
            setTargetPath(target, folder, own);
            target->ownFile = 1;
            return handle;
        }
        if (ownVerdict == LinkElsewhere)
            break; // the folder itself leads elsewhere: every new name would too
    }
    return INVALID_HANDLE_VALUE;
}

static FILE *streamOf(HANDLE handle, Flag text)
{
    int descriptor = _open_osfhandle((intptr_t)handle, _O_APPEND | (text ? _O_TEXT : _O_BINARY));
    if (descriptor == -1) {
        CloseHandle(handle);
        return NULL;
    }
    FILE *file = _fdopen(descriptor, text ? "at" : "ab");
    if (!file)
        _close(descriptor);
    return file;
}

FILE *openAppendSafely(const char *folder, const char *name, Flag text, SafeTarget *target)
{
    target->refused = LinkSafe;
    target->ownFile = 0;
    if (!folder || !name) {
        target->path[0] = '\0';
        target->name = target->path;
        return NULL;
    }
    setTargetPath(target, folder, name);
    if (!runIsElevated())
        return fopen(target->path, text ? "at" : "ab");
    HANDLE handle = openPlainOrOwn(folder, name, target);
    return handle == INVALID_HANDLE_VALUE ? NULL : streamOf(handle, text);
}

Flag folderTakesNewFiles(const char *folder, const char *probeName)
{
    if (!folder || !*folder || !probeName)
        return 0;
    for (unsigned number = 0; number <= OwnFileNameTries; number++) {
        char name[SafeWritePathCapacity];
        if (number == 0)
            textCopy(name, sizeof name, probeName);
        else if (!ownFileName(probeName, number, name, sizeof name))
            return 0;
        char path[SafeWritePathCapacity];
        textFormat(path, sizeof path, "%s\\%s", folder, name);
        // a new name only, gone with its handle: nothing that is there is opened
        HANDLE probe = CreateFileA(path, GENERIC_WRITE | DELETE, 0, NULL, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                   NULL);
        if (probe == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return 0;
        }
        DWORD written = 0;
        BOOL wrote = WriteFile(probe, "ok", 2, &written, NULL);
        CloseHandle(probe);
        return wrote && written == 2;
    }
    return 0;
}
