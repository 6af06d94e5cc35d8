// The registry walk of the JVM search, read-only: the same product keys in
// the same order (the modern keys after the classic ones, the program's own
// registry view before the other one, as the JVM search settings ask), the
// same sort of the version subkeys (tried from the last to the first), the
// same micro-part and home rules, and the same launcher paths the test run
// looks for; nothing is started and nothing written.
#include "util/platform.h"

#include "check/MachineJvms.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmVersion.h"
#include "jvm/find/JvmWin.h"
#include "jvm/find/NumericVersionRule.h"
#include "jvm/find/RegistryLayouts.h"
#include "jvm/find/RegistryView.h"
#include "jvm/find/VersionRule.h"
#include "install/PackageFileNames.h"

static const char PluginType[] = "Java Plug-in";
enum { RegistryReadSize = JvmRegistryTextLength + 2 };

static bool readText(HKEY key, const char *valueName, char *text)
{
    DWORD size = RegistryReadSize - 1;
    if (RegQueryValueExA(key, valueName, NULL, NULL, (BYTE *)text, &size) != ERROR_SUCCESS)
        return false;
    if (size > RegistryReadSize - 1)
        size = RegistryReadSize - 1;
    text[size] = '\0';
    return strlen(text) <= JvmRegistryTextLength;
}

static bool fileExists(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The launcher the test run would find under home: home\name, then
// home\bin\name; for a name beginning with "jre", the same with java.exe
// (javaw.exe when the package holds "jinstall.sem").
static void findLauncher(const char *home, const char *commandName, Flag traceMarker, char *launcher,
                         size_t capacity)
{
    const char *names[2] = {commandName, NULL};
    if (textStartsWith(commandName, "jre"))
        names[1] = traceMarker ? "javaw.exe" : "java.exe";
    for (int n = 0; n < 2 && names[n]; n++) {
        textFormat(launcher, capacity, "%s\\%s", home, names[n]);
        if (fileExists(launcher))
            return;
        textFormat(launcher, capacity, "%s\\bin\\%s", home, names[n]);
        if (fileExists(launcher))
            return;
    }
    launcher[0] = '\0';
}

// Reads one value of the key below the version subkey (entryPath, "" for
// the subkey itself) into text.
static bool readEntryText(REGSAM view, const char *productKey, const char *subkey, const char *below,
                          const char *valueName, char *text)
{
    char *path = below[0] ? textAllocFormat("%s\\%s\\%s", productKey, subkey, below)
                          : textAllocFormat("%s\\%s", productKey, subkey);
    HKEY key;
    bool found = false;
    if (path && RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, &key) == ERROR_SUCCESS) {
        found = readText(key, valueName, text) && text[0];
        RegCloseKey(key);
    }
    free(path);
    return found;
}

static Flag ruleAccepts(const MachineSearch *search, const char *version)
{
    return search->settings.numericRule
               ? numericVersionMeetsRule(search->requiredVersion, search->minVersion, search->maxVersion, version)
               : versionMeetsRule(search->requiredVersion, search->minVersion, search->maxVersion, version);
}

static void addJvm(MachineJvmList *list, const MachineSearch *search, REGSAM view, const JvmRegistryLayout *layout,
                   const char *productKey, const char *subkey)
{
    MachineJvm *grown = (MachineJvm *)realloc(list->items, (list->count + 1) * sizeof(MachineJvm));
    if (!grown)
        return;
    list->items = grown;
    MachineJvm *jvm = &list->items[list->count];
    char *version = (char *)calloc(1, JvmEntryVersionSize);
    char *home = (char *)calloc(1, RegistryReadSize);
    char *micro = (char *)calloc(1, RegistryReadSize);
    char *launcher = (char *)calloc(1, JvmExecutablePathSize);
    char *path = textAllocFormat("%s\\%s", productKey, subkey);
    HKEY key;
    bool vendor = layout && !layout->javaSoftForm;
    if (!version || !home || !micro || !launcher || !path ||
        (!vendor && RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)) {
        free(version);
        free(home);
        free(micro);
        free(launcher);
        free(path);
        return;
    }
    textCopy(version, JvmEntryVersionSize, subkey);
    if (vendor) {
        // the version the name carries, the home from the vendor's value
        extractVersionText(version);
        bool found = false;
        for (int i = 0; !found && i < RegistryLayoutEntryPaths && layout->entryPaths[i]; i++)
            found = readEntryText(view, productKey, subkey, layout->entryPaths[i], layout->homeValue, home);
        if (found)
            trimRegistryHome(home);
        else
            home[0] = '\0';
    } else if (readText(key, "MicroVersion", micro)) {
        appendMicroPart(version, JvmEntryVersionSize, micro);
        if (!readText(key, JavaHomeValue, home))
            home[0] = '\0';
    } else {
        if (textCompareNoCase(productKey, PluginEntry) == 0)
            appendRuleMicroPart(version, JvmEntryVersionSize, search->requiredVersion, search->minVersion);
        if (!readText(key, JavaHomeValue, home) && !readText(key, "Home", home))
            home[0] = '\0';
    }
    if (!vendor)
        RegCloseKey(key);
    findLauncher(home, search->jvmCommandName, search->traceMarker, launcher, JvmExecutablePathSize);
    jvm->productKey = productKey;
    jvm->view = search->settings.bothViews ? registryViewName(view) : "";
    jvm->subkey = textDuplicate(subkey);
    jvm->version = version;
    jvm->home = home;
    jvm->launcher = launcher;
    jvm->ruleAccepts = ruleAccepts(search, version);
    list->count++;
    free(micro);
    free(path);
}

static void listProductKey(MachineJvmList *list, const MachineSearch *search, REGSAM view,
                           const JvmRegistryLayout *layout, const char *productKey)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, productKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return;
    char **names = NULL;
    unsigned count = 0;
    char *name = (char *)malloc(RegistryReadSize);
    for (DWORD index = 0; name; index++) {
        DWORD size = RegistryReadSize - 1;
        if (RegEnumKeyExA(key, index, name, &size, NULL, NULL, NULL, NULL) != ERROR_SUCCESS ||
            size > JvmRegistryTextLength)
            break;
        name[size] = '\0';
        char **grown = (char **)realloc(names, (count + 1) * sizeof(char *));
        if (!grown)
            break;
        names = grown;
        names[count] = textDuplicate(name);
        if (!names[count])
            break;
        count++;
    }
    free(name);
    RegCloseKey(key);
    qsort(names, count, sizeof(char *), search->settings.numericRule ? compareNumericVersions : compareStrings);
    for (unsigned i = count; i-- > 0;)
        addJvm(list, search, view, layout, productKey, names[i]);
    for (unsigned i = 0; i < count; i++)
        free(names[i]);
    free(names);
}

static void listView(MachineJvmList *list, const MachineSearch *search, REGSAM view)
{
    if (search->jvmType && textCompareNoCase(search->jvmType, PluginType) == 0) {
        listProductKey(list, search, view, NULL, PluginEntry);
    } else {
        listProductKey(list, search, view, NULL, JreEntry);
        listProductKey(list, search, view, NULL, JdkEntry);
        listProductKey(list, search, view, NULL, PluginEntry);
    }
    for (int i = 0; search->settings.modernKeys && i < ModernRegistryLayoutCount; i++)
        listProductKey(list, search, view, &ModernRegistryLayouts[i], ModernRegistryLayouts[i].productKey);
}

bool listMachineJvms(const MachineSearch *search, MachineJvmList *list)
{
    memset(list, 0, sizeof *list);
    list->searched = 1;
    listView(list, search, 0);
    REGSAM other = search->settings.bothViews ? otherRegistryView() : 0;
    if (other)
        listView(list, search, other);
    return true;
}
