// The path rules of the clean-up: which names read from files of the package
// or of the wizard may be deleted. Free of <windows.h>; the caller resolves
// full paths with the platform before it asks.
#ifndef TAVRIX_UTIL_PATHTEXT_H
#define TAVRIX_UTIL_PATHTEXT_H

#include "util/text.h"

// True when a file name stays inside the current folder: not empty, not
// absolute ("\x", "/x"), not drive-qualified ("C:x", "C:\x"), not a UNC or
// device path ("\\server\share", "\\?\C:\x"), and never above its starting
// folder on the way ("..\x", "a\..\..\x"). Either separator counts; a part
// made of dots and blanks with two dots or more counts as "..".
bool isNameInsideFolder(const char *name);

// True when the path names the root of a drive or share: "", "\", "C:",
// "C:\", "\\server", "\\server\share", "\\?\C:\", "\\?\UNC\server\share",
// with either separator and any number of trailing separators.
bool isRootPath(const char *path);

// True when both texts name the same folder by the same full path: letter
// case, the separator kind and trailing separators play no part.
bool isSamePathText(const char *a, const char *b);

// True when ancestor is path itself or a folder above it (same rules as
// isSamePathText; the match ends at a separator).
bool isPathOrAncestor(const char *ancestor, const char *path);

// Why a temporary JVM folder named by "native.properties" may or may not be
// removed. The folder and the other two are full paths; an empty Windows or
// unpack folder is not compared.
enum TempJvmDirVerdict {
    TempJvmDirRemovable,
    TempJvmDirEmpty,          // nothing named
    TempJvmDirRoot,           // a drive or share root
    TempJvmDirWindowsFolder,  // the Windows folder
    TempJvmDirUnpackFolder,   // the unpack folder or a folder above it: its logs are still to be copied
    TempJvmDirOutside,        // not inside the unpack folder (by identity): not this run's JVM
    TempJvmDirLinked,         // a link (junction, mount point, symbolic link) on the way into it
    TempJvmDirProtected,      // a folder the clean-up program never deletes
    TempJvmDirUnresolved      // no full path for it
};
TempJvmDirVerdict judgeTempJvmDir(const char *folder, const char *windowsFolder, const char *unpackFolder);
// The verdict as a short text for the trace.
const char *tempJvmDirVerdictText(TempJvmDirVerdict verdict);

#endif
