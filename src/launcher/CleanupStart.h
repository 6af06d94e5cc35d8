// The last act of the process: hand the unpack folder to the package's
// clean-up program, or remove the clean-up program when there is nothing
// for it to do.
#ifndef TAVRIX_LAUNCHER_CLEANUPSTART_H
#define TAVRIX_LAUNCHER_CLEANUPSTART_H

#include "util/text.h"

// When startFolder is not empty and is another folder than currentFolder
// (other text ignoring letter case, and another folder on disk), starts "__cleanup.exe" from currentFolder without waiting,
// with currentFolder as its one argument; otherwise deletes "__cleanup.exe"
// and "cleanup.exe" there. True when the clean-up program was started.
Flag startOrRemoveCleanup(const char *currentFolder, const char *startFolder);

// The argument as the clean-up program must receive it: the platform joins
// arguments with blanks and adds no quotes, so a folder holding a blank or a
// tab is wrapped in double quotes (a back slash before the closing quote
// doubled). malloc'd; the caller frees it.
char *cleanupArgument(const char *folder);

#endif
