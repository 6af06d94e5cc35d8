// The JVM a launcher chose, remembered per user: the Java launcher's full
// path (UTF-8), its size and last-write time when it was chosen, and the
// settings' rule line (AppSettings.h) it was chosen under. A later start
// takes it again, without a test run, while the file is still there with
// that size and time and the rule line is the same. The record file is
// "<name>-<8 hex digits>.jvm": the application's name (letters, digits,
// "-", "_" and "." kept, anything else "_") and a hash of the launcher's
// own full path, so two installs of one application keep two choices.
//
//   jvm=C:\Program Files\Java\jdk-17\bin\javaw.exe
//   size=54272
//   time=133497417600000000
//   rule=required=;min=17;...
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_APPLAUNCHER_REMEMBEREDJVM_H
#define TAVRIX_APPLAUNCHER_REMEMBEREDJVM_H

#include "util/text.h"

enum { RememberedPathCapacity = 5001, RememberedRuleCapacity = 1024, RecordNameCapacity = 96 };

struct RememberedJvm {
    char path[RememberedPathCapacity];
    unsigned long long size;
    unsigned long long writeTime; // the file time, 100 ns units
    char rule[RememberedRuleCapacity];
};

// The record's text (a malloc'd text; null when memory runs out).
char *rememberedJvmText(const RememberedJvm *jvm);

// The record read back from its text; false when a line is missing or
// malformed (the record is then searched again).
Flag readRememberedJvm(const char *text, RememberedJvm *jvm);

// Whether the remembered JVM still fits: the same rule line and the file
// found with the same size and time.
Flag rememberedJvmFits(const RememberedJvm *jvm, const char *rule, Flag fileFound, unsigned long long size,
                       unsigned long long writeTime);

// The record file's name for an application name and the launcher's full
// path (UTF-8; the hash ignores ASCII letter case, as the file system does).
void rememberedRecordName(const char *appName, const char *launcherPath, char *name, size_t capacity);

#endif
