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
