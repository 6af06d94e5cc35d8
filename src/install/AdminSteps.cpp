#include "util/text.h"

#include "install/AdminSteps.h"
#include "package/PackageFileNames.h"
#include "jvm/install/InstallPaths.h"

// A null folder, or a null or empty base, gives 0, so a folder the caller could not find matches
// nothing.
Flag folderIsUnder(const char *folder, const char *base)
{
    if (!folder || !base || !*base)
        return 0;
    size_t length = strlen(base);
    // Trailing back slashes go first, so that "C:\Windows\" and "C:\Windows" act as the same base.
    while (length > 0 && base[length - 1] == '\\')
        length--;
    if (length == 0 || strlen(folder) < length)
        return 0;
    // Folds the letters A to Z only; any other byte has to match exactly.
    for (size_t i = 0; i < length; i++) {
        char a = folder[i], b = base[i];
        if (a >= 'A' && a <= 'Z')
            a = (char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = (char)(b - 'A' + 'a');
        if (a != b)
            return 0;
    }
    // The match has to end at a folder boundary: with the base "C:\Windows", "c:\windows\jvm"
    // passes and "C:\WindowsOld" does not.
    return folder[length] == '\0' || folder[length] == '\\';
}

static bool inProtectedFolder(const JvmInstallPlan &plan)
{
    const char *folder = plan.predefinedJvmInstallDir ? plan.predefinedJvmInstallDir : "";
    switch (installDirVariable(folder)) {
    case InstallDirWindows:
        return true;
    case InstallDirProgramFiles:
        // a standard user's programs folder is the user's own
        // %LOCALAPPDATA%\Programs: only an elevated run puts "[$ProgFilesDir]"
        // below Program Files
        return false;
    case InstallDirNoVariable:
        // Without a variable the folder is a plain path, so it is compared with each known folder;
        // null entries drop out in folderIsUnder.
        for (const char *programs : plan.programFolders)
            if (folderIsUnder(folder, programs))
                return true;
        return folderIsUnder(folder, plan.windowsFolder) != 0;
    default:
        return false;
    }
}

unsigned adminStepsOf(const JvmInstallPlan &plan)
{
    const char *folder = plan.predefinedJvmInstallDir ? plan.predefinedJvmInstallDir : "";
    unsigned steps = 0;
    // the installation registers the JVM unless it goes into the package's folder
    if (plan.configureRegistry && !strstr(folder, AppDirVariable))
        steps |= AdminStepRegistry;
    if (inProtectedFolder(plan))
        steps |= AdminStepProtectedFolder;
    return steps;
}

const char *adminStepText(AdminStep step)
{
    switch (step) {
    case AdminStepRegistry:
        return "the packaged JVM is registered under HKEY_LOCAL_MACHINE and its launchers are copied into the "
               "Windows folder (configureWinRegistry is not \"no\")";
    case AdminStepProtectedFolder:
        return "the packaged JVM is installed under Program Files or the Windows folder (predefinedJvmInstallDir)";
    }
    return "";
}

// One step is enough for a message: with both bits set (3) the registry step is returned. The 0 is
// no named step, and callers test for it.
AdminStep firstAdminStep(unsigned steps)
{
    if (steps & AdminStepRegistry)
        return AdminStepRegistry;
    if (steps & AdminStepProtectedFolder)
        return AdminStepProtectedFolder;
    return (AdminStep)0;
}
