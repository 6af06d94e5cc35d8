// The two list values of the JVM search settings: "jvmMachine" and
// "jvmSearchFolders" (control/JvmSearchSettings.h).
#include "util/text.h"

#include "control/JvmSearchSettings.h"

enum { ItemCapacity = 16 }; // the longest item, "javahome", and room to see a longer one

// The next comma-separated item of the list at *at into item; false when
// the list is done. Blanks are kept, as in every value, so "x64, x86" holds
// the unknown item " x86". An item too long for the buffer comes back cut,
// which no name matches.
static bool nextItem(const char **at, char *item)
{
    const char *start = *at;
    if (!start)
        return false;
    const char *comma = strchr(start, ',');
    const char *end = comma ? comma : start + strlen(start);
    *at = comma ? comma + 1 : NULL;
    textCopyN(item, ItemCapacity, start, (size_t)(end - start));
    return true;
}

static unsigned machineNamed(const char *item)
{
    static const unsigned Machines[] = {MachineX86, MachineX64, MachineArm64};
    for (size_t i = 0; i < sizeof Machines / sizeof Machines[0]; i++)
        if (textCompareNoCase(item, machineShortName(Machines[i])) == 0)
            return Machines[i];
    return MachineUnknown;
}

Flag parseJvmMachineValue(const char *value, JvmMachineSetting *setting)
{
    JvmMachineSetting parsed = {JvmMachineAny, 0, {0, 0, 0}};
    *setting = parsed;
    if (!value)
        return 0;
    char item[ItemCapacity];
    const char *at = value;
    if (nextItem(&at, item) && !at) {
        // a single word: any, native, or a list of one
        if (textCompareNoCase(item, "any") == 0)
            return 1;
        if (textCompareNoCase(item, "native") == 0) {
            setting->choice = JvmMachineNative;
            return 1;
        }
    }
    at = value;
    while (nextItem(&at, item)) {
        unsigned machine = machineNamed(item);
        if (!machine)
            return 0;
        bool repeated = false;
        for (unsigned i = 0; i < parsed.count; i++)
            repeated = repeated || parsed.machines[i] == machine;
        if (!repeated)
            parsed.machines[parsed.count++] = machine;
    }
    parsed.choice = JvmMachineListed;
    *setting = parsed;
    return 1;
}

Flag parseJvmSearchFolders(const char *value, unsigned *folders)
{
    *folders = JvmFoldersNone;
    if (!value)
        return 0;
    char item[ItemCapacity];
    const char *at = value;
    if (nextItem(&at, item) && !at && textCompareNoCase(item, "none") == 0)
        return 1;
    unsigned parsed = JvmFoldersNone;
    at = value;
    while (nextItem(&at, item)) {
        if (textCompareNoCase(item, "vendors") == 0)
            parsed |= JvmFoldersVendors;
        else if (textCompareNoCase(item, "javahome") == 0)
            parsed |= JvmFoldersJavaHome;
        else
            return 0;
    }
    *folders = parsed;
    return 1;
}

void describeJvmMachineSetting(const JvmMachineSetting *setting, char *text, size_t capacity)
{
    textCopy(text, capacity, "any");
    if (!setting || setting->choice == JvmMachineAny)
        return;
    if (setting->choice == JvmMachineNative) {
        textCopy(text, capacity, "native");
        return;
    }
    textCopy(text, capacity, "");
    for (unsigned i = 0; i < setting->count && i < JvmMachineListCapacity; i++) {
        if (i)
            textAppend(text, capacity, ",");
        textAppend(text, capacity, machineShortName(setting->machines[i]));
    }
}

void describeJvmSearchFolders(unsigned folders, char *text, size_t capacity)
{
    textCopy(text, capacity, "");
    if (folders & JvmFoldersVendors)
        textAppend(text, capacity, "vendors");
    if (folders & JvmFoldersJavaHome)
        textAppend(text, capacity, (folders & JvmFoldersVendors) ? ",javahome" : "javahome");
    if (!folders)
        textCopy(text, capacity, "none");
}
