#include "util/text.h"

#include "jvm/find/JvmVersion.h"

void parseVersion(const char *version, char *head, size_t headCapacity, char *micro, size_t microCapacity)
{
    if (!version)
        version = "";
    textCopy(head, headCapacity, version);
    textCopy(micro, microCapacity, "0");

    unsigned dots = 0;
    for (const char *c = version; *c; c++)
        if (*c == '.')
            dots++;
    if (dots < 2)
        return;

    const char *lastDot = strrchr(version, '.');
    textCopyN(head, headCapacity, version, (size_t)(lastDot - version));
    textCopy(micro, microCapacity, lastDot + 1);
}

void appendMicroPart(char *version, size_t capacity, const char *micro)
{
    textAppend(version, capacity, ".");
    textAppend(version, capacity, micro);
}

void appendRuleMicroPart(char *version, size_t capacity, const char *requiredVersion, const char *minVersion)
{
    const char *rule = requiredVersion && requiredVersion[0] ? requiredVersion : minVersion;
    if (!rule)
        rule = "";
    size_t size = strlen(rule) + 2;
    char *head = (char *)malloc(size);
    char *micro = (char *)malloc(size);
    if (head && micro) {
        parseVersion(rule, head, size, micro, size);
        appendMicroPart(version, capacity, micro);
    }
    free(head);
    free(micro);
}

// The last occurrence of needle within the first length characters of text,
// or null.
static const char *lastOccurrence(const char *text, size_t length, const char *needle)
{
    size_t needleLength = strlen(needle);
    if (needleLength > length)
        return NULL;
    for (size_t at = length - needleLength + 1; at-- > 0;)
        if (memcmp(text + at, needle, needleLength) == 0)
            return text + at;
    return NULL;
}

void getJavaHomeDirectory(const char *executablePath, char *home, size_t homeCapacity)
{
    if (!executablePath)
        executablePath = "";
    const char *lastBackslash = strrchr(executablePath, '\\');
    if (!lastBackslash) {
        textCopy(home, homeCapacity, executablePath);
        return;
    }

    // the folder of the launcher
    size_t folderLength = (size_t)(lastBackslash - executablePath);
    const char *bin = lastOccurrence(executablePath, folderLength, "bin");
    if (!bin) {
        textCopyN(home, homeCapacity, executablePath, folderLength);
        return;
    }

    size_t homeLength = (size_t)(bin - executablePath);
    if (homeLength > 0 && executablePath[homeLength - 1] == '\\')
        homeLength--;
    textCopyN(home, homeCapacity, executablePath, homeLength);
}
