// The rule by which the environment set-up recognises the Windows folder in
// the search path: an entry matches a name when the first occurrence of the
// name (ignoring case) ends the entry exactly, and the entry exists.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_INSTALL_SEARCHPATHMATCH_H
#define TAVRIX_INSTALL_SEARCHPATHMATCH_H

#include "util/text.h"

// Whether an entry of the search path exists as a file or folder.
typedef bool (*PathEntryExists)(const char *entry);

// True when entry (lower case) ends with name (lower case) and does not hold
// it earlier.
bool pathEntryMatches(const char *entry, const char *name);

// Splits searchPath at ";" (empty entries passed over) and copies the first
// matching entry that exists (by exists; null: every entry counts as
// existing), in lower case, into output (capacity bytes).
// A search path of any length is handled; a longer entry is cut to fit.
Flag findDirInSearchPath(const char *searchPath, const char *name, PathEntryExists exists, char *output,
                         size_t capacity);

#endif
