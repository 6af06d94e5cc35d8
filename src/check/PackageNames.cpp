#include "util/text.h"

#include "check/PackageFiles.h"
#include "util/PathText.h"

bool isPackageRelativeName(const char *name)
{
    return name && isNameInsideFolder(name) && !strchr(name, ':');
}

PackageEntry readWholeFile(FILE *file, char **bytes, size_t *length)
{
    *bytes = NULL;
    *length = 0;
    if (!file)
        return PackageUnreadable;
    size_t capacity = 4096, used = 0;
    char *buffer = (char *)malloc(capacity);
    size_t count;
    while (buffer && (count = fread(buffer + used, 1, capacity - used, file)) > 0) {
        used += count;
        if (used == capacity) {
            char *grown = capacity >= PackageFileLimit ? NULL : (char *)realloc(buffer, capacity * 2);
            if (!grown) {
                free(buffer);
                buffer = NULL;
                break;
            }
            buffer = grown;
            capacity *= 2;
        }
    }
    bool failed = !buffer || ferror(file);
    fclose(file);
    if (failed) {
        free(buffer);
        return PackageUnreadable;
    }
    *bytes = buffer;
    *length = used;
    return PackageFile;
}
