#include "util/platform.h"

#include "install/UnpackLeftovers.h"
#include "install/UnpackLeftoverRules.h"
#include "util/FileIdentity.h"
#include "util/fileutil.h"

enum { LeftoverPathCapacity = MAX_PATH * 2, StubPluginLimit = 8 };

static bool joinName(char *out, size_t capacity, const char *folder, const char *name)
{
    size_t written = textFormat(out, capacity, "%s\\%s", folder, name);
    return written + 1 < capacity;
}

static bool plainFolder(const WIN32_FIND_DATAA *data)
{
    return (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(data->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

static bool hasUnpackMarker(const char *folder)
{
    char path[LeftoverPathCapacity];
    if (!joinName(path, sizeof path, folder, UnpackMarkerFilename))
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char text[64];
    DWORD got = 0;
    BOOL read = ReadFile(file, text, sizeof text - 1, &got, NULL);
    CloseHandle(file);
    text[read ? got : 0] = '\0';
    return isUnpackMarkerText(text);
}

// Opens the folder for deletion, as a removal would: the setup program that
// runs from it holds it without sharing its deletion, which refuses this
// open with a sharing violation.
static bool heldByAProcess(const char *folder)
{
    HANDLE probe = CreateFileA(folder, DELETE | FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (probe == INVALID_HANDLE_VALUE)
        return true; // a sharing violation, or not ours to open: left alone
    CloseHandle(probe);
    return false;
}

static void removeUnpackFolder(Trace *trace, const char *folder, const char *ownFolder)
{
    if (!hasUnpackMarker(folder) || (ownFolder && isSameOnDisk(folder, ownFolder)) || heldByAProcess(folder))
        return;
    delDirTree(folder);
    Flag removed = !pathExists(folder);
    trace->trace(removed ? "removed the unpack folder of an earlier run:"
                         : "unable to remove the unpack folder of an earlier run:",
                 folder);
}

// The stub's folder of a killed run: nothing in it but its plug-ins, none of
// them open or loaded by a process (each is opened alone, for deletion; a
// running stub's loaded plug-in refuses that). Every one is opened before
// any goes, so that a folder in use loses nothing.
static bool removeStubFolder(Trace *trace, const char *folder)
{
    char pattern[LeftoverPathCapacity];
    if (!joinName(pattern, sizeof pattern, folder, "*"))
        return false;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    HANDLE held[StubPluginLimit];
    char names[StubPluginLimit][MAX_PATH];
    int count = 0;
    bool onlyPlugins = true;
    do {
        const char *name = data.cFileName;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        char path[LeftoverPathCapacity];
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !isStubPluginFile(name) || count == StubPluginLimit || !joinName(path, sizeof path, folder, name)) {
            onlyPlugins = false;
            break;
        }
        HANDLE file = CreateFileA(path, DELETE, 0, NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            onlyPlugins = false; // in use: its stub still runs
            break;
        }
        textCopy(names[count], sizeof names[count], name);
        held[count++] = file;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (int i = 0; i < count; i++)
        CloseHandle(held[i]);
    if (!onlyPlugins || count == 0)
        return false; // an empty one may be a stub's that is only starting
    for (int i = 0; i < count; i++) {
        char path[LeftoverPathCapacity];
        if (joinName(path, sizeof path, folder, names[i]))
            DeleteFileA(path);
    }
    Flag removed = RemoveDirectoryA(folder) != 0;
    trace->trace(removed ? "removed the setup stub's folder of an earlier run:"
                         : "unable to remove the setup stub's folder of an earlier run:",
                 folder);
    return removed;
}

// The folder a killed setup program made for the stub's own folder: it goes
// once every folder in it was the stub's and went (a running stub's plug-in
// keeps its folder, and so this one); an empty one may be a setup program's
// that is only starting, and stays.
static void removeStubOuterFolder(Trace *trace, const char *folder)
{
    char pattern[LeftoverPathCapacity];
    if (!joinName(pattern, sizeof pattern, folder, "*"))
        return;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    int removed = 0;
    bool onlyStubFolders = true;
    do {
        const char *name = data.cFileName;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        char inner[LeftoverPathCapacity];
        if (!plainFolder(&data) || !isStubTempFolderName(name) || !joinName(inner, sizeof inner, folder, name) ||
            !removeStubFolder(trace, inner)) {
            onlyStubFolders = false;
            break;
        }
        removed++;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    if (!onlyStubFolders || removed == 0)
        return;
    Flag gone = RemoveDirectoryA(folder) != 0;
    trace->trace(gone ? "removed the setup program's folder for the stub of an earlier run:"
                      : "unable to remove the setup program's folder for the stub of an earlier run:",
                 folder);
}

void removeUnpackLeftovers(Trace *trace)
{
    char ownFolder[LeftoverPathCapacity];
    DWORD ownLength = GetModuleFileNameA(NULL, ownFolder, sizeof ownFolder);
    if (ownLength == 0 || ownLength >= sizeof ownFolder)
        return;
    char *slash = strrchr(ownFolder, '\\');
    if (slash)
        *slash = '\0';
    char temp[LeftoverPathCapacity];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp)
        return;
    while (length > 3 && temp[length - 1] == '\\')
        temp[--length] = '\0';
    char pattern[LeftoverPathCapacity];
    if (!joinName(pattern, sizeof pattern, temp, "*"))
        return;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        char folder[LeftoverPathCapacity];
        if (!plainFolder(&data) || !joinName(folder, sizeof folder, temp, data.cFileName))
            continue;
        if (isUnpackFolderName(data.cFileName))
            removeUnpackFolder(trace, folder, ownFolder);
        else if (isStubTempFolderName(data.cFileName))
            removeStubFolder(trace, folder);
        else if (isStubOuterFolderName(data.cFileName))
            removeStubOuterFolder(trace, folder);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}
