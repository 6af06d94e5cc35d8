// Fuzzes what the packaged-JVM installation makes of the control file's
// folder and names: "predefinedJvmInstallDir" with its folder variables
// replaced by a Windows folder read from the registry, "jvmHomeDir" applied
// to the unpacked folder, the archive name of "jvmSelfExtractor", the
// registry form of the home, and the launcher name's stem and counterpart;
// all in the installation's 5001-byte path buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "jvm/install/InstallPaths.h"
#include "jvm/install/LauncherNames.h"
#include "util/text.h"

enum { Fields = 5, InstallPathCapacity = 5001 };

// predefinedJvmInstallDir, the variable's value, jvmHomeDir,
// jvmSelfExtractor, jvmCommandName
static char *texts[Fields];
static char *resolved, *home, *stem;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < Fields; i++)
        texts[i] = (char *)malloc(InstallPathCapacity);
    resolved = (char *)malloc(InstallPathCapacity);
    home = (char *)malloc(InstallPathCapacity);
    stem = (char *)malloc(InstallPathCapacity);
    return 0;
}

// Input: the five texts separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *rest = (const char *)data, *end = rest + size;
    for (int i = 0; i < Fields; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        textCopyN(texts[i], InstallPathCapacity, rest, (size_t)(stop - rest));
        rest = stop < end ? stop + 1 : end;
    }
    const char *predefined = texts[0], *value = texts[1];

    textCopy(resolved, InstallPathCapacity, "before");
    InstallDirVariable variable = installDirVariable(predefined);
    VariableDirResult result = VariableDirNoSeparator;
    if (variable == InstallDirProgramFiles || variable == InstallDirWindows)
        result = resolveVariableDir(installDirVariableText(variable), value, predefined, resolved,
                                    InstallPathCapacity);
    else if (variable == InstallDirApp)
        joinPath(resolved, InstallPathCapacity, value, "jvm");
    if (strlen(resolved) >= InstallPathCapacity)
        __builtin_trap();
    if (result == VariableDirResolved) {
        size_t valueLength = strlen(value);
        if (strncmp(resolved, value, valueLength) != 0 || resolved[valueLength] != '\\')
            __builtin_trap();
    } else if (variable != InstallDirApp && strcmp(resolved, "before") != 0) {
        __builtin_trap();
    }

    // the unpacked folder and jvmHomeDir; the folder stays whole or unchanged
    textCopy(home, InstallPathCapacity, value);
    if (applyJvmHomeDir(home, InstallPathCapacity, texts[2]) && texts[2][0] && strchr(home, '/'))
        __builtin_trap();
    if (strlen(home) >= InstallPathCapacity)
        __builtin_trap();

    const char *archive = archiveNameOf(texts[3]);
    if (archive < texts[3] || strchr(archive, '/'))
        __builtin_trap();
    if (!joinPath(resolved, InstallPathCapacity, value, archive) && strlen(value) + strlen(archive) + 1 < InstallPathCapacity)
        __builtin_trap();

    registryHomeOf(home, resolved, InstallPathCapacity);
    if (strlen(resolved) > strlen(home))
        __builtin_trap();

    const char *launcher = texts[4];
    launcherStem(launcher, stem, InstallPathCapacity);
    (void)isJava2Launcher(launcher);
    (void)isJreLauncher(launcher);
    const char *counterpart = launcherCounterpart(value, launcher);
    if (!counterpart)
        __builtin_trap();
    return 0;
}
