#include "util/text.h"

#include "launch/NativeRecord.h"
#include "package/PackageFileNames.h"

void clearNativeRecord(NativeRecord *record)
{
    record->jvmHomeDir[0] = '\0';
    record->installedInTemp[0] = '\0';
    record->tempJvmDir[0] = '\0';
    record->configureRegistry = 1;
}

void normaliseRecordLine(char *line)
{
    // Writing never overtakes reading, because each character is kept, replaced or dropped:
    // "C\:/jvm" becomes "C:\jvm".
    char *to = line;
    for (const char *from = line; *from; from++) {
        if (*from == '\\')
            continue;
        *to++ = *from == '/' ? '\\' : *from;
    }
    *to = '\0';
}

// The value after the key and one separator character; empty when the line
// holds no more than that.
static const char *valueAfter(const char *line, const char *key)
{
    size_t length = strlen(key);
    // Skips the separator without checking which it is, but never steps past the terminator when
    // the line ends with the key.
    return line[length] ? line + length + 1 : line + length;
}

NativeRecordKey readNativeRecordLine(NativeRecord *record, char *line)
{
    if (!record || !line)
        return NativeRecordNoKey;
    normaliseRecordLine(line);
    if (textStartsWith(line, NativeJvmHomeDirKey)) {
        textCopy(record->jvmHomeDir, sizeof record->jvmHomeDir, valueAfter(line, NativeJvmHomeDirKey));
        return NativeRecordJvmHomeDir;
    }
    if (textStartsWith(line, NativeJvmInstalledInTempKey)) {
        textCopy(record->installedInTemp, sizeof record->installedInTemp,
                 valueAfter(line, NativeJvmInstalledInTempKey));
        return NativeRecordInstalledInTemp;
    }
    if (textStartsWith(line, NativeTempJvmDirKey)) {
        textCopy(record->tempJvmDir, sizeof record->tempJvmDir, valueAfter(line, NativeTempJvmDirKey));
        return NativeRecordTempJvmDir;
    }
    if (textStartsWith(line, ConfigureRegistryKey)) {
        const char *value = valueAfter(line, ConfigureRegistryKey);
        // Anything but "true" or "yes", an empty value included, clears the flag that was set by
        // default.
        record->configureRegistry = textCompareNoCase(value, "true") == 0 || textCompareNoCase(value, "yes") == 0;
        return NativeRecordConfigureRegistry;
    }
    return NativeRecordNoKey;
}

bool isInstalledInTemp(const NativeRecord *record)
{
    return textCompareNoCase(record->installedInTemp, "true") == 0;
}

const char *tempJvmFolder(const NativeRecord *record)
{
    return record->tempJvmDir[0] ? record->tempJvmDir : record->jvmHomeDir;
}
