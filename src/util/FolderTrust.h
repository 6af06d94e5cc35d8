// Reads who can change a folder (or a file) and judges it by
// FolderTrustRule.h: the owner and DACL of a security descriptor, the
// installing account and its default owner taken from the process token.
// The folder itself is opened without following a reparse point, so a
// junction or link is never judged in its target's place.
#ifndef TAVRIX_UTIL_FOLDERTRUST_H
#define TAVRIX_UTIL_FOLDERTRUST_H

#include "util/platform.h"

#include "util/FolderTrustRule.h"

// What the process token says about whose folders this process trusts:
// its user (the installing account) counts only as
// installingAccountIsTrusted (FolderTrustRule.h) says of its default
// owner, the owner the token gives whatever this process creates.
struct FolderTrustToken {
    PSID account;      // the token's user; null: none
    PSID defaultOwner; // the token's default owner; null: not known
};

// The summary of a descriptor's owner and DACL, for the token (null: only
// SYSTEM, the Administrators and TrustedInstaller are trusted).
void summariseFolderSecurity(PSECURITY_DESCRIPTOR descriptor, const FolderTrustToken *token,
                             FolderSecuritySummary *summary);

// The verdict over a descriptor, for the token.
FolderTrustVerdict folderTrustOfDescriptor(PSECURITY_DESCRIPTOR descriptor, const FolderTrustToken *token);

// The verdict over the folder at path, for this process's token.
FolderTrustVerdict folderTrustOfPath(const char *path);

// The verdict over the file at path (a program an elevated run would start),
// by the same rule: FileNotAFile for a folder or nothing of that name,
// FolderIsLink for a link.
FolderTrustVerdict fileTrustOfPath(const char *path);

// The Users-readable form of the protected folder descriptor, for folders
// that hold programs every user runs (an installed JVM).
extern const char ProtectedSharedFolderSddl[];

#endif
