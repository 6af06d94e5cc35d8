// The program works in its unpack folder by that folder's 8-bit name. Where
// the long name does not survive the ANSI code page, the folder's short
// (8.3) form becomes the current folder before any path is built from it, so
// every path the program builds, logs and hands to a child names a real
// folder.
#ifndef TAVRIX_LAUNCHER_USABLEFOLDER_H
#define TAVRIX_LAUNCHER_USABLEFOLDER_H

#include "util/ansipath.h"

// True when the current folder has (now) an 8-bit name that names it. False
// when it has none (no short form on that volume): the reason is then
// written to "errors.log" in the folder and, unless windowsHidden, shown in
// the error box.
Flag enterUsableFolder(Flag windowsHidden);
// The same with another source of short forms (GetShortPathNameW above).
Flag enterUsableFolderWith(Flag windowsHidden, ShortPathCall shortPath);

#endif
