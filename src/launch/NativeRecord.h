// The entries of the JVM location record "native.properties" that the
// clean-up reads: the JVM home, whether it lies in a temporary folder, the
// temporary folder the wizard may add, and the registry permission.
// Free of <windows.h>.
#ifndef TAVRIX_LAUNCH_NATIVERECORD_H
#define TAVRIX_LAUNCH_NATIVERECORD_H

#include "util/text.h"

enum {
    NativeRecordLineCapacity = 1000, // lines of up to 999 characters
    NativeRecordValueCapacity = 1001,
};

struct NativeRecord {
    char jvmHomeDir[NativeRecordValueCapacity];      // "nativeJvmHomeDir"
    char installedInTemp[NativeRecordValueCapacity]; // "nativeJvmInstalledInTemp"
    char tempJvmDir[NativeRecordValueCapacity];      // "nativeTempJvmDir"
    Flag configureRegistry;                          // "configureWinRegistry"; set when absent
};

enum NativeRecordKey {
    NativeRecordNoKey,
    NativeRecordJvmHomeDir,
    NativeRecordInstalledInTemp,
    NativeRecordTempJvmDir,
    NativeRecordConfigureRegistry
};

// Empty texts, configureRegistry set.
void clearNativeRecord(NativeRecord *record);

// The record stores paths with slashes (and a Java writer may escape with
// back slashes): every back slash is deleted and every slash becomes a back
// slash, in place.
void normaliseRecordLine(char *line);

// Takes one line (without its line feed): normalises it, and when it begins
// with one of the four keys (case-sensitive) stores the text after the key
// and one separator character, whatever it is. Later lines overwrite earlier
// ones. Returns the key that was stored.
NativeRecordKey readNativeRecordLine(NativeRecord *record, char *line);

// True when the installed-in-temporary-folder text is "true" (any case).
bool isInstalledInTemp(const NativeRecord *record);

// The folder to remove: the temporary JVM folder, or the JVM home when the
// record names none.
const char *tempJvmFolder(const NativeRecord *record);

#endif
