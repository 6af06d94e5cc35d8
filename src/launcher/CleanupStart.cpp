#include "util/platform.h"

#include "launcher/CleanupStart.h"

#include "package/PackageFileNames.h"
#include "util/FileIdentity.h"
#include "util/fileutil.h"


// A file of the unpack folder by its full path: the worker may have left
// the process in another current folder.
static char *inFolder(const char *folder, const char *name)
{
    return textAllocFormat("%s%s%s", folder, DIR_END, name);
}

Flag startOrRemoveCleanup(const char *currentFolder, const char *startFolder)
{
    Flag started = 0;
    // The start folder under another spelling (its short form against the
    // long one) is still the folder the user started from: never handed to
    // the clean-up program for deletion.
    if (startFolder[0] && _stricmp(startFolder, currentFolder) != 0 && !isSameOnDisk(startFolder, currentFolder)) {
        char *program = inFolder(currentFolder, CleanupCopyFilename);
        char *argument = cleanupArgument(currentFolder);
        if (program && argument) {
            const char *argv[] = {CleanupCopyFilename, argument, NULL};
            intptr_t process = _spawnv(_P_NOWAIT, program, argv);
            if (process != -1) {
                CloseHandle((HANDLE)process);
                started = 1;
            }
        }
        free(program);
        free(argument);
        return started;
    }
    const char *names[] = {CleanupCopyFilename, CleanupProgramFilename};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; i++) {
        char *path = inFolder(currentFolder, names[i]);
        if (path)
            remove(path);
        free(path);
    }
    return started;
}
