#include "util/platform.h"

#include "cleanup/FolderRemoval.h"
#include "cleanup/RemovalCalls.h"
#include "util/PathText.h"
#include "util/PatientRemoval.h"
#include "util/ansipath.h"
#include "util/wide.h"

enum {
    ListBufferSize = 0x4000, // one batch of a folder's entries
    EntryNameCapacity = MAX_PATH * 2 + 1,
};

void clearLeftovers(RemovalLeftovers *left)
{
    for (unsigned long i = 0; i < left->count && i < LeftoverListLimit; i++)
        free(left->names[i]);
    left->count = 0;
    left->lastError = 0;
    left->start = RemovalStartChecked;
}

static void note(RemovalLeftovers *left, const char *path, DWORD error)
{
    if (left->count < LeftoverListLimit)
        left->names[left->count] = textAllocFormat("%s (error %lu)", path, (unsigned long)error);
    left->count++;
    left->lastError = error;
}

// The 8-bit name of an entry: its name where that survives the code page,
// else its short name (a wizard's "Łódź.log", a package file named in
// another script). False when it has neither.
static bool entryNameOf(const wchar_t *longName, const wchar_t *shortName, char *name, size_t capacity)
{
    if (ansiTextIntact(longName, name, capacity))
        return true;
    return shortName[0] && ansiTextIntact(shortName, name, capacity);
}

// One folder being emptied: its handle, its path for the log and for the
// kept file, the path the system gives its handle (null where it cannot
// tell), and how deep it lies below the checked folder.
struct FolderAtHand {
    HANDLE handle;
    const char *text;
    const wchar_t *finalPath;
    unsigned depth;
};

static Flag removeContentsByHandle(const FolderAtHand *folder, const char *keep, RemovalLeftovers *left);

// The entry's path for the log: its 8-bit name where it has one, else its
// name in UTF-8.
static char *entryText(const char *folder, const wchar_t *name, const wchar_t *shortName, bool *ansi)
{
    char eightBit[EntryNameCapacity];
    *ansi = entryNameOf(name, shortName, eightBit, sizeof eightBit);
    if (*ansi)
        return textAllocFormat("%s\\%s", folder, eightBit);
    char *utf8 = utf8FromWide(name);
    char *text = textAllocFormat("%s\\%s", folder, utf8 ? utf8 : "?");
    free(utf8);
    return text;
}

// Whether the handle reached the very entry of the folder listed, and not
// what a link there leads to: its path is the folder's path, a back slash
// and the name. Unknown (false) where the system tells no paths.
static bool reachedElsewhere(const wchar_t *folderPath, HANDLE entry, const wchar_t *name)
{
    if (!folderPath)
        return false;
    wchar_t *reached = finalPathOf(entry);
    if (!reached)
        return false;
    size_t length = wcslen(folderPath);
    bool same = _wcsnicmp(reached, folderPath, length) == 0 && reached[length] == L'\\' &&
                _wcsicmp(reached + length + 1, name) == 0;
    free(reached);
    return !same;
}

// Deletes what handle names; a read-only file loses that attribute first
// (and gets it back when it stays).
static Flag deleteOpened(HANDLE handle, DWORD attributes, DWORD *error)
{
    bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        DWORD without = attributes & ~FILE_ATTRIBUTE_READONLY;
        setAttributesByHandle(handle, without ? without : FILE_ATTRIBUTE_NORMAL);
    }
    if (deleteByHandle(handle, error))
        return 1;
    if (readOnly)
        setAttributesByHandle(handle, attributes);
    return 0;
}

// A sub-folder by its handle: its entries, then itself.
static Flag removeSubFolder(const FolderAtHand *parent, HANDLE handle, DWORD attributes, const char *text,
                            const char *keep, RemovalLeftovers *left)
{
    wchar_t *finalPath = parent->finalPath ? finalPathOf(handle) : NULL;
    FolderAtHand folder = {handle, text, finalPath, parent->depth + 1};
    Flag emptied = removeContentsByHandle(&folder, keep, left);
    free(finalPath);
    DWORD error = 0;
    if (deleteOpened(handle, attributes, &error))
        return 1;
    if (emptied)
        note(left, text, error); // emptied, yet it stays
    return 0;
}

// One listed entry: opened by its name inside its folder, judged, acted on.
static Flag removeEntry(const FolderAtHand *folder, const FILE_ID_BOTH_DIR_INFO *listed, const char *keep,
                        RemovalLeftovers *left)
{
    size_t length = listed->FileNameLength / sizeof(wchar_t);
    wchar_t *name = (wchar_t *)malloc((length + 1) * sizeof(wchar_t));
    if (!name)
        return 0;
    memcpy(name, listed->FileName, length * sizeof(wchar_t));
    name[length] = 0;
    RemovalEntryFacts facts;
    memset(&facts, 0, sizeof facts);
    facts.dotEntry = wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
    if (facts.dotEntry) {
        free(name);
        return 1;
    }
    wchar_t shortName[13];
    size_t shortLength = listed->ShortNameLength / sizeof(wchar_t);
    if (shortLength > 12)
        shortLength = 12;
    memcpy(shortName, listed->ShortName, shortLength * sizeof(wchar_t));
    shortName[shortLength] = 0;
    bool ansi = false;
    char *text = entryText(folder->text, name, shortName, &ansi);
    facts.kept = keep && ansi && text && isSamePathText(text, keep);
    facts.listedLink = (listed->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.depth = folder->depth;
    bool listedFolder = (listed->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !facts.listedLink;
    DWORD error = 0;
    HANDLE handle = INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info;
    memset(&info, 0, sizeof info);
    if (!facts.kept) {
        ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES |
                             (listedFolder ? FILE_LIST_DIRECTORY | FILE_TRAVERSE : 0);
        handle = openInFolder(folder->handle, name, (DWORD)(length * sizeof(wchar_t)), access, &error);
        facts.opened = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
        if (handle != INVALID_HANDLE_VALUE && !facts.opened)
            error = GetLastError();
        facts.openedFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        facts.openedLink = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        facts.openedElsewhere = facts.opened && reachedElsewhere(folder->finalPath, handle, name);
    }
    const char *where = text ? text : folder->text;
    Flag removed = 0;
    switch (decideRemovalEntry(&facts)) {
    case RemovalPassOver:
        removed = 1;
        break;
    case RemovalKeep:
        break;
    case RemovalEnter:
        if (listedFolder)
            removed = removeSubFolder(folder, handle, info.dwFileAttributes, where, keep, left);
        else
            note(left, where, ERROR_DIRECTORY); // a folder now where the listing had a file: next round
        break;
    case RemovalDeleteLink:
    case RemovalDeleteFile:
        removed = deleteOpened(handle, info.dwFileAttributes, &error);
        if (!removed)
            note(left, where, error);
        break;
    case RemovalLeaveLink:
        note(left, where, ERROR_NOT_A_REPARSE_POINT);
        break;
    case RemovalLeaveUnopened:
        // gone between the listing and the open: nothing left to do
        removed = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!removed)
            note(left, where, error);
        break;
    case RemovalTooDeep:
        note(left, where, ERROR_FILENAME_EXCED_RANGE);
        break;
    }
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle); // a deletion takes effect here
    free(text);
    free(name);
    return removed;
}

// Removes the entries of folder, listed from its handle; true when all went.
static Flag removeContentsByHandle(const FolderAtHand *folder, const char *keep, RemovalLeftovers *left)
{
    void *buffer = malloc(ListBufferSize);
    if (!buffer) {
        note(left, folder->text, ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    Flag all = 1;
    DWORD error = 0;
    for (Flag restart = 1; listFolderEntries(folder->handle, buffer, ListBufferSize, restart, &error); restart = 0) {
        const char *at = (const char *)buffer;
        for (;;) {
            const FILE_ID_BOTH_DIR_INFO *entry = (const FILE_ID_BOTH_DIR_INFO *)at;
            if (!removeEntry(folder, entry, keep, left))
                all = 0;
            if (!entry->NextEntryOffset)
                break;
            at += entry->NextEntryOffset;
        }
    }
    if (error != ERROR_NO_MORE_FILES && error != ERROR_FILE_NOT_FOUND) {
        note(left, folder->text, error);
        all = 0;
    }
    free(buffer);
    return all;
}

// The checked folder, opened once by its name, not following a link; its
// handle only when it is the folder checked.
static HANDLE openCheckedFolder(const char *folder, const FileKey *checked, RemovalStart *start)
{
    HANDLE handle = CreateFileA(folder, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    RemovalStartFacts facts;
    memset(&facts, 0, sizeof facts);
    facts.checked = *checked;
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        facts.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    } else if (GetFileInformationByHandle(handle, &info)) {
        facts.opened = true;
        facts.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        facts.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        facts.found.volume = info.dwVolumeSerialNumber;
        facts.found.indexHigh = info.nFileIndexHigh;
        facts.found.indexLow = info.nFileIndexLow;
    }
    *start = judgeRemovalStart(&facts);
    if (*start != RemovalStartChecked && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    return handle;
}

Flag removeFolderTree(const char *folder, const FileKey *checked, const char *keep, RemovalLeftovers *left)
{
    RemovalStart start;
    HANDLE handle = openCheckedFolder(folder, checked, &start);
    if (start == RemovalStartGone)
        return 1;
    if (start != RemovalStartChecked) {
        left->start = start;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info;
    DWORD attributes = GetFileInformationByHandle(handle, &info) ? info.dwFileAttributes : 0;
    wchar_t *finalPath = finalPathOf(handle);
    FolderAtHand top = {handle, folder, finalPath, 0};
    Flag emptied = removeContentsByHandle(&top, keep, left);
    free(finalPath);
    // the folder itself, through a second handle with deletion access taken
    // from the first (the setup program's pin, which shares no deletion, may
    // still hold it: a refusal that passes)
    DWORD error = 0;
    HANDLE itself = openInFolder(handle, L"", 0, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, &error);
    Flag removed = itself != INVALID_HANDLE_VALUE && deleteOpened(itself, attributes, &error);
    if (itself != INVALID_HANDLE_VALUE)
        CloseHandle(itself);
    CloseHandle(handle); // the folder goes with its last handle
    if (!removed && emptied)
        note(left, folder, error); // emptied, yet it stays
    return removed;
}

struct TreeRemoval {
    const char *folder;
    const FileKey *checked;
    const char *keep;
    RemovalLeftovers *left;
};

static Flag removeTreeOnce(void *context, unsigned long *error)
{
    TreeRemoval *removal = (TreeRemoval *)context;
    clearLeftovers(removal->left);
    if (removeFolderTree(removal->folder, removal->checked, removal->keep, removal->left))
        return 1;
    // the kept file stays on purpose, and a folder not the one checked is
    // left alone: nothing to wait for
    *error = removal->left->count && removal->left->start == RemovalStartChecked ? removal->left->lastError : 0;
    return 0;
}

Flag removeFolderPatiently(const char *folder, const FileKey *checked, const char *keep, unsigned long retryMs,
                           RemovalLeftovers *left)
{
    Patience patience;
    startPatience(&patience, retryMs);
    TreeRemoval removal = {folder, checked, keep, left};
    return retryRemoval(removeTreeOnce, &removal, &patience, NULL);
}

char *leftoverText(const RemovalLeftovers *left)
{
    if (left->start != RemovalStartChecked)
        return textAllocFormat("nothing deleted: %s", removalStartText(left->start));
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
