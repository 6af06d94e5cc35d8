// Fuzzes the reading of a JVM's "java.security" for the line that begins with
// "identity.database=": lines read in pieces of 2000 bytes, the value cleaned
// (line end cut, slashes turned, back-slash runs collapsed) into the set-up's
// 5001-byte path buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "security/IdentityDatabase.h"
#include "security/SecurityTemplate.h"
#include "util/text.h"

static char *path;

static bool sameNoCase(const char *a, const char *b, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        int x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        int y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (x != y || !x)
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    path = (char *)malloc(SecurityPathCapacity);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *file = fmemopen((void *)data, size, "r");
    if (!file)
        __builtin_trap();
    IdentityDatabaseLine line = readIdentityDatabase(file, path, SecurityPathCapacity);
    fclose(file);

    size_t length = strlen(path);
    if (length >= IdentityLineCapacity || (line != IdentityDatabaseFound && length > 0))
        __builtin_trap();
    if (strchr(path, '/') || strstr(path, "\\\\") || strchr(path, '\n'))
        __builtin_trap();
    if (length > 0 && (path[length - 1] == ' ' || path[length - 1] == '\r'))
        __builtin_trap();
    // a value taken as inside a home begins with that home and a back slash,
    // and climbs out with no ".." element
    static const char home[] = "C:\\jre";
    if (identityDatabaseInsideHome(path, home)) {
        if (!sameNoCase(path, home, sizeof home - 1) || path[sizeof home - 1] != '\\' ||
            strstr(path, "\\..\\") || strstr(path, "\\.\\"))
            __builtin_trap();
        size_t last = strlen(path);
        if (last >= 3 && strcmp(path + last - 3, "\\..") == 0)
            __builtin_trap();
    }
    return 0;
}
