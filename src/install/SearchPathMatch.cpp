#include "util/text.h"

#include "install/SearchPathMatch.h"

bool pathEntryMatches(const char *entry, const char *name)
{
    if (!entry || !name || !*name)
        return false;
    const char *found = strstr(entry, name);
    return found && found[strlen(name)] == '\0';
}

Flag findDirInSearchPath(const char *searchPath, const char *name, PathEntryExists exists, char *output,
                         size_t capacity)
{
    if (!searchPath || !name)
        return 0;
    char *lowerName = textDuplicate(name);
    char *lowerPath = textDuplicate(searchPath);
    if (!lowerName || !lowerPath) {
        free(lowerName);
        free(lowerPath);
        return 0;
    }
    textLowerAscii(lowerName);
    textLowerAscii(lowerPath);

    Flag found = 0;
    char *entry = lowerPath;
    while (!found && entry) {
        char *separator = strchr(entry, ';');
        if (separator)
            *separator = '\0';
        if (*entry && pathEntryMatches(entry, lowerName) && (!exists || exists(entry))) {
            textCopy(output, capacity, entry);
            found = 1;
        }
        entry = separator ? separator + 1 : NULL;
    }
    free(lowerName);
    free(lowerPath);
    return found;
}
