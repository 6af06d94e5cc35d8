// Configuring a JVM that sits in its folder: find its launcher and, when the
// registry may be touched, announce it under the JavaSoft keys and put the
// current JRE's launchers into the Windows folder. Files already in the
// Windows folder are never replaced.
#include "util/platform.h"

#include "control/ConfigureRegistrySetting.h"
#include "jvm/install/InstallJvm.h"
#include "jvm/install/InstallPaths.h"
#include "jvm/install/LauncherNames.h"
#include "util/RegistryText.h"
#include "jvm/find/JvmVersion.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

static const char OldJreFilename[] = "jre";
static const char BinDir[] = "bin";
static const char JdkType[] = "JDK";
static const char Jre11Head[] = "1.1";
static const char SystemDir[] = "system";
static const char RuntimeLibraryFilename[] = "msvcrt.dll";

// the installer takes up to 999 characters of a line per read
enum { SettingLineRead = 999 };

// folder\name, or false when it does not fit or does not exist
static Flag existingPath(char *out, const char *folder, const char *name)
{
    return joinPath(out, JvmInstallPathCapacity, folder, name) && pathExists(out);
}

Flag InstallJvm::configureJvm(const JvmRequest *request, const char *javaHome, const char *windowsDirectory,
                              Flag configureRegistry)
{
    char *jvmCommandName = request->launcher.commandName;
    trace("about to configure jvm", request->packaged.jvmVersion);
    if (!homeDirectory[0])
        textCopy(homeDirectory, JvmInstallPathCapacity, windowsDirectory);

    const char *defaultName = pathExists(TempTraceFilename) ? JavawLauncherFilename : JavaLauncherFilename;
    bool oldName = textStartsWith(jvmCommandName, OldJreFilename);

    char binFolder[JvmInstallPathCapacity];
    Flag binFits = joinPath(binFolder, sizeof binFolder, javaHome, BinDir);
    char path[JvmInstallPathCapacity];
    const char *launcher = NULL;
    if (existingPath(path, javaHome, jvmCommandName))
        launcher = jvmCommandName;
    else if (oldName && existingPath(path, javaHome, defaultName))
        launcher = defaultName;
    else if (binFits && existingPath(path, binFolder, jvmCommandName))
        launcher = jvmCommandName;
    else if (binFits && oldName && existingPath(path, binFolder, defaultName))
        launcher = defaultName;

    Flag result = 0;
    if (!launcher) {
        logAndTrace("Unable to find JVM executable");
        logAndTrace("Unable to configure JVM in", javaHome);
    } else {
        char name[JvmInstallPathCapacity];
        textCopy(name, sizeof name, launcher);
        if (configureRegistry)
            configureWinJvm(request, name, javaHome);
        textCopy(jvmCommandName, JvmCommandNameSize, name);
        result = 1;
    }
    trace("configureJvm ok", result);
    return result;
}

Flag InstallJvm::configureWinReg()
{
    return readConfigureRegistrySetting(*this, SettingLineRead);
}

Flag InstallJvm::configureWinJvm(const JvmRequest *request, const char *launcher, const char *javaHome)
{
    if (!configureWinReg())
        trace("Windows registry unchanged");
    else if (_configureWinJvm(request, launcher, javaHome))
        trace("Windows registry configured");
    else
        trace("Warning: Windows registry *not* configured properly");
    return 1;
}

Flag InstallJvm::_configureWinJvm(const JvmRequest *request, const char *launcher, const char *javaHome)
{
    // An empty version names no key (it would make "Java Runtime
    // Environment\.0", and "CurrentVersion" empty)
    if (!request->packaged.jvmVersion[0]) {
        trace("no version of the JVM is known: nothing registered for", javaHome);
        return 0;
    }
    char head[JvmInstallPathCapacity];
    char micro[JvmInstallPathCapacity];
    parseVersion(request->packaged.jvmVersion, head, micro);
    char home[JvmInstallPathCapacity];
    registryHomeOf(javaHome, home, sizeof home);

    if (textCompareNoCase(request->launcher.jvmType, JdkType) != 0)
        return configureJre(head, micro, home, launcher);

    Flag result = addJvmToRegistry(JavaSoftJdkKey, JavaHomeValue, head, micro, home, launcher);
    if (isJreLauncher(launcher))
        result = configureJre(head, micro, home, launcher);
    return result;
}

Flag InstallJvm::configureJre(const char *head, const char *micro, const char *javaHome, const char *launcher)
{
    if (!addJvmToRegistry(JavaSoftJreKey, JavaHomeValue, head, micro, javaHome, launcher))
        return 0;
    copyJreFilesToHome(head, javaHome, launcher);
    if (!textStartsWith(head, Jre11Head))
        configureJava2(head, micro, javaHome, launcher);
    return 1;
}

Flag InstallJvm::configureJava2(const char *head, const char *micro, const char *javaHome, const char *launcher)
{
    char version[JvmInstallPathCapacity];
    textFormat(version, sizeof version, "%s.%s", head, micro);
    addJvmToRegistry(JavaSoftJreKey, JavaHomeValue, version, micro, javaHome, launcher);
    return 1;
}

Flag InstallJvm::copyJreFilesToHome(const char *head, const char *javaHome, const char *launcher)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, JavaSoftJreKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 1;
    char current[JvmInstallPathCapacity];
    readRegistryText(key, "CurrentVersion", current, sizeof current);
    RegCloseKey(key);
    if (strcmp(current, head) != 0)
        return 1; // only the JRE the registry names as current

    // Without a Windows folder the names below would land in the root of
    // the current drive; a launcher name with a path in it would leave the
    // Windows folder.
    if (!homeDirectory[0] || strpbrk(launcher, "\\/:")) {
        trace("no launcher copies into the Windows folder for", launcher);
        return 1;
    }

    // A launcher of Java 9 or later needs its runtime's files beside it
    // (its lib\modules, as the runtime image of every such JVM has)
    char modules[JvmInstallPathCapacity];
    if (launcherNeedsItsRuntime(head) ||
        (joinPath(modules, sizeof modules, javaHome, "lib\\modules") && pathExists(modules))) {
        trace("no launcher copies into the Windows folder: the launcher needs its runtime's files beside it, in",
              javaHome);
        return 1;
    }

    const char *counterpart = launcherCounterpart(head, launcher);
    char bin[JvmInstallPathCapacity];
    char systemFolder[JvmInstallPathCapacity];
    if (!joinPath(bin, sizeof bin, javaHome, BinDir) ||
        !joinPath(systemFolder, sizeof systemFolder, homeDirectory, SystemDir))
        return 1;

    struct Copy {
        const char *sourceFolder;
        const char *destinationFolder;
        const char *name;
    };
    const Copy copies[] = {
        {bin, homeDirectory, launcher},
        {bin, homeDirectory, counterpart},
        {bin, systemFolder, RuntimeLibraryFilename},
    };
    for (size_t i = 0; i < sizeof copies / sizeof copies[0]; i++) {
        char source[JvmInstallPathCapacity];
        char destination[JvmInstallPathCapacity];
        if (joinPath(source, sizeof source, copies[i].sourceFolder, copies[i].name) &&
            joinPath(destination, sizeof destination, copies[i].destinationFolder, copies[i].name))
            copyJvmFile(source, destination);
    }
    return 1;
}

Flag InstallJvm::copyJvmFile(const char *source, const char *destination)
{
    if (!pathExists(source)) {
        trace("unable to copy file from", source);
        trace("                      to", destination);
        return 0;
    }
    if (pathExists(destination))
        return 1; // never replaced
    return copyFile(source, destination);
}
