// qivcheck --machine's listing: the registry walk of the JVM search itself
// (jvm/find/JvmRegistryWalk.h), read-only and silent: the same product keys
// in the same order, the same sort of the version subkeys, the same
// micro-part and home rules, and the launcher paths the test run looks for;
// nothing is started and nothing written.
#include "util/platform.h"

#include "check/MachineJvms.h"
#include "jvm/find/JvmRegistryWalk.h"
#include "jvm/find/RegistryView.h"
#include "package/PackageFileNames.h"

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
        names[1] = traceMarker ? JavawLauncherFilename : JavaLauncherFilename;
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

// The entry as the search reads it, with the launcher it would test; an
// entry the search cannot read is passed over.
static void addJvm(MachineJvmList *list, const MachineSearch *search, const JvmRegistryEntry *entry)
{
    MachineJvm *grown = (MachineJvm *)realloc(list->items, (list->count + 1) * sizeof(MachineJvm));
    if (!grown)
        return;
    list->items = grown;
    char *version = (char *)calloc(1, JvmEntryVersionSize);
    char *home = (char *)calloc(1, JvmRegistryTextLength + 1);
    char *launcher = (char *)calloc(1, JvmExecutablePathSize);
    char *subkey = textDuplicate(entry->subkey);
    if (!version || !home || !launcher || !subkey ||
        readJvmRegistryEntry(entry, &search->bounds, NULL, version, home) == JvmEntryUnread) {
        free(version);
        free(home);
        free(launcher);
        free(subkey);
        return;
    }
    findLauncher(home, search->jvmCommandName, search->traceMarker, launcher, JvmExecutablePathSize);
    MachineJvm *jvm = &list->items[list->count];
    jvm->productKey = entry->productKey;
    jvm->view = search->settings.bothViews ? registryViewName(entry->view) : "";
    jvm->subkey = subkey;
    jvm->version = version;
    jvm->home = home;
    jvm->launcher = launcher;
    jvm->ruleAccepts = search->bounds.accepts(version);
    list->count++;
}

struct Listing {
    MachineJvmList *list;
    const MachineSearch *search;
};

static Flag listEntry(void *context, const JvmRegistryEntry *entry)
{
    Listing *listing = (Listing *)context;
    addJvm(listing->list, listing->search, entry);
    return 0; // every entry is listed
}

bool listMachineJvms(const MachineSearch *search, MachineJvmList *list)
{
    memset(list, 0, sizeof *list);
    list->searched = 1;
    Listing listing = {list, search};
    JvmRegistryWalk walk = {&search->bounds, search->jvmType, &search->settings, NULL, listEntry, &listing};
    walkJvmRegistry(&walk);
    return true;
}
