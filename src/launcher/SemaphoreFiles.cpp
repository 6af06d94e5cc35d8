#include "util/platform.h"

#include "launcher/SemaphoreFiles.h"

#include "util/fileutil.h"

Flag buildSemaphorePath(char *output, size_t capacity, const char *folder, const char *name)
{
    if (!output || capacity == 0)
        return 0;
    output[0] = '\0';
    size_t wanted = strlen(folder) + strlen(DIR_END) + strlen(name);
    if (wanted >= capacity)
        return 0;
    textFormat(output, capacity, "%s%s%s", folder, DIR_END, name);
    return 1;
}

Flag writeSemaphoreFile(const char *path)
{
    if (!path || !path[0])
        return 0;
    FILE *file = fopen(path, "wt");
    if (!file)
        return 0;
    Flag written = fputs("ok\n", file) >= 0;
    if (fclose(file) != 0)
        written = 0;
    return written;
}

Flag semaphoreExists(const char *path)
{
    return path && path[0] && _access(path, 0) == 0;
}
