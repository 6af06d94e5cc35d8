#include "util/platform.h"

#include "jvm/find/JvmRegistryWalk.h"
#include "jvm/find/RegistryView.h"

static const char NotFoundMessage[] = "unable to find a compatible Jvm";

// Room for a text of JvmRegistryTextLength characters, one byte more to see
// that a longer one does not fit, and the terminator.
enum { RegistryReadSize = JvmRegistryTextLength + 2 };

// The classic keys with the line that reports each one's outcome.
struct ClassicKey {
    const char *productKey;
    const char *outcome;
};
static const ClassicKey PluginKey = {JavaSoftPluginKey, "Java Plugin registry entry had correct jvm info"};
static const ClassicKey ClassicKeys[] = {
    {JavaSoftJreKey, "JRE registry entry had correct jvm info"},
    {JavaSoftJdkKey, "JDK registry entry had correct jvm info"},
    PluginKey,
};

static void note(Trace *trace, const char *text)
{
    if (trace)
        trace->trace(text);
}

static void note(Trace *trace, const char *text, const char *detail)
{
    if (trace)
        trace->trace(text, detail);
}

static void note(Trace *trace, const char *text, Flag flag)
{
    if (trace)
        trace->trace(text, flag);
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

// The version subkey names of one product key.
struct VersionNames {
    char **names;      // each allocated to its length
    unsigned capacity; // room for this many names
    unsigned count;    // names kept
};

// Number of subkeys of an open key.
static unsigned countSubkeys(HKEY key, Trace *trace)
{
    note(trace, "counting registry elements");
    char *name = (char *)malloc(RegistryReadSize);
    if (!name)
        return 0;
    unsigned count = 0;
    while (subkeyName(key, count, name) == ERROR_SUCCESS)
        count++;
    free(name);
    return count;
}

// Fills the list with the subkey names (no more than its capacity).
static void readSubkeyNames(HKEY key, VersionNames *list, Trace *trace)
{
    note(trace, "getting list of available versions");
    char *name = (char *)malloc(RegistryReadSize);
    while (name && list->count < list->capacity && subkeyName(key, list->count, name) == ERROR_SUCCESS) {
        list->names[list->count] = textDuplicate(name);
        if (!list->names[list->count])
            break;
        list->count++;
    }
    free(name);

    char text[64];
    textFormat(text, sizeof text, "available versions: %u", list->count);
    note(trace, text);
}

static void releaseNames(VersionNames *list)
{
    for (unsigned i = 0; i < list->count; i++)
        free(list->names[i]);
    free(list->names);
}

// The sorted names tried from the last to the first.
static Flag visitNames(const JvmRegistryWalk *walk, const JvmRegistryEntry *key, const VersionNames *list)
{
    note(walk->trace, "searching registry entry", key->productKey);
    JvmRegistryEntry entry = *key;
    for (unsigned i = list->count; i-- > 0;) {
        note(walk->trace, "                 version", list->names[i]);
        entry.subkey = list->names[i];
        if (walk->visit(walk->context, &entry))
            return 1;
    }
    return 0;
}

// One product key.
static Flag walkProductKey(const JvmRegistryWalk *walk, REGSAM view, const JvmRegistryLayout *layout,
                           const char *productKey)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, productKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        note(walk->trace, NotFoundMessage);
        return 0;
    }

    VersionNames list;
    list.capacity = countSubkeys(key, walk->trace);
    list.count = 0;
    list.names = list.capacity ? (char **)calloc(list.capacity, sizeof(char *)) : NULL;
    if (list.names)
        readSubkeyNames(key, &list, walk->trace);
    Flag stopped = 0;
    if (list.count) {
        // the numeric rule tries the highest number first (1.10 before 1.9)
        qsort(list.names, list.count, sizeof(char *), walk->bounds->order());
        note(walk->trace, "sorted available versions");
        JvmRegistryEntry entry = {view, layout, productKey, NULL};
        stopped = visitNames(walk, &entry, &list);
    }
    releaseNames(&list);
    RegCloseKey(key);

    if (!stopped)
        note(walk->trace, NotFoundMessage);
    return stopped;
}

static Flag walkClassicKey(const JvmRegistryWalk *walk, REGSAM view, const ClassicKey *classic)
{
    Flag stopped = walkProductKey(walk, view, NULL, classic->productKey);
    note(walk->trace, classic->outcome, stopped);
    return stopped;
}

// The classic keys and, when asked for, the modern ones, in one view.
static Flag walkView(const JvmRegistryWalk *walk, REGSAM view)
{
    Flag stopped = 0;
    JvmLauncherChoice choice = {walk->jvmType, NULL};
    if (choice.pluginOnly()) {
        stopped = walkClassicKey(walk, view, &PluginKey);
    } else {
        // "JRE" and "JDK" keep this order too
        for (size_t i = 0; !stopped && i < sizeof ClassicKeys / sizeof ClassicKeys[0]; i++)
            stopped = walkClassicKey(walk, view, &ClassicKeys[i]);
    }
    for (int i = 0; walk->settings->modernKeys && !stopped && i < ModernRegistryLayoutCount; i++) {
        const JvmRegistryLayout *layout = &ModernRegistryLayouts[i];
        stopped = walkProductKey(walk, view, layout, layout->productKey);
        if (walk->trace) {
            char *text = textAllocFormat("%s registry entry had correct jvm info", layout->productKey);
            note(walk->trace, text ? text : layout->productKey, stopped);
            free(text);
        }
    }
    return stopped;
}

Flag walkJvmRegistry(const JvmRegistryWalk *walk)
{
    Flag bothViews = walk->settings->bothViews;
    if (bothViews)
        note(walk->trace, "searching registry view", registryViewName(0));
    Flag stopped = walkView(walk, 0);
    if (!stopped && bothViews) {
        REGSAM other = otherRegistryView();
        if (!other) {
            note(walk->trace, "no other registry view on this system");
        } else {
            note(walk->trace, "searching registry view", registryViewName(other));
            stopped = walkView(walk, other);
        }
    }
    return stopped;
}
