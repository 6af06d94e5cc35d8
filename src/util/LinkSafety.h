// When an elevated run may write to a file in a folder that others can
// change (the start folder, the temporary folder, a share): the rule on what
// the opened handle says about itself, free of <windows.h>. The platform
// side (util/SafeWrite) opens without following a link, reads these facts
// off the handle and asks here before it writes a byte.
#ifndef TAVRIX_UTIL_LINKSAFETY_H
#define TAVRIX_UTIL_LINKSAFETY_H

#include "util/text.h"

// What the handle of an opened file says.
struct OpenedFileFacts {
    unsigned long linkCount; // names of the file (hard links)
    bool reparsePoint;       // a symbolic link, a junction, a mount point or another reparse point
    bool directory;
    // The path the system reached ("\\?\C:\dir\file", "\\?\UNC\srv\share\f"
    // or plain), in UTF-8; null when the system cannot tell (before Vista).
    const char *finalPath;
    // The full path meant: the folder's full long form, a back slash and the
    // name, in UTF-8.
    const char *meantPath;
};

// Why an opened file is not written to; LinkSafe when it may be.
enum LinkVerdict {
    LinkSafe = 0,
    LinkSeveralNames,   // a hard link: the same file has another name elsewhere
    LinkReparsePoint,   // the name is itself a link
    LinkNotAFile,       // a folder
    LinkElsewhere,      // the system reached another path: a link on the way
    LinkNoPath          // nothing known to compare (no path meant)
};

// A plain file with one name, no reparse point, reached by the very path
// meant (where the system tells the path: letter case, the separator kind
// and the "\\?\" prefix play no part).
LinkVerdict judgeOpenedFile(const OpenedFileFacts *facts);

// The verdict as a short text for a trace.
const char *linkVerdictText(LinkVerdict verdict);

// The path without the system's "\\?\" prefix ("\\?\UNC\srv\x" becomes
// "\\srv\x"), pointing into path or into out; null when it does not fit out.
const char *withoutDevicePrefix(const char *path, char *out, size_t capacity);

// The name of a file of the program's own beside name, for the number-th
// try (1, 2, ...): "errors.log" -> "errors-1.log", "README" -> "README-1".
// False when it does not fit.
bool ownFileName(const char *name, unsigned number, char *out, size_t capacity);

enum { OwnFileNameTries = 20 };

#endif
