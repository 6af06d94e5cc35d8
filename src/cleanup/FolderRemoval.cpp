#include "util/platform.h"

#include "cleanup/FolderRemoval.h"
#include "util/PathText.h"
#include "util/LinkRemoval.h"
#include "util/PatientRemoval.h"
#include "util/ansipath.h"
#include "util/wide.h"

void clearLeftovers(RemovalLeftovers *left)
{
    for (unsigned long i = 0; i < left->count && i < LeftoverListLimit; i++)
        free(left->names[i]);
    left->count = 0;
    left->lastError = 0;
}

static void note(RemovalLeftovers *left, const char *path, DWORD error)
{
    if (left->count < LeftoverListLimit)
        left->names[left->count] = textAllocFormat("%s (error %lu)", path, (unsigned long)error);
    left->count++;
    left->lastError = error;
}

static Flag removeFile(const char *path, DWORD attributes, RemovalLeftovers *left)
{
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(path))
        return 1;
    DWORD error = GetLastError();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(path, attributes); // as it was
    note(left, path, error);
    return 0;
}

// The 8-bit name of an entry: its name where that survives the code page,
// else its short name (a wizard's "Łódź.log", a package file named in
// another script). False when it has neither.
static bool entryName(const WIN32_FIND_DATAW *entry, char *name, size_t capacity)
{
    if (ansiTextIntact(entry->cFileName, name, capacity))
        return true;
    return entry->cAlternateFileName[0] && ansiTextIntact(entry->cAlternateFileName, name, capacity);
}

// Removes the contents of folder; true when all went. The search is wide:
// an 8-bit search gives names beyond the code page with "?" in them, which
// name nothing.
static Flag removeContents(const char *folder, const char *keep, RemovalLeftovers *left)
{
    char *pattern = textAllocFormat("%s\\*", folder);
    wchar_t *widePattern = pattern ? wideFromText(pattern, CP_ACP) : NULL;
    free(pattern);
    if (!widePattern)
        return 0;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(widePattern, &entry);
    free(widePattern);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES)
            return 1;
        note(left, folder, error);
        return 0;
    }
    Flag all = 1;
    do {
        if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
            continue;
        char name[MAX_PATH * 2 + 1];
        if (!entryName(&entry, name, sizeof name)) {
            char *lost = utf8FromWide(entry.cFileName);
            char *where = textAllocFormat("%s\\%s", folder, lost ? lost : "?");
            note(left, where ? where : folder, ERROR_NO_UNICODE_TRANSLATION);
            free(where);
            free(lost);
            all = 0;
            continue;
        }
        char *path = textAllocFormat("%s\\%s", folder, name);
        if (!path) {
            all = 0;
            continue;
        }
        if (keep && isSamePathText(path, keep)) {
            all = 0;
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!removeFolderTree(path, keep, left))
                all = 0;
        } else if (!removeFile(path, entry.dwFileAttributes, left)) {
            all = 0;
        }
        free(path);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return all;
}

Flag removeFolderTree(const char *folder, const char *keep, RemovalLeftovers *left)
{
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    // a link goes by itself: what it leads to belongs to someone else
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        unsigned long error = 0;
        if (removeLinkItself(folder, &error))
            return 1;
        note(left, folder, error);
        return 0;
    }
    Flag emptied = removeContents(folder, keep, left);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(folder, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (RemoveDirectoryA(folder))
        return 1;
    if (emptied)
        note(left, folder, GetLastError()); // emptied, yet it stays
    return 0;
}

struct TreeRemoval {
    const char *folder;
    const char *keep;
    RemovalLeftovers *left;
};

static Flag removeTreeOnce(void *context, unsigned long *error)
{
    TreeRemoval *removal = (TreeRemoval *)context;
    clearLeftovers(removal->left);
    if (removeFolderTree(removal->folder, removal->keep, removal->left))
        return 1;
    // the kept file stays on purpose: nothing to wait for
    *error = removal->left->count ? removal->left->lastError : 0;
    return 0;
}

Flag removeFolderPatiently(const char *folder, const char *keep, unsigned long retryMs, RemovalLeftovers *left)
{
    Patience patience;
    startPatience(&patience, retryMs);
    TreeRemoval removal = {folder, keep, left};
    return retryRemoval(removeTreeOnce, &removal, &patience, NULL);
}

char *leftoverText(const RemovalLeftovers *left)
{
    char *text = textAllocFormat("%lu %s could not be deleted:", left->count, left->count == 1 ? "entry" : "entries");
    for (unsigned long i = 0; text && i < left->count && i < LeftoverListLimit; i++) {
        char *longer = textAllocFormat("%s%s %s", text, i ? ";" : "", left->names[i] ? left->names[i] : "?");
        free(text);
        text = longer;
    }
    if (text && left->count > LeftoverListLimit) {
        char *longer = textAllocFormat("%s; and %lu more", text, left->count - LeftoverListLimit);
        free(text);
        text = longer;
    }
    return text;
}
