// The record a JVM folder that this toolkit installs carries in its home,
// "tavrix-runtime.txt": what the runtime's archive wrote there (its files and
// their bytes), a line saying that this toolkit made the folder, and the
// folder's identity on its volume when it was made. A folder still being
// unpacked carries the same file with the state "unpacking" and no counts:
// the marker by which a later run knows a half-made folder of this toolkit.
//
// The rule only: parsing, writing and judging the text against what a walk
// of the folder counted (RuntimeRecordCheck.h walks). Free of <windows.h>.
#ifndef TAVRIX_JVM_FIND_RUNTIMERECORD_H
#define TAVRIX_JVM_FIND_RUNTIMERECORD_H

#include "util/text.h"

extern const char RuntimeRecordFilename[]; // "tavrix-runtime.txt"

enum {
    RuntimeRecordTextCapacity = 512,    // the record file holds less
    RuntimeRecordIdentityCapacity = 40, // "vvvvvvvv-iiiiiiiiiiiiiiii"
};

struct RuntimeRecord {
    bool unpacking;          // the folder is (or was, when its run was killed) being unpacked
    bool madeHere;           // this toolkit made the folder ("made-by=tavrix installer")
    unsigned long long files; // the files the archive wrote (the record not counted)
    unsigned long long bytes; // their bytes
    char identity[RuntimeRecordIdentityCapacity]; // the folder's identity when made; "" for none
};

// The record's text (CR LF lines). False when it does not fit.
bool runtimeRecordText(const RuntimeRecord *record, char *text, size_t capacity);

// Reads a record's text. False for a text that is no record of this toolkit
// (its first line is not the record's), or whose state or counts cannot be
// read: such a file is judged RuntimeRecordDamaged.
bool parseRuntimeRecord(const char *text, RuntimeRecord *record);

enum RuntimeRecordVerdict {
    RuntimeRecordWhole,     // every file the archive wrote is there with its bytes (or more)
    RuntimeRecordCut,       // fewer files or bytes than the record: a cut runtime
    RuntimeRecordHalfMade,  // the folder of an unpack that never finished
    RuntimeRecordDamaged,   // a record file that cannot be read
};

// The folder's counts (its files and bytes below the home, the record
// itself not counted) against its record (null: the record file could not
// be read). A program may add files to a JVM home (logs, a class-data
// archive), so more than the record is still whole; what the archive wrote
// is never less once whole.
RuntimeRecordVerdict judgeRuntimeRecord(const RuntimeRecord *record, unsigned long long files,
                                        unsigned long long bytes);

// The verdict in a few words for the trace.
const char *runtimeRecordVerdictText(RuntimeRecordVerdict verdict);

// True when the record says this toolkit made the folder whose identity
// (now) is identity: only then may the toolkit remove it. A copy of the
// folder elsewhere, or a record someone wrote into another folder, is
// never removed.
bool runtimeRecordOwnsFolder(const RuntimeRecord *record, const char *identity);

#endif
