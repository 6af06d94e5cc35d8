// Which temporary JVM folder the clean-up removes, and its removal. The
// folder comes from "native.properties", a file the wizard may write: it is
// removed only when it lies inside the unpack folder (where this run
// installs a temporary JVM, "[$AppDir]"), checked by identity (volume serial
// and file index) with no link on the way, and when the clean-up program's
// rules and protected folders allow it. The removal never enters a link and
// waits a moment for a process that is closing (util/PatientRemoval).
#ifndef TAVRIX_LAUNCH_TEMPJVMFOLDER_H
#define TAVRIX_LAUNCH_TEMPJVMFOLDER_H

#include "launch/TempJvmDirRule.h"
#include "util/FileIdentity.h"
#include "util/PathText.h"

// The verdict on folder (as the record names it); full receives its full
// long path and *checked its identity (what its removal must find there).
// windowsFolder: the run's Windows folder (may be empty).
TempJvmDirVerdict checkTempJvmFolder(const char *folder, const char *windowsFolder, char *full, size_t capacity,
                                     FileKey *checked);

// Removes the checked folder (a full path) with everything in it, through
// handles reached from the folder of identity checked (cleanup/FolderRemoval):
// a folder put under its name after the check is not entered, and a link
// inside goes by itself. False when something stayed; *error then says why
// (ERROR_FILE_NOT_FOUND: the name no longer names the folder checked).
Flag removeTempJvmFolder(const char *full, const FileKey *checked, unsigned long *error);

#endif
