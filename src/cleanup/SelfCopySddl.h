// Which security descriptor the clean-up program's copy and the folder it is
// written in get: the rule, free of <windows.h>. An elevated run (an
// administrator's full token, SYSTEM) keeps the protected one of
// util/ProtectedFolderSddl.h, SYSTEM and the Administrators alone. A
// standard user's run (a package started with "--run-as user" or
// "highest" by a user who is no administrator) cannot open such a folder,
// nor move or delete the copy in it: there the running user's own account
// has full control as well, beside SYSTEM and the Administrators, and
// nobody else anything.
#ifndef TAVRIX_CLEANUP_SELFCOPYSDDL_H
#define TAVRIX_CLEANUP_SELFCOPYSDDL_H

#include "util/text.h"

enum { SelfCopySddlCapacity = 512 };

struct SelfCopySddl {
    char folder[SelfCopySddlCapacity]; // passed on to what is made in it
    char file[SelfCopySddlCapacity];   // the copy's own
};

// elevated: runIsElevated(); userSid: the running account's SID in text form
// ("S-1-5-21-..."; may be null or empty). A text that is no SID (anything
// but "S-" and digits and dashes) is never written into a descriptor: the
// owner entry (OW, the owner's rights: the account that makes the folder)
// stands for the account then.
void chooseSelfCopySddl(bool elevated, const char *userSid, SelfCopySddl *out);

// True for "S-" followed by digits and dashes alone, ending in a digit.
bool isSidText(const char *text);

#endif
