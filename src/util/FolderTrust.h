// Reads who can change a folder and judges it by FolderTrustRule.h: the
// owner and DACL of a security descriptor, the installing account taken
// from the process token. The folder itself is opened without following a
// reparse point, so a junction or link is never judged in its target's
// place.
#ifndef TAVRIX_UTIL_FOLDERTRUST_H
#define TAVRIX_UTIL_FOLDERTRUST_H

#include "util/platform.h"

#include "util/FolderTrustRule.h"

// The summary of a descriptor's owner and DACL; account is the SID that
// counts as the installing account (null: none does).
void summariseFolderSecurity(PSECURITY_DESCRIPTOR descriptor, PSID account, FolderSecuritySummary *summary);

// The verdict over a descriptor, for the given installing account.
FolderTrustVerdict folderTrustOfDescriptor(PSECURITY_DESCRIPTOR descriptor, PSID account);

// The verdict over the folder at path, for the account this process runs as.
FolderTrustVerdict folderTrustOfPath(const char *path);

// The Users-readable form of the protected folder descriptor, for folders
// that hold programs every user runs (an installed JVM).
extern const char ProtectedSharedFolderSddl[];

#endif
