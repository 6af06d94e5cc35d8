// Fuzzes the switch split and the clean-up program's argument with any
// command-line text: the details always fit their buffer and end in a NUL,
// and the window rule agrees with the split.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/text.h"

#include "launcher/CleanupStart.h"
#include "launcher/SwitchSplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char *commandLine = text.data();

    size_t capacity = detailsCapacityFor(commandLine);
    std::vector<char> details(capacity, '#');
    Flag quiet = 0, properties = 0;
    splitSwitches(commandLine, &quiet, &properties, details.data(), capacity);
    if (memchr(details.data(), '\0', capacity) == NULL)
        __builtin_trap();
    if ((quiet || properties) != (hasInstallSwitch(commandLine) != 0))
        __builtin_trap();

    // the same text into a small buffer: cut, never overrun
    char small[8];
    splitSwitches(commandLine, &quiet, &properties, small, sizeof small);
    if (memchr(small, '\0', sizeof small) == NULL)
        __builtin_trap();

    char *argument = cleanupArgument(commandLine);
    free(argument);
    return 0;
}
