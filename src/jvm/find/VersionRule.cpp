#include "util/text.h"

#include "jvm/find/VersionRule.h"

// The runtime library's case-insensitive comparison of at most count
// characters: letters compare in lower case, every other byte by its code,
// and a text that ends first is the smaller.
static int compareNoCaseN(const char *first, const char *second, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        int a = tolower((unsigned char)first[i]);
        int b = tolower((unsigned char)second[i]);
        if (a != b || a == 0)
            return a - b;
    }
    return 0;
}

// Compares the first strlen(bound) characters of the found version with the
// bound.
static int compareWithBound(const char *found, const char *bound)
{
    return compareNoCaseN(found, bound, strlen(bound));
}

Flag versionMeetsRule(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                      const char *foundVersion)
{
    const char *found = foundVersion ? foundVersion : "";
    if (requiredVersion && requiredVersion[0])
        return compareWithBound(found, requiredVersion) == 0 ? 1 : 0;
    if (minVersion && minVersion[0] && compareWithBound(found, minVersion) < 0)
        return 0;
    if (maxVersion && maxVersion[0])
        return compareWithBound(found, maxVersion) <= 0 ? 1 : 0;
    return 1;
}

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void extractVersionText(char *line)
{
    if (!line)
        return;
    size_t length = strlen(line);
    size_t first = 0;
    while (first < length && !isDigit(line[first]))
        first++;
    if (first == length) {
        line[0] = '\0';
        return;
    }
    size_t last = length - 1;
    while (!isDigit(line[last]))
        last--;
    memmove(line, line + first, last - first + 1);
    line[last - first + 1] = '\0';
}
