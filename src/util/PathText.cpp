#include "util/text.h"

#include "util/PathText.h"

static bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

static char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// "..", "...", ".. ": the platform trims trailing dots and blanks of a part,
// so every part made of dots and blanks with two dots or more climbs.
static bool isClimbingPart(const char *part, size_t length)
{
    size_t dots = 0;
    for (size_t i = 0; i < length; i++) {
        if (part[i] == '.')
            dots++;
        else if (part[i] != ' ')
            return false;
    }
    return dots >= 2;
}

static bool isStayingPart(const char *part, size_t length)
{
    if (length == 0)
        return true;
    for (size_t i = 0; i < length; i++)
        if (part[i] != '.' && part[i] != ' ')
            return false;
    return true; // "." (and ". ")
}

bool isNameInsideFolder(const char *name)
{
    if (!name)
        return false;
    while (*name == ' ')
        name++; // leading blanks do not hide a drive or a root
    if (!*name)
        return false;
    if (isSeparator(name[0]))
        return false; // absolute, UNC or device path
    if (name[1] == ':')
        return false; // drive-qualified, also "C:x"
    int depth = 0;
    const char *part = name;
    for (;;) {
        const char *end = part;
        while (*end && !isSeparator(*end))
            end++;
        size_t length = (size_t)(end - part);
        if (isClimbingPart(part, length)) {
            if (--depth < 0)
                return false;
        } else if (!isStayingPart(part, length)) {
            depth++;
        }
        if (!*end)
            break;
        part = end + 1;
    }
    return true;
}

// Length of the path without its trailing separators.
static size_t trimmedLength(const char *path)
{
    size_t length = strlen(path);
    while (length > 0 && isSeparator(path[length - 1]))
        length--;
    return length;
}

// Counts the parts after the first skip characters of path (up to length).
static int countParts(const char *path, size_t skip, size_t length)
{
    int parts = 0;
    bool inPart = false;
    for (size_t i = skip; i < length; i++) {
        if (isSeparator(path[i])) {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            parts++;
        }
    }
    return parts;
}

static bool startsWithNoCase(const char *text, const char *prefix)
{
    for (; *prefix; text++, prefix++)
        if (foldCase(*text) != foldCase(*prefix) && !(isSeparator(*text) && isSeparator(*prefix)))
            return false;
    return true;
}

bool isRootPath(const char *path)
{
    if (!path)
        return true;
    size_t length = trimmedLength(path);
    if (length == 0)
        return true;
    if (length >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // "\\?\UNC\server\share" and "\\.\UNC\..." are shares
        if (length >= 8 && (path[2] == '?' || path[2] == '.') && isSeparator(path[3]) &&
            startsWithNoCase(path + 4, "UNC\\"))
            return countParts(path, 8, length) <= 2;
        // "\\server\share", "\\?\C:"
        return countParts(path, 2, length) <= 2;
    }
    return length == 2 && path[1] == ':';
}

static size_t comparableLength(const char *path)
{
    return trimmedLength(path);
}

static bool samePrefix(const char *a, const char *b, size_t length)
{
    for (size_t i = 0; i < length; i++) {
        if (isSeparator(a[i]) && isSeparator(b[i]))
            continue;
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

bool isSamePathText(const char *a, const char *b)
{
    if (!a || !b)
        return false;
    size_t lengthA = comparableLength(a);
    size_t lengthB = comparableLength(b);
    return lengthA == lengthB && samePrefix(a, b, lengthA);
}

bool isPathOrAncestor(const char *ancestor, const char *path)
{
    if (!ancestor || !path)
        return false;
    size_t lengthA = comparableLength(ancestor);
    size_t lengthP = comparableLength(path);
    if (lengthA == 0)
        return lengthP == 0 || isSeparator(path[0]);
    if (lengthA > lengthP || !samePrefix(ancestor, path, lengthA))
        return false;
    return lengthA == lengthP || isSeparator(path[lengthA]);
}
