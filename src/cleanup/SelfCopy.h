// A running program cannot delete its own file. So the clean-up program
// started from the unpack folder copies itself to a folder of its own in
// the temporary folder, starts the copy and ends; the copy deletes the
// unpack folder and then arranges its own removal, its folder's with it.
// The copy runs with the installer's rights (an administrator's, SYSTEM's),
// and the temporary folder may be one where others can create files
// (SYSTEM's C:\Windows\Temp): so its folder is made new, protected (see
// util/ProtectedFolder.h), and the copy is written into it as a new file.
#ifndef TAVRIX_CLEANUP_SELFCOPY_H
#define TAVRIX_CLEANUP_SELFCOPY_H

#include "util/text.h"

enum {
    SelfCopyNameTries = 100,      // folder names tried before giving up
    SelfCopyBufferSize = 0x10000, // bytes copied at a time
};

// The running program's full long path (malloc'd), or null.
char *ownProgramPath();

// Makes a new protected folder "tavrix-cleanup-<n>" in tempFolder (another
// <n> when the name exists, in whatever form), writes program's bytes into
// it as the new file "tavrix-cleanup-<n>.exe" (CREATE_NEW), opens the copy
// once more with delete-on-close, and starts it in tempFolder with the one
// argument folder (quoted), that handle and the folder's pin inherited:
// when the copy ends, its last handles close and the system removes the
// file and then the folder. True when the copy runs; otherwise nothing of
// it stays.
Flag startTemporaryCopy(const char *program, const char *tempFolder, const char *folder);

// Removal of the running copy's own file and folder: the file's deletion
// where the system allows it (the folder then goes when the copy ends),
// else both at the next start of Windows (MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT, which needs administrator rights), the file
// first. True when one of them took.
Flag removeOwnCopy(const char *program);

#endif
