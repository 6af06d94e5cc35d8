// Fuzzes what an author gives tavrix-pack to name a setup program: the
// input as an icon file, and split at its first two zero bytes into a
// version, a name and a publisher for the version block's lines. Whatever
// comes in: an accepted version is four numbers with three dots, every line
// of the script holds one statement, and in the version block a "$" never
// starts anything but makensis's own "${U+24}".
#include <cstdint>
#include <string>

#include "pack/SetupIdentity.h"

static void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input((const char *)data, size), error;
    isIconFile(input, &error);

    size_t first = input.find('\0');
    size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    SetupIdentity identity;
    identity.version = input.substr(0, first);
    if (first != std::string::npos)
        identity.name = input.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        identity.publisher = input.substr(second + 1);

    std::string four;
    if (versionNumbers(identity.version, &four, &error)) {
        int dots = 0;
        for (char c : four) {
            check(c == '.' || (c >= '0' && c <= '9'));
            dots += c == '.';
        }
        check(dots == 3);
    }
    std::string lines;
    if (!identityScriptLines(identity, "folder", "files/icon", &lines, &error))
        return 0;
    size_t start = 0;
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = lines.substr(start, end - start);
        check(!line.empty() && line.find('\r') == std::string::npos);
        if (line.compare(0, 16, "VIAddVersionKey ") == 0)
            for (size_t dollar = line.find('$'); dollar != std::string::npos; dollar = line.find('$', dollar + 1))
                check(line.compare(dollar, 7, "${U+24}") == 0 || line.compare(dollar, 3, "$\\\"") == 0);
    }
    check(start == lines.size()); // ends with a line end
    return 0;
}
