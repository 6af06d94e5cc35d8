// Fuzzes the building of the wizard's argument vector and its one-line form:
// the launcher path and the four control parameters in buffers of exactly
// their capacities (values cut to capacity minus one, as the control-file
// reader leaves them), the install details of any length, and the switches.
// Input: one byte of switches, then the texts separated by NUL bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "install/Install.h"
#include "launch/ArgumentVector.h"
#include "launch/WizardArguments.h"
#include "util/text.h"

enum { Fields = 6 };

static const size_t Capacities[Fields - 1] = {
    PathCapacity,              // jvmPath
    ControlCapacities[ControlJvmExtraSwitches],
    ControlCapacities[ControlClasspathSwitch],
    ControlCapacities[ControlClasspath],
    ControlCapacities[ControlInstallParameters],
};

static size_t words(const char *text)
{
    return *text ? (size_t)countBlanks(text) + 1 : 0;
}

// the launcher path and the control parameters, each of exactly its
// capacity, made once as their owner makes them once per run
static char *buffers[Fields - 1];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < Fields - 1; i++)
        buffers[i] = (char *)malloc(Capacities[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Flag quiet = data[0] & 1, properties = (data[0] >> 1) & 1;
    const char *rest = (const char *)data + 1;
    const char *end = (const char *)data + size;

    char *texts[Fields];
    for (int i = 0; i < Fields; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        size_t length = (size_t)(stop - rest);
        size_t capacity = i < Fields - 1 ? Capacities[i] : length + 1;
        texts[i] = i < Fields - 1 ? buffers[i] : (char *)malloc(capacity); // the details: exact size
        textCopyN(texts[i], capacity, rest, length);
        rest = stop < end ? stop + 1 : end;
    }
    WizardTexts given = {texts[0], texts[1], texts[2], texts[3], texts[4], quiet, properties};
    const char *details = texts[5];

    int capacity = countWizardParameters(given, details);
    char **argv = buildWizardVector(given, details, NULL, NULL);
    if (!argv)
        __builtin_trap();
    size_t entries = 0, expectedLength = 0;
    for (char **entry = argv; *entry; entry++) {
        size_t length = strlen(*entry);
        bool quoted = strchr(*entry, ' ') && !strchr(*entry, '"');
        expectedLength += length + (quoted ? 2 : 0) + (entry == argv ? 0 : 1);
        entries++;
    }
    size_t expectedEntries = 1 + (texts[1][0] ? words(texts[1]) : 0) + 2 + (texts[4][0] ? words(texts[4]) : 1) +
                             (quiet || properties ? 1 : 0) + ((quiet || properties) && details[0] ? 1 : 0);
    if (entries != expectedEntries || (int)entries > capacity)
        __builtin_trap();

    char *line = argumentsLine(argv);
    if (!line || strlen(line) != expectedLength)
        __builtin_trap();
    if (commandLineLength(argv) > expectedLength)
        __builtin_trap();
    free(line);
    freeArgumentVector(argv);

    free(texts[Fields - 1]);
    return 0;
}
