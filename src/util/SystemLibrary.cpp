#include "util/platform.h"

#include "util/SystemLibrary.h"

#include "util/fileutil.h"

HMODULE loadSystemLibrary(const char *name)
{
    if (!name || !name[0] || strchr(name, '\\') || strchr(name, '/'))
        return NULL;
    char folder[MAX_PATH + 1];
    UINT length = GetSystemDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder)
        return NULL;
    char *path = textAllocFormat("%s%s%s", folder, DIR_END, name);
    if (!path)
        return NULL;
    HMODULE module = LoadLibraryA(path);
    free(path);
    return module;
}
