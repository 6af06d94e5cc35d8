#include "util/platform.h"

#include "util/FolderBytes.h"

enum { FolderPathCapacity = 32768 };

static bool isDotName(const wchar_t *name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// path holds the folder (length characters) with room to build the names below it
static void tallyBelow(wchar_t *path, size_t length, FolderTally *tally)
{
    if (length + 3 >= FolderPathCapacity)
        return;
    lstrcpynW(path + length, L"\\*", (int)(FolderPathCapacity - length));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path, &data);
    path[length] = L'\0';
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const wchar_t *name = data.cFileName;
        if (isDotName(name) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            size_t nameLength = lstrlenW(name);
            if (length + 1 + nameLength + 3 >= FolderPathCapacity)
                continue;
            path[length] = L'\\';
            lstrcpynW(path + length + 1, name, (int)(FolderPathCapacity - length - 1));
            tallyBelow(path, length + 1 + nameLength, tally);
            path[length] = L'\0';
        } else {
            tally->files++;
            tally->bytes += ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

unsigned long long bytesInFolderTree(const wchar_t *folder)
{
    FolderTally tally;
    return tallyFolderTree(folder, &tally) ? tally.bytes : 0;
}

bool tallyFolderTree(const wchar_t *folder, FolderTally *tally)
{
    tally->files = 0;
    tally->bytes = 0;
    if (!folder || !folder[0])
        return false;
    wchar_t *path = (wchar_t *)malloc(FolderPathCapacity * sizeof(wchar_t));
    if (!path)
        return false;
    lstrcpynW(path, folder, FolderPathCapacity);
    size_t length = lstrlenW(path);
    // "C:\" and "folder\" alike: no second separator before the names
    while (length > 0 && path[length - 1] == L'\\')
        path[--length] = L'\0';
    DWORD attributes = GetFileAttributesW(path);
    bool folderThere = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (folderThere)
        tallyBelow(path, length, tally);
    free(path);
    return folderThere;
}
