// Fuzzes the reading of "startdir.txt", which names the folder the user
// started the install from: its first line whole or not at all (at most
// 4999 characters), its line end trimmed, then the comparison with the
// unpack folder that decides whether the logs are copied there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/PathText.h"
#include "launch/LineReader.h"
#include "util/text.h"

enum { StartDirCapacity = 5000 };

static char *startDir;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startDir = (char *)malloc(StartDirCapacity);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *file = fmemopen((void *)data, size, "r");
    if (!file)
        __builtin_trap();
    startDir[0] = '\0';
    LineResult read = readWholeLine(file, startDir, StartDirCapacity);
    fclose(file);
    textTrimLineEnd(startDir);

    size_t length = strlen(startDir);
    if (length >= StartDirCapacity || (read != LineRead && length > 0) || strchr(startDir, '\n'))
        __builtin_trap();
    if (length > 0 && (startDir[length - 1] == ' ' || startDir[length - 1] == '\r'))
        __builtin_trap();
    // the same text is the same folder, whatever its spelling
    if (!isSamePathText(startDir, startDir))
        __builtin_trap();
    bool same = isSamePathText(startDir, "C:\\Temp\\pkg");
    if (same != isSamePathText("C:\\Temp\\pkg", startDir))
        __builtin_trap();
    (void)isRootPath(startDir);
    return 0;
}
