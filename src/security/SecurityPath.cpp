#include "util/platform.h"

#include "security/SecurityPath.h"

static bool isReparsePoint(const char *level)
{
    DWORD attributes = GetFileAttributesA(level);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

Flag pathCrossesReparsePoint(const char *path)
{
    if (!path || !*path)
        return 0;
    char *level = textDuplicate(path);
    if (!level)
        return 1; // unknown is not safe
    Flag crosses = 0;
    for (char *c = level; *c && !crosses; c++) {
        if ((*c != '\\' && *c != '/') || c == level)
            continue;
        char kept = *c;
        *c = '\0';
        // "C:" alone names the current folder of the drive, not its root
        if (!(c == level + 2 && level[1] == ':'))
            crosses = isReparsePoint(level);
        *c = kept;
    }
    if (!crosses)
        crosses = isReparsePoint(level);
    free(level);
    return crosses;
}
