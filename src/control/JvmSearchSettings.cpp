#include "util/text.h"

#include "control/ControlGrammar.h"
#include "control/JvmSearchSettings.h"

void defaultJvmSearchSettings(JvmSearchSettings *settings)
{
    if (!settings)
        return;
    settings->modernKeys = 0;
    settings->bothViews = 0;
    settings->numericRule = 0;
    settings->testTimeout = 0;
    parseJvmMachineValue("any", &settings->machine);
    settings->folders = JvmFoldersNone;
    settings->anyKey = 0;
}

// A whole number of seconds from 1 to a day, digits only; 0 otherwise.
static unsigned long timeoutSeconds(const char *value)
{
    if (!value[0])
        return 0;
    unsigned long seconds = 0;
    for (const char *c = value; *c; c++) {
        if (*c < '0' || *c > '9')
            return 0;
        seconds = seconds * 10 + (unsigned long)(*c - '0');
        if (seconds > JvmTestTimeoutLimit)
            return 0; // also stops any overflow
    }
    return seconds;
}

// Chooses between two value names, ignoring case: 0 for the first (the
// default), 1 for the second, -1 for anything else.
static int choice(const char *value, const char *first, const char *second)
{
    if (textCompareNoCase(value, first) == 0)
        return 0;
    if (textCompareNoCase(value, second) == 0)
        return 1;
    return -1;
}

int storeJvmSearchLine(const char *line, JvmSearchSettings *settings, char *note, size_t noteCapacity)
{
    if (note && noteCapacity)
        note[0] = '\0';
    const char *value = NULL;
    int key = jvmSearchKeyOfLine(line, &value);
    if (key < 0 || !settings)
        return -1;
    settings->anyKey = 1;

    static const char *const Names[JvmSearchKeyCount][2] = {
        {"classic", "modern"},
        {"own", "both"},
        {"text", "numeric"},
        {NULL, NULL},
        {NULL, NULL},
        {NULL, NULL},
    };
    if (key == JvmTestTimeoutKey) {
        settings->testTimeout = timeoutSeconds(value);
        if (!settings->testTimeout && note)
            textFormat(note, noteCapacity, "%s: not a whole number of seconds from 1 to %d, ignored: %s",
                       JvmSearchKeys[key], (int)JvmTestTimeoutLimit, value);
        return key;
    }
    if (key == JvmMachineKey) {
        if (!parseJvmMachineValue(value, &settings->machine) && note)
            textFormat(note, noteCapacity, "%s: not any, native or a list of x86, x64, arm64, taking any: %s",
                       JvmSearchKeys[key], value);
        return key;
    }
    if (key == JvmSearchFoldersKey) {
        if (!parseJvmSearchFolders(value, &settings->folders) && note)
            textFormat(note, noteCapacity, "%s: not none or a list of vendors, javahome, taking none: %s",
                       JvmSearchKeys[key], value);
        return key;
    }
    int chosen = choice(value, Names[key][0], Names[key][1]);
    if (chosen < 0 && note)
        textFormat(note, noteCapacity, "%s: unknown value, taking %s: %s", JvmSearchKeys[key], Names[key][0], value);
    Flag on = chosen == 1 ? 1 : 0;
    if (key == JvmSearchKeysKey)
        settings->modernKeys = on;
    else if (key == JvmRegistryViewKey)
        settings->bothViews = on;
    else
        settings->numericRule = on;
    return key;
}

void describeJvmSearchSettings(const JvmSearchSettings *settings, char *text, size_t capacity)
{
    if (!settings) {
        textCopy(text, capacity, "");
        return;
    }
    char timeout[32];
    if (settings->testTimeout)
        textFormat(timeout, sizeof timeout, "%lu s", settings->testTimeout);
    else
        textCopy(timeout, sizeof timeout, "none");
    textFormat(text, capacity, "JVM search: keys %s, registry view %s, version rule %s, test time-out %s",
               settings->modernKeys ? "modern" : "classic", settings->bothViews ? "both" : "own",
               settings->numericRule ? "numeric" : "text", timeout);
    char value[64];
    if (settings->machine.choice != JvmMachineAny) {
        describeJvmMachineSetting(&settings->machine, value, sizeof value);
        textAppend(text, capacity, ", machine ");
        textAppend(text, capacity, value);
    }
    if (settings->folders) {
        describeJvmSearchFolders(settings->folders, value, sizeof value);
        textAppend(text, capacity, ", folders ");
        textAppend(text, capacity, value);
    }
}
