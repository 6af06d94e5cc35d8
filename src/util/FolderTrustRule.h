// Whether a folder that an elevated run did not make itself may still hold
// the programs it runs (and whether such a program file may be run): only
// when nobody but SYSTEM, the Administrators, TrustedInstaller or the
// installing account can change it, the installing account only when it is
// the default owner of what this process creates. The rule judges
// a summary of the folder's owner and DACL (FolderTrust.h reads one from a
// security descriptor); it also names the folder roots that are never
// judged. Platform-free.
#ifndef TAVRIX_UTIL_FOLDERTRUSTRULE_H
#define TAVRIX_UTIL_FOLDERTRUSTRULE_H

#include "util/text.h"

// Who an account of the owner or of an access entry is, for this rule.
enum TrustPrincipal {
    PrincipalTrusted, // SYSTEM, Administrators, TrustedInstaller; the installing account as
                      // installingAccountIsTrusted says
    PrincipalCreator, // CREATOR OWNER, CREATOR GROUP, OWNER RIGHTS: whoever made a child, or the owner
    PrincipalOther,   // anyone else: Everyone, Users, Authenticated Users, Interactive, a user, a group
};

// Who the process token names as the default owner of what the process
// creates, seen from the installing account (the token's user).
enum TokenDefaultOwner {
    DefaultOwnerIsAccount,   // the account itself: a standard user, an account whose token says so
    DefaultOwnerTrustedByItself, // SYSTEM, the Administrators, TrustedInstaller: an administrator
                                 // elevated through UAC (or any administrator on Windows XP)
    DefaultOwnerOtherGroup,  // a group of the account (Wine names the user's primary group, yet
                             // gives every file it creates the user as owner)
    DefaultOwnerUnknown,     // the token could not be read
};

// Whether a folder owned by the installing account, or an entry of that
// account, counts as trusted: only when nothing this process creates is
// owned by another account that is trusted by itself. An administrator
// elevated through UAC creates files owned by the Administrators, so a
// folder owned by that user's account was made by the same user's
// unelevated programs and is not trusted.
bool installingAccountIsTrusted(TokenDefaultOwner defaultOwner);

enum { FolderTrustMaxEntries = 64 };

struct FolderAccessEntry {
    bool denies;        // a deny entry: it only ever takes rights away
    bool inheritOnly;   // for the files and folders made inside, not the folder itself
    unsigned long mask; // the access mask as stored
    TrustPrincipal who;
};

struct FolderSecuritySummary {
    TrustPrincipal owner;
    bool hasDacl;   // false: no DACL at all, which lets everyone do everything
    bool truncated; // more entries than the summary holds
    size_t count;
    FolderAccessEntry entries[FolderTrustMaxEntries];
};

enum FolderTrustVerdict {
    FolderTrusted,
    FolderOwnerUntrusted, // an owner may always rewrite the DACL
    FolderWithoutDacl,
    FolderOthersMayChange, // an allow entry gives someone else a right to change it or what it will hold
    FolderTooManyEntries,
    FolderUnreadable,  // the descriptor could not be read
    FolderIsLink,      // a junction, mount point or symbolic link
    FolderNotAFolder,  // a file, or nothing, of that name
    FileNotAFile,      // a folder, or nothing, where a program file was looked for
};

// The access bits that change a folder or what it holds: write or append
// data (add a file or a folder), extended attributes, attributes, delete a
// child, delete, rewrite the DACL, take ownership, and the generic write and
// all rights.
extern const unsigned long FolderChangeRights;

// The verdict over a summary; entries of creator principals are passed
// over (only who may create a child there decides, and that is judged).
FolderTrustVerdict judgeFolderTrust(const FolderSecuritySummary *summary);

// A short English reason for the trace ("others may change it").
const char *folderTrustText(FolderTrustVerdict verdict);

// A drive ("C:", "C:\") or share root ("\\server\share", with or without a
// last back slash): where a new folder always starts, never judged.
Flag isFolderRoot(const char *path);

// The folder above path (its text before the last back slash, a trailing
// one not counted) into out; "" when path has no back slash. False, with
// out empty, when it does not fit.
Flag parentFolderOf(const char *path, char *out, size_t capacity);

#endif
