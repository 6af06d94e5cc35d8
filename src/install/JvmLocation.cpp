#include "util/platform.h"

#include "control/ConfigureRegistrySetting.h"
#include "control/ControlGrammar.h"
#include "install/Install.h"
#include "package/PackageFileNames.h"

static const char NativeJvmInstalled[] = "nativeJvmInstalled";

static void writeFlagEntry(FILE *file, const char *key, Flag value)
{
    textPrint(file, value ? "%s=true\n" : "%s=false\n", key);
}

void Install::logJvmLocation(Flag installed, const char *installFolder, Flag configureRegistry)
{
    FILE *file = fopen(NativePropertiesFilename, "wt");
    if (!file)
        return; // the record is silently missing; the sequence goes on

    char home[PathCapacity];
    textCopy(home, sizeof home, javaHome);
    for (char *c = home; *c; c++)
        if (*c == '\\')
            *c = '/';
    textPrint(file, "%s=%s\n", NativeJvmHomeDirKey, home);

    if (installed) {
        writeFlagEntry(file, NativeJvmInstalled, 1);
        // installed into the unpack folder: temporary
        if (installFolder && installFolder[0])
            writeFlagEntry(file, NativeJvmInstalledInTempKey, textStartsWith(installFolder, AppDirVariable));
    } else {
        writeFlagEntry(file, NativeJvmInstalled, 0);
        writeFlagEntry(file, NativeJvmInstalledInTempKey, 0);
    }

    writeFlagEntry(file, ConfigureRegistryKey, configureRegistry);
    fclose(file);
}

Flag Install::configureWinReg()
{
    return readConfigureRegistrySetting(*this, ControlLineRead);
}
