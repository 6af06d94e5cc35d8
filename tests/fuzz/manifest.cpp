// Fuzzes the reading of the package manifest as the clean-up does it: whole
// lines of up to 999 characters, the "Name: " entries and the rule that keeps
// a deletion inside the unpack folder.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/PathText.h"
#include "launch/LineReader.h"
#include "launch/ManifestEntry.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen((void *)data, size, "r");
    if (!file)
        return 0;
    char line[ManifestLineCapacity];
    char name[ManifestLineCapacity];
    LineResult read;
    while ((read = readWholeLine(file, line, sizeof line)) != LineEndOfFile) {
        if (strlen(line) >= sizeof line)
            __builtin_trap();
        if (read == LineTooLong && line[0])
            __builtin_trap();
        ManifestEntryKind kind = manifestEntry(line, name, sizeof name);
        if (kind == ManifestFile) {
            // a name to delete never leaves the folder (leading blanks hide nothing)
            const char *start = name;
            while (*start == ' ')
                start++;
            if (!isNameInsideFolder(name) || !*start || start[0] == '\\' || start[0] == '/' || start[1] == ':' ||
                strncmp(start, "../", 3) == 0 || strncmp(start, "..\\", 3) == 0 || strcmp(start, "..") == 0)
                __builtin_trap();
        } else if (kind != ManifestNoEntry && kind != ManifestOutside && kind != ManifestTooLong) {
            __builtin_trap();
        }
    }
    fclose(file);
    return 0;
}
