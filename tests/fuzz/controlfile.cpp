// Fuzzes the reading of "qiv.control" as the control-file reader does it:
// lines of at most 998 characters into the 1001-byte line buffer, each value
// stored into its parameter's buffer of exactly its capacity, the JVM
// switches cleaned of extra back slashes, then the defaults and the launcher
// name; the JVM search keys into their settings; and the
// "configureWinRegistry" look-ups of the JVM location record
// and of the JVM configuration over the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/ControlGrammar.h"
#include "control/ControlValues.h"
#include "control/JvmSearchSettings.h"
#include "util/text.h"

static void checkRemoval(void *, const char *before, const char *after)
{
    if (strlen(after) + 1 != strlen(before))
        __builtin_trap();
}

static FILE *openText(const uint8_t *data, size_t size)
{
    return size ? fmemopen((void *)data, size, "r") : NULL;
}

static bool hasUpperCase(const char *text)
{
    for (; *text; text++)
        if (*text >= 'A' && *text <= 'Z')
            return true;
    return false;
}

// The store, its buffers each of exactly its capacity, made once as the
// owner makes it once per run; every input starts with it empty.
static ControlParameters *store;
static char *line;
static char *note;
enum { NoteCapacity = ControlLineCapacity + 100 }; // as the reader has it

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    store = new ControlParameters();
    if (!store->ready())
        __builtin_trap();
    line = (char *)malloc(ControlLineCapacity);
    note = (char *)malloc(NoteCapacity);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    store->forgetKeyValues();
    char *const *parameters = store->texts();
    JvmSearchSettings &settings = store->search;
    FILE *file = openText(data, size);
    while (file && readControlLine(file, line)) {
        if (strlen(line) > ControlLineRead || strchr(line, '\n'))
            __builtin_trap();
        // a line of a JVM search key assigns no parameter
        if (storeJvmSearchLine(line, &settings, note, NoteCapacity) >= 0) {
            if (storeControlLine(line, store) != -1 || strlen(note) >= NoteCapacity)
                __builtin_trap();
            continue;
        }
        int key = storeControlLine(line, store);
        if (key == ControlJvmExtraSwitches && parameters[key][0])
            removeExtraBackSlashesFrom(parameters[key], checkRemoval, NULL);
    }
    if (file)
        fclose(file);

    if (settings.testTimeout > JvmTestTimeoutLimit || settings.modernKeys > 1 || settings.bothViews > 1 ||
        settings.numericRule > 1)
        __builtin_trap();

    // the folder has back slashes only; a kept back slash of the switches
    // stands before a file-name character or at the end
    if (strchr(parameters[ControlPredefinedJvmInstallDir], '/'))
        __builtin_trap();
    for (const char *c = parameters[ControlJvmExtraSwitches]; *c; c++)
        if (*c == '\\' && !isFilenameChar(c[1]))
            __builtin_trap();

    bool userTrace = size > 0 && (data[0] & 1);
    applyControlDefaults(store, userTrace);
    if (!parameters[ControlClasspath][0] || !parameters[ControlJvmType][0] ||
        !parameters[ControlJvmCommandName][0] || hasUpperCase(parameters[ControlJvmCommandName]))
        __builtin_trap();
    if (!parameters[ControlRequiredVersion][0] && !parameters[ControlMinVersion][0])
        __builtin_trap();
    for (int i = 0; i < ControlKeyCount; i++)
        if (strlen(parameters[i]) >= ControlCapacities[i])
            __builtin_trap();

    // "configureWinRegistry" as the JVM location record (998 characters a
    // read) and the JVM configuration (999) look for it: the first line with
    // the key decides
    const int charactersPerRead[] = {ControlLineRead, 999};
    for (int reader = 0; reader < 2; reader++) {
        file = openText(data, size);
        while (file && readControlLine(file, line, charactersPerRead[reader])) {
            if (strlen(line) > (size_t)charactersPerRead[reader])
                __builtin_trap();
            const char *value = controlLineValue(line, "configureWinRegistry");
            if (value) {
                (void)configureRegistryAnswer(value);
                break;
            }
        }
        if (file)
            fclose(file);
    }
    return 0;
}
