// Removing a link to a folder (a junction, a mount point, a symbolic link)
// itself, never what it leads to.
#ifndef TAVRIX_UTIL_LINKREMOVAL_H
#define TAVRIX_UTIL_LINKREMOVAL_H

#include "util/text.h"

// Opens path without following it and deletes it by that handle, only when
// the handle shows a reparse point (the link itself was opened). False with
// *error (may be null) set otherwise: ERROR_NOT_A_REPARSE_POINT when the
// system opened what the link leads to (Wine 8.0 does so with a Unix
// symbolic link, and would remove an empty folder it leads to by name).
Flag removeLinkItself(const char *path, unsigned long *error);

#endif
