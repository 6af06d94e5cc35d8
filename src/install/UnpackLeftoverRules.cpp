/*
 * Judges names and marker text by their characters alone, without touching the disk. The outer
 * folder rule strips its suffix and hands the rest to the stub folder rule, so the two accept the
 * same inner names.
 */
#include "install/UnpackLeftoverRules.h"

const char UnpackMarkerFilename[] = "tavrix-unpack.txt";
const char UnpackMarkerText[] = "Tavrix unpack folder 1";

// one or more digits from *at; *at moves past them
static bool digits(const char **at)
{
    const char *start = *at;
    while (**at >= '0' && **at <= '9')
        (*at)++;
    return *at > start;
}

bool isUnpackFolderName(const char *name)
{
    if (!name || strncmp(name, "tavrix-", 7) != 0)
        return false;
    const char *at = name + 7;
    // Each test moves at forward, so their order matters: for "tavrix-12-34" it passes 12, the
    // hyphen, then 34.
    if (!digits(&at) || *at++ != '-' || !digits(&at))
        return false;
    if (*at == '-') {
        at++;
        if (!digits(&at))
            return false;
    }
    return *at == '\0';
}

static bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isStubTempFolderName(const char *name)
{
    if (!name || (name[0] != 'n' && name[0] != 'N') || (name[1] != 's' && name[1] != 'S'))
        return false;
    size_t count = 0;
    // Counting may reach nine so that a ninth letter or digit shows the name is too long.
    while (count < 9 && isLetterOrDigit(name[2 + count]))
        count++;
    const char *rest = name + 2 + count;
    return count >= 1 && count <= 8 && textCompareNoCase(rest, ".tmp") == 0;
}

bool isStubOuterFolderName(const char *name)
{
    if (!name)
        return false;
    size_t length = strlen(name);
    if (length < 3 || textCompareNoCase(name + length - 2, ".d") != 0)
        return false;
    // The longest inner name that can match has 2 + 8 + 4 = 14 characters, so 16 bytes suffice.
    char inner[16];
    if (length - 2 >= sizeof inner)
        return false;
    textCopyN(inner, sizeof inner, name, length - 2);
    return isStubTempFolderName(inner);
}

bool isStubPluginFile(const char *name)
{
    return name && textCompareNoCase(name, "System.dll") == 0;
}

bool isUnpackMarkerText(const char *text)
{
    size_t length = strlen(UnpackMarkerText);
    // A line end may follow the marker, but "folder 12" does not pass as "folder 1".
    return text && strncmp(text, UnpackMarkerText, length) == 0 &&
           (text[length] == '\0' || text[length] == '\r' || text[length] == '\n');
}
