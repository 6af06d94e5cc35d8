// The system's folders that the clean-up program never deletes, gathered
// from the system, the registry and the environment, each as a full long
// path.
#ifndef TAVRIX_CLEANUP_PROTECTEDFOLDERS_H
#define TAVRIX_CLEANUP_PROTECTEDFOLDERS_H

#include "cleanup/CleanupFolderRules.h"

enum { ProtectedFolderLimit = 96 };

struct ProtectedFolderList {
    ProtectedFolder entries[ProtectedFolderLimit]; // paths malloc'd
    size_t count;
};

// The Windows folder, the system folders (also the 32-bit one of a 64-bit
// Windows), Program Files (every spelling the registry and the environment
// give), the folder that holds the profiles and every profile the registry
// lists or the environment names, and the temporary folder.
void gatherProtectedFolders(ProtectedFolderList *list);
void freeProtectedFolders(ProtectedFolderList *list);

// path as a full long path without trailing separators (the root of a
// drive keeps its "\"); malloc'd, null when the path cannot be resolved.
// Parts that do not exist keep their spelling, and so does a path whose
// long form the code page cannot write (a short form stays short).
char *canonicalPath(const char *path);

// The temporary folder as a full long path (malloc'd), or null; a name
// beyond the code page by its short form, null when it has none.
char *temporaryFolder();
// The running program's own file, the same way.
char *usableModulePath();

#endif
