/*
 * Finds out whether a folder lies inside a JVM home or has one below it. The parents are tried
 * first, by cutting the path text, so this works for a folder that does not exist yet; the search
 * downwards reads the disk and needs an existing folder. Both directions use the same launcher
 * test and stop at the first home found.
 */
#include "util/platform.h"

#include "jvm/install/JvmNesting.h"
#include "util/fileutil.h"

static const char *const HomeLaunchers[] = {"bin\\java.exe", "bin\\javaw.exe", "bin\\jre.exe", "bin\\jrew.exe"};

Flag isJvmHome(const char *folder)
{
    for (size_t i = 0; i < sizeof HomeLaunchers / sizeof HomeLaunchers[0]; i++) {
        char *path = textAllocFormat("%s\\%s", folder, HomeLaunchers[i]);
        // A folder that merely bears a launcher's name does not count.
        Flag found = path && pathExists(path) && !isDir(path);
        free(path);
        if (found)
            return 1;
    }
    return 0;
}

// A parent that is a JVM home, nearest first.
static Flag homeAbove(const char *folder, char *home, size_t capacity)
{
    char *parent = textDuplicate(folder);
    if (!parent)
        return 0;
    Flag found = 0;
    for (;;) {
        size_t length = strlen(parent);
        while (length > 0 && parent[length - 1] == '\\')
            parent[--length] = '\0';
        char *separator = strrchr(parent, '\\');
        if (!separator)
            break;
        *separator = '\0';
        // a drive (C:) or the start of a share holds no JVM home of its own
        if (strlen(parent) <= 2 || (parent[0] == '\\' && !strchr(parent + 2, '\\')))
            break;
        if (isJvmHome(parent)) {
            textCopy(home, capacity, parent);
            found = 1;
            break;
        }
    }
    free(parent);
    return found;
}

// A JVM home below the folder, depth levels down at most. Links to folders
// are not entered: what they point at is not inside.
static Flag homeBelow(const char *folder, int depth, char *home, size_t capacity)
{
    // Starting with depth 4, children are tested at 4, 3, 2 and 1, so a home at folder\a\b\c\d is
    // found and one a level deeper is not.
    if (depth <= 0)
        return 0;
    char *pattern = textAllocFormat("%s\\*", folder);
    if (!pattern)
        return 0;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    free(pattern);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    Flag found = 0;
    do {
        // Entering "." or ".." would search the same folder again or climb out of it.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || strcmp(entry.cFileName, ".") == 0 ||
            strcmp(entry.cFileName, "..") == 0)
            continue;
        char *child = textAllocFormat("%s\\%s", folder, entry.cFileName);
        if (!child)
            continue;
        if (isJvmHome(child)) {
            textCopy(home, capacity, child);
            found = 1;
        } else {
            found = homeBelow(child, depth - 1, home, capacity);
        }
        free(child);
    } while (!found && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

JvmNesting jvmNestingOf(const char *folder, char *home, size_t capacity)
{
    // Stays empty when the answer is JvmNestingNone.
    home[0] = '\0';
    if (!folder[0])
        return JvmNestingNone;
    if (homeAbove(folder, home, capacity))
        return JvmNestingInside;
    if (isDir(folder) && homeBelow(folder, JvmNestingDepth, home, capacity))
        return JvmNestingAround;
    return JvmNestingNone;
}
