// Everything the clean-up program checks before it deletes anything.
#ifndef TAVRIX_CLEANUP_CLEANUPCHECK_H
#define TAVRIX_CLEANUP_CLEANUPCHECK_H

#include "cleanup/CleanupFolderRules.h"
#include "cleanup/ProtectedFolders.h"
#include "util/FileIdentity.h"

// The folder argument must be a full path in plain form, not a drive or
// share root, none of the protected folders nor above one (by its text and,
// for the folders themselves, by identity, so a short name or another
// spelling does not pass), an existing folder that is no link, holding the
// files "qiv.control" and "installer.exe". On CleanupAllowed, *folder is its
// full long path (malloc'd; the caller frees it), otherwise null, and *key
// the identity of the folder checked (what its removal must find there).
CleanupRefusal checkCleanupFolder(const char *argument, const ProtectedFolderList *protectedFolders, char **folder,
                                  FileKey *key);

#endif
