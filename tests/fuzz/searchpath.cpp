// Fuzzes the search for the Windows folder in the search path: any value of
// "path", "PATH" or "Path" (no length bound), the names the environment
// set-up asks for, and the home-folder buffer of exactly its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "install/Install.h"
#include "install/SearchPathMatch.h"
#include "util/text.h"

// what exists on this imagined machine: entries of even length
static bool entryExists(const char *entry)
{
    return strlen(entry) % 2 == 0;
}

// the home-folder buffer, made once as its owner makes it once per run
static char *output;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    output = (char *)malloc(PathCapacity);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *name = data[0] & 1 ? "winnt" : "windows";
    char *searchPath = (char *)malloc(size);
    memcpy(searchPath, data + 1, size - 1);
    searchPath[size - 1] = '\0';
    textCopy(output, PathCapacity, "untouched");

    Flag found = findDirInSearchPath(searchPath, name, (data[0] & 2) ? entryExists : NULL, output, PathCapacity);
    size_t length = strlen(output);
    if (length >= PathCapacity)
        __builtin_trap();
    if (found) {
        // the entry in lower case, ending in the name, unless cut to fit
        for (const char *c = output; *c; c++)
            if (*c >= 'A' && *c <= 'Z')
                __builtin_trap();
        if (length < PathCapacity - 1 && !pathEntryMatches(output, name))
            __builtin_trap();
        if (strchr(output, ';'))
            __builtin_trap();
    } else if (strcmp(output, "untouched") != 0) {
        __builtin_trap();
    }
    free(searchPath);
    return 0;
}
