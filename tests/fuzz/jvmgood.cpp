// Fuzzes the reading of "jvmGood.txt", which the test class of a candidate
// JVM writes: its first line, at most 998 characters into a 999-byte buffer,
// cut down to the stretch from its first digit to its last, then the
// version rule with bounds as the control file leaves them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/ControlParameters.h"
#include "jvm/find/VersionRule.h"
#include "util/text.h"

enum { ResultsLineCapacity = 999 };

static char *line;
static char *bounds[3];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    line = (char *)malloc(ResultsLineCapacity);
    for (int i = 0; i < 3; i++)
        bounds[i] = (char *)malloc(ControlCapacities[ControlRequiredVersion]);
    return 0;
}

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Input: one byte choosing the bounds, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const char *const rules[][3] = {
        {"1.4", "", ""}, {"", "1.3", "1.5"}, {"", "1.4.2", ""}, {"", "", "1.6"}, {"", "", ""},
    };
    const char *const *rule = rules[data[0] % (sizeof rules / sizeof rules[0])];
    for (int i = 0; i < 3; i++)
        textCopy(bounds[i], ControlCapacities[ControlRequiredVersion], rule[i]);

    FILE *results = fmemopen((void *)(data + 1), size - 1, "r");
    if (!results)
        __builtin_trap();
    if (!fgets(line, ResultsLineCapacity, results))
        line[0] = '\0';
    fclose(results);

    size_t before = strlen(line);
    extractVersionText(line);
    size_t length = strlen(line);
    if (length > before || (length > 0 && (!isDigit(line[0]) || !isDigit(line[length - 1]))))
        __builtin_trap();
    (void)versionMeetsRule(bounds[0], bounds[1], bounds[2], line);
    return 0;
}
