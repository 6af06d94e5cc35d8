// Reading one version subkey of the walk (JvmRegistryWalk.h): the version the
// rule sees and the Java home, for the search and for qivcheck alike.
#include "util/platform.h"

#include "jvm/find/JvmRegistryWalk.h"
#include "jvm/find/JvmVersion.h"
#include "jvm/find/VersionRule.h"
#include "util/RegistryPath.h"

static const char MicroVersionValue[] = "MicroVersion";
static const char HomeValue[] = "Home";

// Room for a text of JvmRegistryTextLength characters, one byte more to see
// that a longer one does not fit, and the terminator.
enum { RegistryReadSize = JvmRegistryTextLength + 2 };

static void note(Trace *trace, const char *text, const char *detail = NULL)
{
    if (trace && detail)
        trace->trace(text, detail);
    else if (trace)
        trace->trace(text);
}

// A value of the open key as text (its type is not examined) into text
// (JvmRegistryTextLength + 1 bytes). False when the value is absent or its
// text is longer than JvmRegistryTextLength characters; text is then
// unchanged.
static Flag readEntryText(HKEY key, const char *valueName, char *text)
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
static Flag readEntryHome(HKEY key, const char *valueName, char *text)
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

// A subkey in the JavaSoft form: "MicroVersion" completes the version and
// "JavaHome" (without a micro part also "Home") names the home.
static JvmEntryReading readJavaSoftEntry(const JvmRegistryEntry *entry, const JvmVersionBounds *bounds,
                                         Trace *trace, char *version, char *home)
{
    char *entryPath = textAllocFormat("%s\\%s", entry->productKey, entry->subkey);
    char *micro = (char *)malloc(JvmRegistryTextLength + 1);
    HKEY key;
    JvmEntryReading reading = JvmEntryUnread;
    if (!entryPath || !micro) {
        // out of memory: the entry is not tried
    } else if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath, 0, KEY_QUERY_VALUE | entry->view, &key) !=
               ERROR_SUCCESS) {
        note(trace, "no such registry entry", entryPath);
    } else {
        if (readEntryText(key, MicroVersionValue, micro)) {
            appendMicroPart(version, JvmEntryVersionSize, micro);
            readEntryHome(key, JavaHomeValue, home);
        } else {
            if (textCompareNoCase(entry->productKey, JavaSoftPluginKey) == 0) {
                appendRuleMicroPart(version, JvmEntryVersionSize, bounds->required, bounds->minimum);
                note(trace, "no known minor version for", entry->productKey);
            }
            if (!readEntryHome(key, JavaHomeValue, home) && !readEntryHome(key, HomeValue, home))
                note(trace, "no home directory for jvm");
        }
        RegCloseKey(key);
        reading = JvmEntryRead;
    }
    free(entryPath);
    free(micro);
    return reading;
}

// A vendor's subkey: the home from the layout's value, in the first of its
// places that opens and holds one; the version from the subkey's name.
static JvmEntryReading readVendorEntry(const JvmRegistryEntry *entry, Trace *trace, char *version, char *home)
{
    const JvmRegistryLayout *layout = entry->layout;
    Flag haveHome = 0;
    for (int i = 0; !haveHome && i < RegistryLayoutEntryPaths && layout->entryPaths[i]; i++) {
        const char *below = layout->entryPaths[i];
        char *entryPath = below[0] ? textAllocFormat("%s\\%s\\%s", entry->productKey, entry->subkey, below)
                                   : textAllocFormat("%s\\%s", entry->productKey, entry->subkey);
        HKEY key;
        if (!entryPath) {
            // out of memory: the place is not tried
        } else if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath, 0, KEY_QUERY_VALUE | entry->view, &key) !=
                   ERROR_SUCCESS) {
            note(trace, "no such registry entry", entryPath);
        } else {
            haveHome = readEntryHome(key, layout->homeValue, home) && home[0];
            RegCloseKey(key);
        }
        free(entryPath);
    }
    // the version the name carries ("zulu-17" gives 17)
    extractVersionText(version);
    if (!haveHome) {
        home[0] = '\0';
        note(trace, "no home directory for jvm");
        return JvmEntryHomeless;
    }
    trimRegistryHome(home);
    return JvmEntryRead;
}

JvmEntryReading readJvmRegistryEntry(const JvmRegistryEntry *entry, const JvmVersionBounds *bounds, Trace *trace,
                                     char *version, char *home)
{
    textCopy(version, JvmEntryVersionSize, entry->subkey);
    home[0] = '\0';
    if (entry->layout && !entry->layout->javaSoftForm)
        return readVendorEntry(entry, trace, version, home);
    return readJavaSoftEntry(entry, bounds, trace, version, home);
}
