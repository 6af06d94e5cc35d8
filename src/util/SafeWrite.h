// Writes of an elevated run into folders that others can change (the folder
// the user started from, the temporary folder, a share). A standard user can
// put a hard link, a symbolic link or a junction there under the name the
// program is about to write; an elevated program that opens the name writes
// into whatever it leads to. So an elevated run opens what is there without
// following a link, asks util/LinkSafety about the handle (one name, no
// reparse point, the path reached is the path meant) and writes only then;
// otherwise it creates a file of its own beside it with CREATE_NEW (which
// never follows a link) and checks that one the same way. A run with a
// standard user's rights opens the name as it always has.
#ifndef TAVRIX_UTIL_SAFEWRITE_H
#define TAVRIX_UTIL_SAFEWRITE_H

#include <cstdio>

#include "util/LinkSafety.h"

enum { SafeWritePathCapacity = 1024 };

// Where a write went.
struct SafeTarget {
    char path[SafeWritePathCapacity]; // the file written: folder\name or folder\<own name>
    const char *name;                 // its name, inside path
    LinkVerdict refused;              // why folder\name was passed over; LinkSafe when it was used
    Flag ownFile;                     // a new file of the program's own
};

// Names folder\name as the target of a write (path and name), before any
// decision about it.
void setTargetPath(SafeTarget *target, const char *folder, const char *name);

// Opens folder\name for appending, created when absent ("at" or "ab" as
// text says). Null when nothing could be opened safely; target says what
// was used or why not.
FILE *openAppendSafely(const char *folder, const char *name, Flag text, SafeTarget *target);

// Appends the file source to folder\name in the same way. False when nothing
// was written (a missing source, the destination being the source itself,
// no safe file).
Flag appendFileSafely(const char *source, const char *folder, const char *name, SafeTarget *target);

// Whether folder takes new files, without touching any name that is there:
// a new file of a fresh name ("__qivtest.zos", else "__qivtest-1.zos", ...)
// is created with CREATE_NEW, written and deleted by its handle.
Flag folderTakesNewFiles(const char *folder, const char *probeName);

// The rule's verdict on an open handle (a HANDLE) of folder\name, from the
// handle alone: for a check that opens a name to read what it is.
LinkVerdict judgeOpenedHandle(void *handle, const char *folder, const char *name);

#endif
