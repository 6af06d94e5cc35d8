// Fuzzes the version rule: the three bounds as the control file leaves them
// (buffers of 201 bytes) and a found version of any length, from the test
// class's results line or a registry entry. The rule is checked against its
// plain statement.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "control/ControlParameters.h"
#include "jvm/find/VersionRule.h"
#include "util/text.h"

// -1, 0 or 1: the first strlen(bound) characters of found against bound,
// ignoring case, a text that ends first being the smaller.
static int againstBound(const char *found, const char *bound)
{
    for (size_t i = 0; bound[i]; i++) {
        int a = tolower((unsigned char)found[i]), b = tolower((unsigned char)bound[i]);
        if (a != b)
            return a < b ? -1 : 1;
        if (!a)
            break;
    }
    return 0;
}

static bool expected(const char *required, const char *minimum, const char *maximum, const char *found)
{
    if (required[0])
        return againstBound(found, required) == 0;
    if (minimum[0] && againstBound(found, minimum) < 0)
        return false;
    if (maximum[0])
        return againstBound(found, maximum) <= 0;
    return true;
}

static char *bounds[3];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < 3; i++)
        bounds[i] = (char *)malloc(ControlCapacities[ControlRequiredVersion]);
    return 0;
}

// Input: the three bounds and the found version, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *rest = (const char *)data, *end = rest + size;
    for (int i = 0; i < 3; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        textCopyN(bounds[i], ControlCapacities[ControlRequiredVersion], rest, (size_t)(stop - rest));
        rest = stop < end ? stop + 1 : end;
    }
    size_t length = (size_t)(end - rest);
    char *found = (char *)malloc(length + 1);
    textCopyN(found, length + 1, rest, length);

    Flag accepted = versionMeetsRule(bounds[0], bounds[1], bounds[2], found);
    if ((accepted != 0) != expected(bounds[0], bounds[1], bounds[2], found))
        __builtin_trap();
    free(found);
    return 0;
}
