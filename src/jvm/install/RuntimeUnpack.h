// A packaged runtime that tavrix-pack made is whole or absent: its archive
// writes into a fresh folder beside the final one ("<name>.tavrix-<pid>-<n>",
// made here in one step, protected in an elevated run, held open without
// sharing its deletion while the archive runs), which carries the record
// file in the state "unpacking" from the start (RuntimeRecord.h). Once the
// archive has ended, the runtime's files and bytes are held against what the
// package recorded ("Tavrix-Runtime-Files" and "Tavrix-Runtime-Bytes"); only a
// whole runtime gets its record and is renamed into place in one step (same
// volume, never over anything). The final folder therefore never holds a cut
// runtime. Fresh folders that killed runs left beside the final one (marked,
// made here by identity, held by no process) are removed first.
#ifndef TAVRIX_JVM_INSTALL_RUNTIMEUNPACK_H
#define TAVRIX_JVM_INSTALL_RUNTIMEUNPACK_H

#include "util/platform.h"

#include "report/Trace.h"

// What the package recorded of its runtime; 0 and 0 when it recorded
// nothing (a self-extractor of other origin: it is run as it always was,
// in the final folder, since such a program may write its folder's name
// into its files or the registry).
struct RuntimeExpectation {
    unsigned long long files;
    unsigned long long bytes;
};

// The main section of the package manifest (a path).
RuntimeExpectation manifestRecordedRuntime(const char *manifestPath);

enum { RuntimeUnpackPathCapacity = 5001 };

struct RuntimeUnpack {
    char fresh[RuntimeUnpackPathCapacity]; // the folder the archive writes into
    HANDLE pin;                            // holds it while the archive runs
};

// Whether the runtime can take target's place whole: target is absent or an
// empty folder, and no drive or share root. A folder that holds anything
// else (a predefinedJvmInstallDir with the application's own files) keeps
// the archive running in it, as it always did.
Flag runtimeMayUnpackBeside(const char *target);

// Removes the leftovers of killed runs beside target, then makes the fresh
// folder with its marker. False (traced) when none can be made.
Flag beginRuntimeUnpack(Trace *trace, const char *target, RuntimeUnpack *unpack);

// After the archive: checks the runtime (the fresh folder with jvmHomeDir
// applied) whole, writes its record and renames the fresh folder to target
// (which may exist only as an empty folder). False, with the fresh folder
// removed and target as it was, on any failure.
Flag finishRuntimeUnpack(Trace *trace, RuntimeUnpack *unpack, const char *target, const char *jvmHomeDir,
                         const RuntimeExpectation *expected);

// Removes the fresh folder of an unpack that is not taken into place.
void abandonRuntimeUnpack(Trace *trace, RuntimeUnpack *unpack);

// A candidate JVM folder with its record held against it
// (RuntimeRecordCheck.h): the folder itself and, with jvmHomeDir, the home
// below it. False when a record does not match: the folder is then not
// kept or tested, and is gone when this toolkit made it.
Flag jvmFolderRecordAllows(Trace *trace, const char *folder, const char *jvmHomeDir);

#endif
