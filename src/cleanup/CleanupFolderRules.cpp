#include "util/text.h"

#include "cleanup/CleanupFolderRules.h"
#include "util/PathText.h"

static const char CopyPrefix[] = "tavrix-cleanup-";
static const char CopySuffix[] = ".exe";

static bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

const char *cleanupRefusalText(CleanupRefusal refusal)
{
    switch (refusal) {
    case CleanupAllowed:
        return "allowed";
    case CleanupNoFolderGiven:
        return "no folder given";
    case CleanupSeveralArguments:
        return "more than one argument (a folder with blanks must be quoted)";
    case CleanupNotFullPath:
        return "not a full path";
    case CleanupRootFolder:
        return "a drive or share root";
    case CleanupWindowsFolder:
        return "the Windows folder or a folder above it";
    case CleanupSystemFolder:
        return "the system folder or a folder above it";
    case CleanupProgramFiles:
        return "the Program Files folder or a folder above it";
    case CleanupProfileFolder:
        return "a user profile folder or a folder above one";
    case CleanupTemporaryFolder:
        return "the temporary folder or a folder above it";
    case CleanupMissingFolder:
        return "no such folder";
    case CleanupNotAFolder:
        return "not a folder";
    case CleanupLinkedFolder:
        return "a link to another folder";
    case CleanupNoControlFile:
        return "no qiv.control in the folder";
    case CleanupNoInstaller:
        return "no installer.exe in the folder";
    }
    return "";
}

CleanupRefusal judgeArgumentCount(int count)
{
    if (count <= 0)
        return CleanupNoFolderGiven;
    return count == 1 ? CleanupAllowed : CleanupSeveralArguments;
}

static bool isForbiddenCharacter(unsigned char c)
{
    return c < 32 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == ':';
}

// One part between separators: not made only of dots and blanks, not ending
// in a dot or a blank, no forbidden character.
static bool isPlainPart(const char *part, size_t length)
{
    if (length == 0 || part[length - 1] == '.' || part[length - 1] == ' ')
        return false;
    for (size_t i = 0; i < length; i++)
        if (isForbiddenCharacter((unsigned char)part[i]))
            return false;
    return true;
}

// Checks the parts from start on; the last part may be followed by
// separators only. At least `needed` parts.
static bool arePlainParts(const char *start, int needed)
{
    size_t length = strlen(start);
    while (length > 0 && isSeparator(start[length - 1]))
        length--;
    int parts = 0;
    size_t begin = 0;
    while (begin < length) {
        size_t end = begin;
        while (end < length && !isSeparator(start[end]))
            end++;
        if (!isPlainPart(start + begin, end - begin))
            return false;
        parts++;
        begin = end + 1;
    }
    return parts >= needed;
}

bool isPlainFullPath(const char *path)
{
    if (!path)
        return false;
    char letter = path[0];
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (isLetter && path[1] == ':' && isSeparator(path[2])) {
        const char *rest = path + 3;
        // a drive root alone ("C:\") has no part; the root rule refuses it
        if (rest[strspn(rest, "\\/")] == '\0')
            return true;
        if (isSeparator(rest[0]))
            return false; // "C:\\x"
        return arePlainParts(rest, 1);
    }
    if (isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]))
        return arePlainParts(path + 2, 2); // server and share at least
    return false;
}

CleanupRefusal judgeFolderText(const char *folder)
{
    if (!folder || !*folder)
        return CleanupNoFolderGiven;
    if (!isPlainFullPath(folder))
        return CleanupNotFullPath;
    if (isRootPath(folder))
        return CleanupRootFolder;
    return CleanupAllowed;
}

static CleanupRefusal refusalOf(ProtectedKind kind)
{
    switch (kind) {
    case ProtectedWindows:
        return CleanupWindowsFolder;
    case ProtectedSystem:
        return CleanupSystemFolder;
    case ProtectedProgramFiles:
        return CleanupProgramFiles;
    case ProtectedProfile:
    case ProtectedProfiles:
        return CleanupProfileFolder;
    case ProtectedTemporary:
        return CleanupTemporaryFolder;
    }
    return CleanupProfileFolder;
}

// True when parent is the folder right above folder.
static bool isParentOf(const char *parent, const char *folder)
{
    size_t length = strlen(folder);
    while (length > 0 && isSeparator(folder[length - 1]))
        length--;
    while (length > 0 && !isSeparator(folder[length - 1]))
        length--;
    if (length == 0)
        return false;
    char *above = (char *)malloc(length + 1);
    if (!above)
        return true; // out of memory: count it as a profile, delete nothing
    textCopyN(above, length + 1, folder, length);
    bool same = isSamePathText(parent, above);
    free(above);
    return same;
}

CleanupRefusal judgeProtectedFolders(const char *folder, const ProtectedFolder *list, size_t count)
{
    if (!folder)
        return CleanupNoFolderGiven;
    for (size_t i = 0; i < count; i++) {
        const char *path = list[i].path;
        if (!path || !*path)
            continue;
        if (isPathOrAncestor(folder, path))
            return refusalOf(list[i].kind);
        if (list[i].kind == ProtectedProfiles && isParentOf(path, folder))
            return CleanupProfileFolder;
    }
    return CleanupAllowed;
}

char *cleanupCopyName(unsigned long number)
{
    return textAllocFormat("%s%lu%s", CopyPrefix, number, CopySuffix);
}

char *cleanupCopyFolderName(unsigned long number)
{
    return textAllocFormat("%s%lu", CopyPrefix, number);
}

bool isCleanupCopy(const char *program, const char *tempFolder)
{
    if (!program || !tempFolder || !*tempFolder)
        return false;
    const char *name = program + strlen(program);
    while (name > program && !isSeparator(name[-1]))
        name--;
    if (name == program || !isParentOf(tempFolder, program))
        return false;
    size_t prefix = sizeof CopyPrefix - 1;
    size_t suffix = sizeof CopySuffix - 1;
    size_t length = strlen(name);
    if (length <= prefix + suffix || textCompareNoCase(name + length - suffix, CopySuffix) != 0)
        return false;
    char *start = textDuplicate(name);
    if (!start)
        return false;
    start[prefix] = '\0';
    bool named = textCompareNoCase(start, CopyPrefix) == 0;
    free(start);
    if (!named)
        return false;
    for (size_t i = prefix; i < length - suffix; i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}
