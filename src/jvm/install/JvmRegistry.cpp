// The JavaSoft registry entries of an installed JVM. Nothing that exists is
// replaced: a value holding text stays, "CurrentVersion" keeps naming the
// version it named, and a version key that has "MicroVersion" is a complete
// entry that is left alone.
#include "util/platform.h"

#include "jvm/install/InstallJvm.h"
#include "jvm/install/LauncherNames.h"
#include "util/RegistryText.h"
#include "jvm/find/JvmVersion.h"
#include "package/PackageFileNames.h"

static const char CurrentVersionValue[] = "CurrentVersion";
static const char MicroVersionValue[] = "MicroVersion";
static const char RuntimeLibValue[] = "RuntimeLib";
static const char Jre12Version[] = "1.2";

// Access masks tried in order when a key is opened or created for writing.
static const REGSAM WriteAccess[] = {KEY_ALL_ACCESS, KEY_READ | KEY_WRITE, KEY_CREATE_SUB_KEY};

// Folders under home\bin that hold the JVM library, in the order tried:
// the old classic and hotspot VMs, the client VM, and the server VM, which
// is the only one of many later 64-bit JVMs.
static const char *const JvmLibraryFolders[] = {"classic", "hotspot", "client", "server"};

Flag InstallJvm::addToRegistry(HKEY root, const char *keyPath, HKEY *handle)
{
    HKEY key;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        for (size_t i = 0; i < sizeof WriteAccess / sizeof WriteAccess[0]; i++)
            if (RegOpenKeyExA(root, keyPath, 0, WriteAccess[i], handle) == ERROR_SUCCESS)
                return 1;
    }
    for (size_t i = 0; i < sizeof WriteAccess / sizeof WriteAccess[0]; i++)
        if (RegCreateKeyExA(root, keyPath, 0, NULL, REG_OPTION_NON_VOLATILE, WriteAccess[i], NULL, handle,
                            NULL) == ERROR_SUCCESS)
            return 1;
    trace("Unable to create registry key", keyPath);
    return 0;
}

Flag InstallJvm::addValueToRegistry(HKEY key, const char *valueName, const char *text)
{
    char existing[JvmInstallPathCapacity];
    LONG read = readRegistryText(key, valueName, existing, sizeof existing);
    if (read == ERROR_MORE_DATA) {
        // longer than any text written here: it holds text and stays
        trace(valueName, "already exists in registry");
        trace("value", "(longer than 5000 bytes)");
        return 1;
    }
    if (existing[0]) {
        trace(valueName, "already exists in registry");
        trace("value", existing);
        return 1;
    }
    LONG written = RegSetValueExA(key, valueName, 0, REG_SZ, (const BYTE *)text, (DWORD)strlen(text) + 1);
    char label[JvmInstallPathCapacity];
    textFormat(label, sizeof label, "Added registry value to %s:", valueName);
    trace(label, text);
    return written == ERROR_SUCCESS;
}

void InstallJvm::addJvmTopLevelKey(const char *productKey, const char *version)
{
    HKEY key;
    if (!addToRegistry(HKEY_LOCAL_MACHINE, productKey, &key))
        return;
    char head[JvmInstallPathCapacity];
    char micro[JvmInstallPathCapacity];
    parseVersion(version, head, micro);
    char current[JvmInstallPathCapacity];
    LONG read = readRegistryText(key, CurrentVersionValue, current, sizeof current);
    if (read != ERROR_MORE_DATA && !current[0] && !addValueToRegistry(key, CurrentVersionValue, head))
        trace("unable to set current version of JVM to", head);
    RegCloseKey(key);
}

void InstallJvm::addJvmSubentries(HKEY key, const char *homeValueName, const char *version, const char *micro,
                                  const char *javaHome, const char *launcher)
{
    addValueToRegistry(key, homeValueName, javaHome);
    addValueToRegistry(key, MicroVersionValue, micro);
    if (!isJava2Launcher(launcher) || textCompareNoCase(version, Jre12Version) < 0)
        return;
    for (size_t i = 0; i < sizeof JvmLibraryFolders / sizeof JvmLibraryFolders[0]; i++) {
        char library[JvmInstallPathCapacity];
        size_t length = textFormat(library, sizeof library, "%s%s%s%s%s%s%s", javaHome, "\\", "bin", "\\",
                                   JvmLibraryFolders[i], "\\", "jvm.dll");
        if (length == sizeof library - 1)
            return; // cut: no such library can be named
        if (_access(library, 0) == 0) {
            addValueToRegistry(key, RuntimeLibValue, library);
            return;
        }
    }
}

Flag InstallJvm::addJvmToRegistry(const char *productKey, const char *homeValueName, const char *version,
                                  const char *micro, const char *javaHome, const char *launcher)
{
    addJvmTopLevelKey(productKey, version);

    char versionKey[JvmInstallPathCapacity];
    if (textFormat(versionKey, sizeof versionKey, "%s\\%s", productKey, version) == sizeof versionKey - 1) {
        trace("unable to add registry key", versionKey);
        trace("unable to addJvmToRegistry");
        return 0; // cut: another key would be named
    }

    HKEY key;
    Flag opened = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, versionKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        char existingMicro[JvmInstallPathCapacity];
        LONG read = readRegistryText(key, MicroVersionValue, existingMicro, sizeof existingMicro);
        RegCloseKey(key);
        if (read == ERROR_MORE_DATA || existingMicro[0])
            return 1; // a complete entry, left as it is
    }
    opened = addToRegistry(HKEY_LOCAL_MACHINE, versionKey, &key);
    if (!opened) {
        trace("unable to add registry key", versionKey);
        trace("unable to addJvmToRegistry");
        return 0;
    }
    addJvmSubentries(key, homeValueName, version, micro, javaHome, launcher);
    RegCloseKey(key);
    return 1;
}
