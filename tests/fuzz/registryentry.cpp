// Fuzzes what the JVM search makes of one JavaSoft registry entry: the
// version subkey name, its "MicroVersion" (or, for a plug-in without one, the
// micro part of the rule's version) and its "JavaHome", each up to 5000
// characters as the registry read leaves them; then the launcher paths
// home\name and home\bin\name, the test run's arguments and the version rule
// on the completed version.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "control/ControlParameters.h"
#include "jvm/find/JvmVersion.h"
#include "jvm/find/TestJvmCommand.h"
#include "jvm/find/VersionRule.h"
#include "util/text.h"

enum {
    RegistryTextCapacity = 5001,                        // a subkey name or a value
    EntryVersionCapacity = 2 * (RegistryTextCapacity - 1) + 2, // name, dot, micro part
    ExecutablePathCapacity = 5001,
};

static char *name, *micro, *home, *version, *executablePath, *bounds[2];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    name = (char *)malloc(RegistryTextCapacity);
    micro = (char *)malloc(RegistryTextCapacity);
    home = (char *)malloc(RegistryTextCapacity);
    version = (char *)malloc(EntryVersionCapacity);
    executablePath = (char *)malloc(ExecutablePathCapacity);
    for (int i = 0; i < 2; i++)
        bounds[i] = (char *)malloc(ControlCapacities[ControlRequiredVersion]);
    return 0;
}

// Input: one byte of choices, then name, micro part, home and the required
// and minimum versions, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    bool plugin = data[0] & 1, hasMicro = data[0] & 2;
    char *fields[5] = {name, micro, home, bounds[0], bounds[1]};
    const size_t capacities[5] = {RegistryTextCapacity, RegistryTextCapacity, RegistryTextCapacity,
                                  ControlCapacities[ControlRequiredVersion], ControlCapacities[ControlRequiredVersion]};
    const char *rest = (const char *)data + 1, *end = (const char *)data + size;
    for (int i = 0; i < 5; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        textCopyN(fields[i], capacities[i], rest, (size_t)(stop - rest));
        rest = stop < end ? stop + 1 : end;
    }

    textCopy(version, EntryVersionCapacity, name);
    if (hasMicro)
        appendMicroPart(version, EntryVersionCapacity, micro);
    else if (plugin)
        appendRuleMicroPart(version, EntryVersionCapacity, bounds[0], bounds[1]);
    if (strlen(version) >= EntryVersionCapacity || strncmp(version, name, strlen(name)) != 0)
        __builtin_trap();
    (void)versionMeetsRule(bounds[0], bounds[1], "", version);

    // the launcher under the home; a path too long for its buffer is not tried
    const char *bin[2] = {"", "bin\\"};
    for (int i = 0; i < 2; i++) {
        char *path = textAllocFormat("%s\\%s%s", home, bin[i], "javaw.exe");
        if (!path)
            __builtin_trap();
        if (strlen(path) < ExecutablePathCapacity) {
            textCopy(executablePath, ExecutablePathCapacity, path);
            const char *file = launcherFileName(executablePath);
            if (file < executablePath || strcmp(file, "javaw.exe") != 0)
                __builtin_trap();
        }
        free(path);
    }
    char *folder = quoteTestArgument(home);
    if (!folder || strlen(folder) < strlen(home))
        __builtin_trap();
    free(folder);
    return 0;
}
