// Fuzzes the reading of the JVM location record as the clean-up does it,
// then the verdict on the folder it would remove.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/PathText.h"
#include "launch/TempJvmDirRule.h"
#include "launch/LineReader.h"
#include "launch/NativeRecord.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen((void *)data, size, "r");
    if (!file)
        return 0;
    NativeRecord record;
    clearNativeRecord(&record);
    char line[NativeRecordLineCapacity];
    LineResult read;
    while ((read = readWholeLine(file, line, sizeof line)) != LineEndOfFile) {
        if (read == LineRead)
            readNativeRecordLine(&record, line);
    }
    fclose(file);
    if (strlen(record.jvmHomeDir) >= sizeof record.jvmHomeDir || strlen(record.tempJvmDir) >= sizeof record.tempJvmDir ||
        strlen(record.installedInTemp) >= sizeof record.installedInTemp)
        __builtin_trap();
    const char *folder = tempJvmFolder(&record);
    TempJvmDirVerdict verdict = judgeTempJvmDir(folder, "C:\\windows", "C:\\Temp\\pkg");
    if (verdict == TempJvmDirRemovable &&
        (!folder[0] || isRootPath(folder) || isSamePathText(folder, "C:\\windows") ||
         isPathOrAncestor(folder, "C:\\Temp\\pkg")))
        __builtin_trap();
    (void)isInstalledInTemp(&record);
    return 0;
}
