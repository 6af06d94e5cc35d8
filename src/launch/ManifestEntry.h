// The "Name: " entries of the package manifest "META-INF\MANIFEST.MF": each
// names an unpacked file that the clean-up deletes. Free of <windows.h>.
#ifndef TAVRIX_LAUNCH_MANIFESTENTRY_H
#define TAVRIX_LAUNCH_MANIFESTENTRY_H

#include "util/text.h"

enum {
    ManifestLineCapacity = 1000, // lines of up to 999 characters
};

enum ManifestEntryKind {
    ManifestNoEntry,   // not a "Name: " line, or a name that is empty
    ManifestFile,      // a name inside the unpack folder: delete it
    ManifestOutside,   // absolute, drive-qualified, UNC or climbing out: never delete
    ManifestTooLong    // the name does not fit: a cut name is another name, never delete
};

// Looks at one manifest line (without its line feed). A line that begins
// with "Name: " (case-sensitive) names a file: the rest of the line without
// trailing blanks, CRs and LFs goes into name (capacity bytes). Only the
// "Name: " line itself counts: a name folded onto the next line is not joined.
ManifestEntryKind manifestEntry(const char *line, char *name, size_t capacity);

// The main section's attribute (before the first empty line) that tavrix-pack
// writes when it packs a runtime: the bytes its archive writes when it runs,
// which the status window's bar follows while the runtime is installed.
extern const char ManifestRuntimeBytesAttribute[]; // "Tavrix-Runtime-Bytes"

// The bytes of a line "Tavrix-Runtime-Bytes: N" (N: 1 to 19 digits, then
// only blanks, CRs and LFs); false, with 0, for any other line.
bool manifestRuntimeBytes(const char *line, unsigned long long *bytes);

// The runtime's file count beside its bytes, also written by tavrix-pack:
// with both, the installer checks the unpacked runtime whole before it
// takes it into place.
extern const char ManifestRuntimeFilesAttribute[]; // "Tavrix-Runtime-Files"

// The count of a line "Tavrix-Runtime-Files: N", as manifestRuntimeBytes.
bool manifestRuntimeFiles(const char *line, unsigned long long *files);

#endif
