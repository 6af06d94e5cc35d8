// Path rules on the text alone: whether a name stays inside its folder, whether
// a path is a root, whether two paths name the same folder or one is above the
// other. The clean-up of the installer and cleanup.exe ask them about names read
// from files of the package or of the wizard. Free of <windows.h>; the caller
// resolves full paths with the platform before it asks.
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

#endif
