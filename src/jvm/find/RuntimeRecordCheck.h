// The record of a JVM home that this toolkit installed (RuntimeRecord.h),
// read and held against the home as it is now: a home whose record does not
// match is never kept, test-run or registered. It is removed when the record
// shows that this toolkit made it, in this very folder (its identity on the
// volume); otherwise it is passed over with a trace. A home without the
// record (every JVM this toolkit did not unpack, and the ones it unpacked
// before it wrote records) is judged as it always was.
#ifndef TAVRIX_JVM_FIND_RUNTIMERECORDCHECK_H
#define TAVRIX_JVM_FIND_RUNTIMERECORDCHECK_H

#include "util/platform.h"

#include "jvm/find/RuntimeRecord.h"
#include "report/Trace.h"

// True when the home may be used: it has no record, or its record matches.
Flag runtimeRecordAllowsUse(Trace *trace, const char *home);

// Whether the folder holds a record file: RuntimeRecordFilename at its top.
// *record is read from it; false in *readable when it cannot be read.
Flag readRuntimeRecord(const char *folder, RuntimeRecord *record, Flag *readable);

// Writes the record into the folder as a new file (an existing record file
// is replaced only when replace is set). False when it cannot be written whole.
Flag writeRuntimeRecord(const char *folder, const RuntimeRecord *record, Flag replace);

// The folder's identity on its volume as the record holds it; false (and
// "") when the folder cannot be opened or its file system gives none.
Flag folderIdentityText(const char *folder, char *identity, size_t capacity);

// The files and bytes below the folder, its top-level record file not
// counted. False when the folder cannot be read.
Flag runtimeFolderCounts(const char *folder, unsigned long long *files, unsigned long long *bytes);

#endif
