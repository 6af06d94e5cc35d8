#include "util/platform.h"

#include "cleanup/CleanupFolderRules.h"
#include "cleanup/FolderRemoval.h"
#include "cleanup/ProtectedFolders.h"
#include "launch/TempJvmFolder.h"
#include "util/FileIdentity.h"
#include "util/PatientRemoval.h"

enum { FolderPathCapacity = 5001 };

static bool isLink(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Cuts the last part off path in place; false at a root.
static bool toParent(char *path)
{
    char *last = strrchr(path, '\\');
    if (!last || last == path || (last == path + 2 && path[1] == ':'))
        return false;
    *last = '\0';
    return true;
}

// Inside the unpack folder (the current folder): some folder above it is the
// unpack folder by identity, and neither it, the folder itself nor any folder
// between is a link. full is then rewritten below the unpack folder's own
// name (unpack), so that no link above it, which another user may turn
// elsewhere, is on the way of the removal.
static TempJvmDirVerdict judgeInsideUnpackFolder(char *full, size_t capacity, const char *unpack)
{
    char path[FolderPathCapacity];
    textCopy(path, sizeof path, full);
    bool linked = isLink(path);
    while (toParent(path)) {
        linked = linked || isLink(path);
        if (isSameOnDisk(path, ".")) {
            if (linked)
                return TempJvmDirLinked;
            const char *below = full + strlen(path); // "\jvm..."
            char *rebuilt = textAllocFormat("%s%s", unpack, below);
            if (!rebuilt || strlen(rebuilt) >= capacity) {
                free(rebuilt);
                return TempJvmDirUnresolved;
            }
            textCopy(full, capacity, rebuilt);
            free(rebuilt);
            return TempJvmDirRemovable;
        }
    }
    return TempJvmDirOutside;
}

static TempJvmDirVerdict judgeProtected(const char *full)
{
    if (judgeFolderText(full) != CleanupAllowed)
        return TempJvmDirUnresolved;
    ProtectedFolderList list;
    gatherProtectedFolders(&list);
    CleanupRefusal refusal = judgeProtectedFolders(full, list.entries, list.count);
    freeProtectedFolders(&list);
    return refusal == CleanupAllowed ? TempJvmDirRemovable : TempJvmDirProtected;
}

TempJvmDirVerdict checkTempJvmFolder(const char *folder, const char *windowsFolder, char *full, size_t capacity,
                                     FileKey *checked)
{
    full[0] = '\0';
    memset(checked, 0, sizeof *checked);
    TempJvmDirVerdict verdict = judgeTempJvmDir(folder, "", "");
    if (verdict != TempJvmDirRemovable)
        return verdict;
    char *canonical = canonicalPath(folder);
    if (!canonical || strlen(canonical) >= capacity) {
        free(canonical);
        return TempJvmDirUnresolved;
    }
    textCopy(full, capacity, canonical);
    free(canonical);
    char *windows = windowsFolder && *windowsFolder ? canonicalPath(windowsFolder) : NULL;
    char *unpack = canonicalPath(".");
    verdict = judgeTempJvmDir(full, windows ? windows : "", unpack ? unpack : "");
    free(windows);
    if (verdict == TempJvmDirRemovable && windowsFolder && *windowsFolder && isSameOnDisk(full, windowsFolder))
        verdict = TempJvmDirWindowsFolder;
    if (verdict == TempJvmDirRemovable && isSameOnDisk(full, "."))
        verdict = TempJvmDirUnpackFolder;
    if (verdict == TempJvmDirRemovable)
        verdict = unpack ? judgeInsideUnpackFolder(full, capacity, unpack) : TempJvmDirUnresolved;
    free(unpack);
    if (verdict == TempJvmDirRemovable)
        verdict = judgeProtected(full);
    // what its removal must find under that name; a folder that is not
    // there has nothing to remove (and one put there later is not entered)
    if (verdict == TempJvmDirRemovable && !fileKeyOf(full, checked) &&
        GetFileAttributesA(full) != INVALID_FILE_ATTRIBUTES)
        verdict = TempJvmDirUnresolved;
    return verdict;
}

Flag removeTempJvmFolder(const char *full, const FileKey *checked, unsigned long *error)
{
    RemovalLeftovers left;
    memset(&left, 0, sizeof left);
    Flag removed = removeFolderPatiently(full, checked, NULL, RemovalPatienceMs, &left);
    *error = removed ? 0 : left.start != RemovalStartChecked ? ERROR_FILE_NOT_FOUND : left.lastError;
    clearLeftovers(&left);
    return removed;
}
