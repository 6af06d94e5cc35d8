// The start folder: the folder from which the user started the install, as
// the package's "startdir.txt" names it in the unpack folder.
#ifndef TAVRIX_LAUNCHER_STARTDIR_H
#define TAVRIX_LAUNCHER_STARTDIR_H

#include "util/text.h"

enum { StartDirCapacity = 5001 };

// Fills output (StartDirCapacity bytes) with the first line of
// "startdir.txt" in the current folder, without trailing blanks, carriage
// returns and line feeds; empty when the file is missing or unreadable.
void getStartDir(char *output);

// Appends "errors.log" of the current folder to the start folder's, where
// an elevated run writes only to a plain file or to a file of its own
// (util/SafeWrite). For a run that cannot go on in its unpack folder: the
// user still gets the reason. True when something was written.
Flag saveErrorsLogToStartFolder();

#endif
