// Fuzzes the split of the bootstrapper's own command line into the "-q" and
// "-s" switches and the install details: the text after the program name as
// the platform hands it over (any length), the details buffer its owner
// sizes for it, and the one-byte buffer it falls back on when memory runs
// out; and the window thread's test for a switch.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "launcher/SwitchSplit.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *commandLine = (char *)malloc(size + 1);
    textCopyN(commandLine, size + 1, (const char *)data, size);

    Flag quiet = 0, properties = 0;
    size_t capacity = detailsCapacityFor(commandLine);
    char *details = (char *)malloc(capacity);
    splitSwitches(commandLine, &quiet, &properties, details, capacity);
    size_t length = strlen(details);
    if (length >= capacity || length > strlen(commandLine))
        __builtin_trap();
    if (!quiet && !properties && length > 0)
        __builtin_trap();
    if ((quiet || properties) != (hasInstallSwitch(commandLine) != 0))
        __builtin_trap();

    char noDetails[1] = "";
    Flag quietAgain = 0, propertiesAgain = 0;
    splitSwitches(commandLine, &quietAgain, &propertiesAgain, noDetails, sizeof noDetails);
    if (noDetails[0] || quietAgain != quiet || propertiesAgain != properties)
        __builtin_trap();

    free(details);
    free(commandLine);
    return 0;
}
