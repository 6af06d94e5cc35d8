/*
 * Fills a JvmInstallPlan with this machine's folders and lets adminStepsOf judge it, unless the
 * run is elevated.
 */
#include "util/platform.h"

#include "install/AdminCheck.h"
#include "jvm/install/WinFolders.h"
#include "util/RunRights.h"

unsigned stepsBeyondThisRun(const char *predefinedJvmInstallDir, Flag configureRegistry)
{
    if (runIsElevated())
        return 0;
    char *programs = (char *)malloc(WinFolderCapacity);
    char *windows = (char *)malloc(WinFolderCapacity);
    unsigned steps = 0;
    if (programs && windows) {
        // A folder that cannot be read becomes an empty text, which folderIsUnder refuses, so it
        // matches nothing instead of being compared as uninitialised memory.
        if (!getProgramFilesDirectory(programs, NULL))
            programs[0] = '\0';
        if (!getWindowsDirectory(windows))
            windows[0] = '\0';
        // getenv gives null where the variable is not set; the plan allows a null entry.
        JvmInstallPlan plan = {predefinedJvmInstallDir, configureRegistry,
                               {programs, getenv("ProgramFiles(x86)")}, windows};
        steps = adminStepsOf(plan);
    } else {
        // no memory to look: the registry step alone is known without folders
        JvmInstallPlan plan = {predefinedJvmInstallDir, configureRegistry, {NULL, NULL}, NULL};
        steps = adminStepsOf(plan);
    }
    // Also right when just one allocation succeeded, since free ignores null.
    free(programs);
    free(windows);
    return steps;
}
