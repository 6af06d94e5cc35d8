#include "util/text.h"

#include "check/RightsCheck.h"
#include "install/AdminSteps.h"
#include "jvm/install/InstallPaths.h"

static const char ConfigureRegistryKey[] = "configureWinRegistry";
static const char InstallDirKey[] = "predefinedJvmInstallDir";

void checkStandardUserSteps(PackageCheck *check)
{
    if (!keyValueOf(check, "jvmSelfExtractor")[0])
        return;
    // an absent setting configures the registry
    Flag configure = 1;
    if (keyLineOf(check, ConfigureRegistryKey) != 0) {
        char line[1100];
        textFormat(line, sizeof line, "%s=%s", ConfigureRegistryKey, keyValueOf(check, ConfigureRegistryKey));
        configureRegistryLine(line, &configure);
    }
    JvmInstallPlan plan = {keyValueOf(check, InstallDirKey),
                           configure,
                           {"C:\\Program Files", "C:\\Program Files (x86)"},
                           "C:\\Windows"};
    unsigned steps = adminStepsOf(plan);
    if (steps & AdminStepRegistry)
        addFinding(check, KindNeedsAdministrator, "qiv.control", keyLineOf(check, ConfigureRegistryKey),
                   ConfigureRegistryKey, "a standard user cannot do this: %s; set configureWinRegistry=no",
                   adminStepText(AdminStepRegistry));
    if (steps & AdminStepProtectedFolder)
        addFinding(check, KindNeedsAdministrator, "qiv.control", keyLineOf(check, InstallDirKey), InstallDirKey,
                   "a standard user cannot do this: %s; choose a folder the user may write, such as [$AppDir]\\jre",
                   adminStepText(AdminStepProtectedFolder));
}
