#include "util/text.h"

#include "check/RightsCheck.h"
#include "control/ControlGrammar.h"
#include "install/AdminSteps.h"
#include "package/PackageFileNames.h"
#include "jvm/install/InstallPaths.h"

void checkStandardUserSteps(PackageCheck *check)
{
    const char *installDirKey = ControlKeys[ControlPredefinedJvmInstallDir];
    if (!keyValueOf(check, ControlKeys[ControlInstallJvmFrom])[0])
        return;
    // an absent setting configures the registry
    Flag configure = 1;
    if (keyLineOf(check, ConfigureRegistryKey) != 0) {
        char line[1100];
        textFormat(line, sizeof line, "%s=%s", ConfigureRegistryKey, keyValueOf(check, ConfigureRegistryKey));
        configureRegistryLine(line, &configure);
    }
    JvmInstallPlan plan = {keyValueOf(check, installDirKey),
                           configure,
                           {"C:\\Program Files", "C:\\Program Files (x86)"},
                           "C:\\Windows"};
    unsigned steps = adminStepsOf(plan);
    if (steps & AdminStepRegistry)
        addFinding(check, KindNeedsAdministrator, QivControlFilename, keyLineOf(check, ConfigureRegistryKey),
                   ConfigureRegistryKey, "a standard user cannot do this: %s; set %s=no",
                   adminStepText(AdminStepRegistry), ConfigureRegistryKey);
    if (steps & AdminStepProtectedFolder)
        addFinding(check, KindNeedsAdministrator, QivControlFilename, keyLineOf(check, installDirKey), installDirKey,
                   "a standard user cannot do this: %s; choose a folder the user may write, such as [$AppDir]\\jre",
                   adminStepText(AdminStepProtectedFolder));
}
