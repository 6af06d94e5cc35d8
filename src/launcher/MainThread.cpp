#include "util/platform.h"

#include "launcher/MainThread.h"

#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "launcher/SwitchSplit.h"
#include "package/PackageFileNames.h"
#include "util/fileutil.h"


InstallResult startProgram(Flag quiet, Flag properties, const char *details)
{
    Install install;
    install.install(quiet, properties, details);
    return install.result;
}

void __cdecl startMainThread(void *argument)
{
    const char *commandLine = argument ? (const char *)argument : "";

    Flag quiet = 0;
    Flag properties = 0;
    char noDetails[1] = "";
    size_t capacity = detailsCapacityFor(commandLine);
    char *details = (char *)malloc(capacity);
    if (details)
        splitSwitches(commandLine, &quiet, &properties, details, capacity);
    else
        splitSwitches(commandLine, &quiet, &properties, noDetails, sizeof noDetails);

    // The window thread starts or deletes this copy at the very end; a
    // package without "cleanup.exe" simply has none.
    copyFile(CleanupProgramFilename, CleanupCopyFilename);

    installResult = startProgram(quiet, properties, details ? details : noDetails);
    free(details);

    // The last act: the window thread stops waiting once this file is gone.
    if (waitInstallFilename && waitInstallFilename[0])
        remove(waitInstallFilename);
}
