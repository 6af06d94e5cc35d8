// A new folder that only SYSTEM and the Administrators may change, made in
// one step (CreateDirectory with the descriptor of ProtectedFolderSddl.h),
// so that there is no moment in which another user could put a folder, a
// junction or a file there first.
#ifndef TAVRIX_UTIL_PROTECTEDFOLDER_H
#define TAVRIX_UTIL_PROTECTEDFOLDER_H

#include "util/platform.h"

enum ProtectedFolderResult {
    ProtectedFolderCreated,
    ProtectedFolderTaken,  // the name exists (a folder, a file, a junction or link): try another
    ProtectedFolderFailed, // the folder above is missing, or no descriptor: no other name helps
};

// Creates path as a new protected folder; never uses one that exists. On
// success *pin holds the folder open, not through a reparse point and
// without sharing its deletion, so that no one can rename it away and put
// another folder under its name while the caller works in it; the caller
// closes it. A name that turns out to lead elsewhere once made counts as
// taken. A folder made that this process then cannot open is removed
// again: ProtectedFolderFailed when access was refused (the descriptor
// leaves this account out: no other name helps). With removeWhenClosed the pin can be inherited by a child and
// removes the folder, if it is empty by then, when its last copy closes.
ProtectedFolderResult createProtectedFolder(const char *path, Flag removeWhenClosed, HANDLE *pin);
// The same with another descriptor (SDDL), such as the Users-readable one
// of ProtectedFolderSddl.h.
ProtectedFolderResult createProtectedFolderWith(const char *path, const char *sddl, Flag removeWhenClosed,
                                                HANDLE *pin);

#endif
