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

#endif
