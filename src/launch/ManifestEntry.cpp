#include "util/text.h"

#include "launch/CleanUpPaths.h"
#include "launch/ManifestEntry.h"

static const char ManifestNamePrefix[] = "Name: ";

ManifestEntryKind manifestEntry(const char *line, char *name, size_t capacity)
{
    if (name && capacity > 0)
        name[0] = '\0';
    if (!line || !name || capacity == 0 || !textStartsWith(line, ManifestNamePrefix))
        return ManifestNoEntry;
    const char *rest = line + strlen(ManifestNamePrefix);
    size_t length = strlen(rest);
    while (length > 0 && (rest[length - 1] == ' ' || rest[length - 1] == '\r' || rest[length - 1] == '\n'))
        length--;
    if (length == 0)
        return ManifestNoEntry;
    if (length > capacity - 1)
        return ManifestTooLong;
    textCopyN(name, capacity, rest, length);
    return isNameInsideFolder(name) ? ManifestFile : ManifestOutside;
}
