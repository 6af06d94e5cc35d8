#include "util/text.h"

#include "util/PathText.h"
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
    // The name stays in the buffer even when it is judged outside, so callers must go by the
    // returned kind.
    return isNameInsideFolder(name) ? ManifestFile : ManifestOutside;
}

const char ManifestRuntimeBytesAttribute[] = "Tavrix-Runtime-Bytes";

bool manifestRuntimeBytes(const char *line, unsigned long long *bytes)
{
    if (bytes)
        *bytes = 0;
    if (!line || !bytes || !textStartsWith(line, ManifestRuntimeBytesAttribute))
        return false;
    const char *at = line + strlen(ManifestRuntimeBytesAttribute);
    if (at[0] != ':' || at[1] != ' ')
        return false;
    at += 2;
    unsigned long long value = 0;
    int digits = 0;
    for (; *at >= '0' && *at <= '9'; at++, digits++) {
        // Nineteen nines still fit in 64 bits, so the sum cannot overflow; leading zeros count as
        // digits too.
        if (digits == 19)
            return false; // more than any payload, and more than the value holds
        value = value * 10 + (unsigned)(*at - '0');
    }
    if (digits == 0)
        return false;
    // Other trailing text rejects the whole line: "12 kB" yields false and 0.
    for (; *at; at++)
        if (*at != ' ' && *at != '\r' && *at != '\n')
            return false;
    *bytes = value;
    return true;
}
