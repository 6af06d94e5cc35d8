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
    return 0;
}
