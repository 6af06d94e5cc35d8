#include "util/text.h"

#include "check/ControlCheck.h"
#include "check/PackageCheck.h"
#include "check/JarCheck.h"
#include "check/PackageContents.h"
#include "check/RightsCheck.h"

void checkPackageFiles(const PackageFiles *files, PackageCheck *check, const CheckOptions *options)
{
    Flag packSource = options ? options->packSource : 0;
    const RuntimeCheckSetting *runtime = options ? options->runtime : NULL;
    ControlReading reading;
    checkControlFile(files, check, &reading);
    checkNamedFiles(files, &reading, check, runtime != NULL);
    if (runtime)
        checkRuntime(runtime, files, &reading, check, options->runtimeFacts);
    else
        checkPackagedJvmVersion(&reading, check);
    if (options && options->standardUser)
        checkStandardUserSteps(check);
    checkPackageParts(files, packSource, check);
    checkWizardStart(files, &reading, packSource, check);
    if (!packSource)
        checkManifest(files, check); // tavrix-pack writes its own
    releaseControlReading(&reading);
}

void checkPackage(const char *folder, PackageCheck *check, const CheckOptions *options)
{
    initPackageCheck(check, folder);
    PackageFiles files;
    folderPackageFiles(folder, &files);
    checkPackageFiles(&files, check, options);
}

int packageCheckExitCode(const PackageCheck *check)
{
    if (check->errors)
        return 1;
    return check->warnings ? 2 : 0;
}
