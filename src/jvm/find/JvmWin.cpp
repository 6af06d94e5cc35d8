#include "util/platform.h"

#include "jvm/find/JvmWin.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmVersion.h"
#include "jvm/find/NumericVersionRule.h"
#include "jvm/find/RegistryView.h"
#include "jvm/find/VersionRule.h"
#include "util/RegistryPath.h"
#include "install/PackageFileNames.h"

static const char PluginType[] = "Java Plug-in";
static const char MicroVersionValue[] = "MicroVersion";
static const char HomeValue[] = "Home";
static const char NotFoundMessage[] = "unable to find a compatible Jvm";

// Room for a text of JvmRegistryTextLength characters, one byte more to see
// that a longer one does not fit, and the terminator.
enum { RegistryReadSize = JvmRegistryTextLength + 2 };

int compareStrings(const void *first, const void *second)
{
    return strcmp(*(char *const *)first, *(char *const *)second);
}

void releaseVersions(JvmVersionList *list, unsigned count)
{
    for (unsigned i = 0; i < count && i < list->capacity; i++) {
        free(list->names[i]);
        list->names[i] = NULL;
    }
}

// The name of subkey number index into name (RegistryReadSize bytes).
// ERROR_SUCCESS only for a name of at most JvmRegistryTextLength characters.
static LONG subkeyName(HKEY key, DWORD index, char *name)
{
    DWORD size = RegistryReadSize - 1;
    LONG status = RegEnumKeyExA(key, index, name, &size, NULL, NULL, NULL, NULL);
    if (status != ERROR_SUCCESS)
        return status;
    if (size > JvmRegistryTextLength)
        return ERROR_MORE_DATA;
    name[size] = '\0';
    return ERROR_SUCCESS;
}

// A value of the open key as text (its type is not examined) into text
// (JvmRegistryTextLength + 1 bytes). False when the value is absent or its
// text is longer than JvmRegistryTextLength characters; text is then
// unchanged.
static Flag readRegistryText(HKEY key, const char *valueName, char *text)
{
    char *buffer = (char *)malloc(RegistryReadSize);
    if (!buffer)
        return 0;
    DWORD size = RegistryReadSize - 1;
    LONG status = RegQueryValueExA(key, valueName, NULL, NULL, (BYTE *)buffer, &size);
    Flag found = 0;
    if (status == ERROR_SUCCESS) {
        if (size > RegistryReadSize - 1)
            size = RegistryReadSize - 1;
        buffer[size] = '\0';
        if (strlen(buffer) <= JvmRegistryTextLength) {
            textCopy(text, JvmRegistryTextLength + 1, buffer);
            found = 1;
        }
    }
    free(buffer);
    return found;
}

// A JVM home of the open key into text (JvmRegistryTextLength + 1 bytes),
// in the 8-bit form that names the folder (its short form where the long
// name does not survive the code page). False when absent, too long, or
// without such a form; text is then unchanged.
static Flag readRegistryHome(HKEY key, const char *valueName, char *text)
{
    char *buffer = (char *)malloc(JvmRegistryTextLength + 1);
    if (!buffer)
        return 0;
    Flag found = readRegistryPath(key, valueName, buffer, JvmRegistryTextLength + 1) == ERROR_SUCCESS;
    if (found)
        textCopy(text, JvmRegistryTextLength + 1, buffer);
    free(buffer);
    return found;
}

void JvmWin::setSearchSettings(const JvmSearchSettings *searchSettings)
{
    if (searchSettings)
        settings = *searchSettings;
    else
        defaultJvmSearchSettings(&settings);
}

Flag JvmWin::searchWindowsForJvm(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                                 const char *jvmType, char *commandName, char *executablePath)
{
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;

    view = 0;
    if (settings.bothViews)
        traceMessage(TraceFilename, "searching registry view", registryViewName(0));
    Flag found = searchView(requiredVersion, minVersion, maxVersion, jvmType, commandName, copy, executablePath);
    if (!found && settings.bothViews) {
        REGSAM other = otherRegistryView();
        if (!other) {
            traceMessage(TraceFilename, "no other registry view on this system");
        } else {
            view = other;
            traceMessage(TraceFilename, "searching registry view", registryViewName(other));
            found = searchView(requiredVersion, minVersion, maxVersion, jvmType, commandName, copy, executablePath);
            view = 0;
        }
    }
    if (!found)
        textCopy(commandName, strlen(copy) + 1, copy);
    free(copy);
    return found;
}

Flag JvmWin::searchView(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                        const char *jvmType, char *commandName, const char *copy, char *executablePath)
{
    size_t commandSize = strlen(copy) + 1;
    layout = NULL;
    Flag found = 0;
    if (jvmType && textCompareNoCase(jvmType, PluginType) == 0) {
        textCopy(commandName, commandSize, copy);
        found = searchRegistryForJvm(PluginEntry, requiredVersion, minVersion, maxVersion, commandName, executablePath);
        traceMessage(TraceFilename, "Java Plugin registry entry had correct jvm info", found);
    } else {
        // "JRE" and "JDK" keep this order too
        textCopy(commandName, commandSize, copy);
        found = searchRegistryForJvm(JreEntry, requiredVersion, minVersion, maxVersion, commandName, executablePath);
        traceMessage(TraceFilename, "JRE registry entry had correct jvm info", found);
        if (!found) {
            textCopy(commandName, commandSize, copy);
            found = searchRegistryForJvm(JdkEntry, requiredVersion, minVersion, maxVersion, commandName, executablePath);
            traceMessage(TraceFilename, "JDK registry entry had correct jvm info", found);
        }
        if (!found) {
            textCopy(commandName, commandSize, copy);
            found = searchRegistryForJvm(PluginEntry, requiredVersion, minVersion, maxVersion, commandName,
                                         executablePath);
            traceMessage(TraceFilename, "Java Plugin registry entry had correct jvm info", found);
        }
    }
    for (int i = 0; settings.modernKeys && !found && i < ModernRegistryLayoutCount; i++) {
        layout = &ModernRegistryLayouts[i];
        textCopy(commandName, commandSize, copy);
        found = searchRegistryForJvm(layout->productKey, requiredVersion, minVersion, maxVersion, commandName,
                                     executablePath);
        char *text = textAllocFormat("%s registry entry had correct jvm info", layout->productKey);
        traceMessage(TraceFilename, text ? text : layout->productKey, found);
        free(text);
    }
    layout = NULL;
    return found;
}

Flag JvmWin::searchRegistryForJvm(const char *productKey, const char *requiredVersion, const char *minVersion,
                                  const char *maxVersion, char *commandName, char *executablePath)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, productKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        traceMessage(TraceFilename, NotFoundMessage);
        return 0;
    }

    unsigned count = getJvmEntryCount(key);
    JvmVersionList list;
    list.capacity = count;
    list.names = count ? (char **)calloc(count, sizeof(char *)) : NULL;
    unsigned kept = list.names ? getAvailableVersions(key, &list) : 0;
    if (kept == 0) {
        free(list.names);
        RegCloseKey(key);
        traceMessage(TraceFilename, NotFoundMessage);
        return 0;
    }

    // the numeric rule tries the highest number first (1.10 before 1.9)
    qsort(list.names, kept, sizeof(char *), settings.numericRule ? compareNumericVersions : compareStrings);
    traceMessage(TraceFilename, "sorted available versions");

    Flag found = findMostRecentJvm(list.names, kept, productKey, requiredVersion, minVersion, maxVersion, commandName,
                                   executablePath);
    releaseVersions(&list, kept);
    free(list.names);
    RegCloseKey(key);

    if (!found)
        traceMessage(TraceFilename, NotFoundMessage);
    return found;
}

unsigned JvmWin::getJvmEntryCount(HKEY key)
{
    traceMessage(TraceFilename, "counting registry elements");
    char *name = (char *)malloc(RegistryReadSize);
    if (!name)
        return 0;
    unsigned count = 0;
    while (subkeyName(key, count, name) == ERROR_SUCCESS)
        count++;
    free(name);
    return count;
}

unsigned JvmWin::getAvailableVersions(HKEY key, JvmVersionList *list)
{
    traceMessage(TraceFilename, "getting list of available versions");
    char *name = (char *)malloc(RegistryReadSize);
    unsigned kept = 0;
    while (name && kept < list->capacity && subkeyName(key, kept, name) == ERROR_SUCCESS) {
        list->names[kept] = textDuplicate(name);
        if (!list->names[kept])
            break;
        kept++;
    }
    free(name);

    char text[64];
    textFormat(text, sizeof text, "available versions: %u", kept);
    traceMessage(TraceFilename, text);
    return kept;
}

Flag JvmWin::findMostRecentJvm(char **list, unsigned count, const char *productKey, const char *requiredVersion,
                               const char *minVersion, const char *maxVersion, char *commandName,
                               char *executablePath)
{
    traceMessage(TraceFilename, "searching registry entry", productKey);
    char *version = (char *)malloc(JvmEntryVersionSize);
    char *homeDirectory = (char *)malloc(JvmRegistryTextLength + 1);
    Flag found = 0;
    for (unsigned i = count; version && homeDirectory && i-- > 0;) {
        textCopy(version, JvmEntryVersionSize, list[i]);
        traceMessage(TraceFilename, "                 version", version);
        homeDirectory[0] = '\0';
        if (layout && !layout->javaSoftForm)
            found = lookUpVendorEntry(productKey, requiredVersion, minVersion, maxVersion, list[i], commandName,
                                      homeDirectory, executablePath);
        else
            found = lookUpRegistryEntryForJvm(productKey, requiredVersion, minVersion, maxVersion, version,
                                              commandName, homeDirectory, executablePath);
        if (found)
            break;
    }
    free(version);
    free(homeDirectory);
    return found;
}

Flag JvmWin::lookUpRegistryEntryForJvm(const char *productKey, const char *requiredVersion, const char *minVersion,
                                       const char *maxVersion, char *version, char *commandName,
                                       char *homeDirectory, char *executablePath)
{
    homeDirectory[0] = '\0';
    char *entryPath = textAllocFormat("%s\\%s", productKey, version);
    char *micro = (char *)malloc(JvmRegistryTextLength + 1);
    HKEY key;
    Flag found = 0;
    if (!entryPath || !micro) {
        // out of memory: the entry is not tried
    } else if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) {
        traceMessage(TraceFilename, "no such registry entry", entryPath);
    } else {
        if (readRegistryText(key, MicroVersionValue, micro)) {
            appendMicroPart(version, JvmEntryVersionSize, micro);
            readRegistryHome(key, JavaHomeValue, homeDirectory);
        } else {
            if (textCompareNoCase(productKey, PluginEntry) == 0) {
                appendRuleMicroPart(version, JvmEntryVersionSize, requiredVersion, minVersion);
                traceMessage(TraceFilename, "no known minor version for", productKey);
            }
            if (!readRegistryHome(key, JavaHomeValue, homeDirectory) &&
                !readRegistryHome(key, HomeValue, homeDirectory))
                traceMessage(TraceFilename, "no home directory for jvm");
        }
        RegCloseKey(key);

        JvmOk jvmOk;
        jvmOk.setHwnd(hwnd);
        jvmOk.setSearchSettings(&settings);
        found = jvmOk.jvmCorrectVersion(requiredVersion, minVersion, maxVersion, version, homeDirectory, commandName,
                                        executablePath);
    }
    free(entryPath);
    free(micro);
    traceMessage(TraceFilename, "found jvm", found);
    return found;
}

Flag JvmWin::lookUpVendorEntry(const char *productKey, const char *requiredVersion, const char *minVersion,
                               const char *maxVersion, const char *name, char *commandName, char *homeDirectory,
                               char *executablePath)
{
    homeDirectory[0] = '\0';
    Flag haveHome = 0;
    for (int i = 0; !haveHome && i < RegistryLayoutEntryPaths && layout->entryPaths[i]; i++) {
        const char *below = layout->entryPaths[i];
        char *entryPath = below[0] ? textAllocFormat("%s\\%s\\%s", productKey, name, below)
                                   : textAllocFormat("%s\\%s", productKey, name);
        HKEY key;
        if (!entryPath) {
            // out of memory: the entry is not tried
        } else if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) {
            traceMessage(TraceFilename, "no such registry entry", entryPath);
        } else {
            haveHome = readRegistryHome(key, layout->homeValue, homeDirectory) && homeDirectory[0];
            RegCloseKey(key);
        }
        free(entryPath);
    }

    Flag found = 0;
    if (!haveHome) {
        traceMessage(TraceFilename, "no home directory for jvm");
    } else {
        trimRegistryHome(homeDirectory);
        // the version the name carries ("zulu-17" gives 17)
        char *version = textDuplicate(name);
        if (version) {
            extractVersionText(version);
            JvmOk jvmOk;
            jvmOk.setHwnd(hwnd);
            jvmOk.setSearchSettings(&settings);
            found = jvmOk.jvmCorrectVersion(requiredVersion, minVersion, maxVersion, version, homeDirectory,
                                            commandName, executablePath);
            free(version);
        }
    }
    traceMessage(TraceFilename, "found jvm", found);
    return found;
}
