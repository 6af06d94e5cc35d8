#include "util/text.h"

#include "util/AnsiPathRule.h"

bool survivesCodePage(const wchar_t *original, const wchar_t *roundTrip, bool usedDefaultChar)
{
    if (usedDefaultChar || !original || !roundTrip)
        return false;
    size_t i = 0;
    for (; original[i] && roundTrip[i]; i++)
        if (original[i] != roundTrip[i])
            return false;
    return original[i] == roundTrip[i];
}

AnsiPathForm chooseAnsiPathForm(bool longSurvives, bool shortKnown, bool shortSurvives)
{
    if (longSurvives)
        return AnsiPathLong;
    if (shortKnown && shortSurvives)
        return AnsiPathShort;
    return AnsiPathUnusable;
}

static bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

static bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "X:\" at text, or 0
static size_t driveRootLength(const wchar_t *text)
{
    return isDriveLetter(text[0]) && text[1] == L':' && isSeparator(text[2]) ? 3 : 0;
}

// past the next separator after start; 0 when there is none or the part is empty
static size_t pastPart(const wchar_t *path, size_t start)
{
    size_t i = start;
    while (path[i] && !isSeparator(path[i]))
        i++;
    return i > start && isSeparator(path[i]) ? i + 1 : 0;
}

size_t pathRootLength(const wchar_t *path)
{
    if (!path)
        return 0;
    if (driveRootLength(path))
        return 3;
    if (!isSeparator(path[0]) || !isSeparator(path[1]))
        return 0;
    // "\\?\C:\" (the long-path prefix) or "\\.\C:\"
    if ((path[2] == L'?' || path[2] == L'.') && isSeparator(path[3]))
        return driveRootLength(path + 4) ? 7 : 0;
    size_t server = pastPart(path, 2);
    return server ? pastPart(path, server) : 0;
}

bool hasLostLetter(const char *path)
{
    return path && strchr(path, '?') != NULL;
}

char *unusableFolderMessage(const char *folderUtf8, unsigned codePage)
{
    return textAllocFormat("The installation cannot run in the folder\r\n%s\r\n\r\n"
                           "Its name holds letters that this system's code page (%u) cannot write, and the "
                           "drive gives the folder no short (8.3) name to use in its place.\r\n\r\n"
                           "Start the setup program again with the temporary folder (TEMP) and the setup program "
                           "in folders whose names use only letters of that code page, or switch short names on "
                           "for that drive.",
                           folderUtf8 ? folderUtf8 : "", codePage);
}
