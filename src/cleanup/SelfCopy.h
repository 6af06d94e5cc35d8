// A running program cannot delete its own file. So the clean-up program
// started from the unpack folder copies itself to the temporary folder,
// starts the copy and ends; the copy deletes the unpack folder and then
// arranges its own removal. The copy runs with the installer's rights (an
// administrator's, SYSTEM's), and the temporary folder may be one where
// others can create files (SYSTEM's C:\Windows\Temp): so the copy is
// written as a new file into a new protected folder (util/ProtectedFolder.h)
// and keeps that folder's descriptor, SYSTEM and the Administrators only
// in an elevated run, and the running account too in a standard user's
// (cleanup/SelfCopySddl.h).
#ifndef TAVRIX_CLEANUP_SELFCOPY_H
#define TAVRIX_CLEANUP_SELFCOPY_H

#include "cleanup/SelfCopySddl.h"
#include "util/text.h"

enum {
    SelfCopyNameTries = 100,      // names tried for the folder, and for the copy
    SelfCopyBufferSize = 0x10000, // bytes copied at a time
};

// The descriptors of this run's copy: chooseSelfCopySddl with
// runIsElevated() and the SID of the process token's user.
void selfCopySddlOfThisRun(SelfCopySddl *out);

// The running program's full long path (malloc'd), or null.
char *ownProgramPath();

// Makes a new protected folder "tavrix-cleanup-<n>" in tempFolder (another
// <n> when the name exists in any form), writes program's bytes into it as
// the new file "tavrix-cleanup-<n>.exe" (CREATE_NEW), moves that file to
// tempFolder under a name that does not exist ("tavrix-cleanup-<m>.exe") and
// removes the folder. It then opens the copy with delete-on-close, sharing
// neither writing nor deletion, checks that the handle names the file it
// made (volume and file index), and starts it in tempFolder with the one
// argument folder (quoted) and that handle inherited: when the copy ends,
// its last handle closes and the system removes the file. True when the
// copy runs; otherwise nothing of it stays.
Flag startTemporaryCopy(const char *program, const char *tempFolder, const char *folder);

// Removal of the running copy's own file: deletion where the system allows
// it, else at the next start of Windows (MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT, which needs administrator rights). True
// when one of them took.
Flag removeOwnFile(const char *program);

#endif
