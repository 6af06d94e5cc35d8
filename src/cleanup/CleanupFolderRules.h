// Which folder the clean-up program may delete with everything in it: the
// rules on the text of the folder argument, free of <windows.h>. The
// platform side resolves the folder and the system's own folders to full
// long paths before it asks, and checks existence and contents itself.
#ifndef TAVRIX_CLEANUP_CLEANUPFOLDERRULES_H
#define TAVRIX_CLEANUP_CLEANUPFOLDERRULES_H

#include "util/text.h"

// Why a folder is not deleted; CleanupAllowed when it may be.
enum CleanupRefusal {
    CleanupAllowed = 0,
    CleanupNoFolderGiven,
    CleanupSeveralArguments,
    CleanupNotFullPath,
    CleanupRootFolder,
    CleanupWindowsFolder,
    CleanupSystemFolder,
    CleanupProgramFiles,
    CleanupProfileFolder,
    CleanupTemporaryFolder,
    CleanupMissingFolder,
    CleanupNotAFolder,
    CleanupLinkedFolder,
    CleanupNoControlFile,
    CleanupNoInstaller
};

// The reason as a short text for the log.
const char *cleanupRefusalText(CleanupRefusal refusal);

// No argument, one, or several.
CleanupRefusal judgeArgumentCount(int count);

// True for a full path in plain form: "C:\..." (a drive letter, a colon, a
// separator) or "\\server\share\..."; no part that is empty inside the path,
// made only of dots and blanks ("." and ".." among them) or ending in a dot
// or a blank (which the platform would drop); no character that a file name
// cannot hold (control characters, " * ? < > | and a colon after the drive).
// Either separator counts; trailing separators are allowed.
bool isPlainFullPath(const char *path);

// The text rules: a full path in plain form that is not a drive or share
// root.
CleanupRefusal judgeFolderText(const char *folder);

// The system's folders that no clean-up deletes, neither they themselves nor
// any folder above them. ProtectedProfiles is the folder that holds the
// user profiles: each folder right below it is a profile too.
enum ProtectedKind {
    ProtectedWindows,
    ProtectedSystem,
    ProtectedProgramFiles,
    ProtectedProfile,
    ProtectedProfiles,
    ProtectedTemporary
};
struct ProtectedFolder {
    ProtectedKind kind;
    const char *path; // full path; null or empty entries are passed over
};

// The first protected folder that folder is, or lies above, as a refusal;
// CleanupAllowed when none. Letter case, separator kind and trailing
// separators play no part.
CleanupRefusal judgeProtectedFolders(const char *folder, const ProtectedFolder *list, size_t count);

// The name under which the clean-up program copies itself to the temporary
// folder: "tavrix-cleanup-<number>.exe" (malloc'd); the protected folder it
// is first written into: "tavrix-cleanup-<number>" (malloc'd).
char *cleanupCopyName(unsigned long number);
char *cleanupCopyFolderName(unsigned long number);
// True when program (a full path) is such a copy directly in tempFolder.
bool isCleanupCopy(const char *program, const char *tempFolder);

#endif
