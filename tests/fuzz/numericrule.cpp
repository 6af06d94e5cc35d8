// Fuzzes the numeric version rule: the three bounds as the control file
// leaves them (buffers of 201 bytes) and a found version of any length, from
// the test class's results line or a registry entry. The rule is checked
// against a second, plain reading of its statement, and the order of
// registry names against the properties qsort needs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/ControlParameters.h"
#include "jvm/find/NumericVersionRule.h"
#include "util/text.h"

// The parts as the statement gives them: skip to the first digit; digit runs
// joined by one of ". _ - +"; a leading 1 dropped when more parts follow;
// each part held at 999999999; sixteen parts at most.
static std::vector<unsigned long> parts(const std::string &text)
{
    std::vector<unsigned long> all;
    size_t i = text.find_first_of("0123456789");
    while (i != std::string::npos && i < text.size() && isdigit((unsigned char)text[i])) {
        size_t end = text.find_first_not_of("0123456789", i);
        if (end == std::string::npos)
            end = text.size();
        std::string digits = text.substr(i, end - i);
        size_t first = digits.find_first_not_of('0');
        digits = first == std::string::npos ? "0" : digits.substr(first);
        all.push_back(digits.size() > 9 ? 999999999ul : std::stoul(digits));
        if (end + 1 < text.size() && strchr("._-+", text[end]) && text[end] != '\0' &&
            isdigit((unsigned char)text[end + 1]))
            i = end + 1;
        else
            break;
    }
    if (all.size() > 1 && all[0] == 1)
        all.erase(all.begin());
    if (all.size() > NumericVersionParts)
        all.resize(NumericVersionParts);
    return all;
}

static int againstBound(const std::vector<unsigned long> &found, const std::vector<unsigned long> &bound)
{
    for (size_t i = 0; i < bound.size(); i++) {
        unsigned long value = i < found.size() ? found[i] : 0;
        if (value != bound[i])
            return value < bound[i] ? -1 : 1;
    }
    return 0;
}

static bool expected(const char *required, const char *minimum, const char *maximum, const char *foundText)
{
    std::vector<unsigned long> found = parts(foundText);
    if (required[0]) {
        std::vector<unsigned long> bound = parts(required);
        return !bound.empty() && !found.empty() && againstBound(found, bound) == 0;
    }
    if (minimum[0]) {
        std::vector<unsigned long> bound = parts(minimum);
        if (bound.empty() || found.empty() || againstBound(found, bound) < 0)
            return false;
    }
    if (maximum[0]) {
        std::vector<unsigned long> bound = parts(maximum);
        return !bound.empty() && !found.empty() && againstBound(found, bound) <= 0;
    }
    return true;
}

static int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

static char *bounds[3];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < 3; i++)
        bounds[i] = (char *)malloc(ControlCapacities[ControlRequiredVersion]);
    return 0;
}

// Input: the three bounds and the found version, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *rest = (const char *)data, *end = rest + size;
    for (int i = 0; i < 3; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        textCopyN(bounds[i], ControlCapacities[ControlRequiredVersion], rest, (size_t)(stop - rest));
        rest = stop < end ? stop + 1 : end;
    }
    size_t length = (size_t)(end - rest);
    char *found = (char *)malloc(length + 1);
    textCopyN(found, length + 1, rest, length);

    Flag accepted = numericVersionMeetsRule(bounds[0], bounds[1], bounds[2], found);
    if ((accepted != 0) != expected(bounds[0], bounds[1], bounds[2], found))
        __builtin_trap();

    // the order of registry names: antisymmetric, zero only for equal texts,
    // and consistent with a third name
    const char *a = bounds[0], *b = found, *c = bounds[1];
    int ab = sign(compareNumericVersions(&a, &b)), ba = sign(compareNumericVersions(&b, &a));
    if (ab != -ba || (ab == 0) != (strcmp(a, b) == 0))
        __builtin_trap();
    int bc = sign(compareNumericVersions(&b, &c)), ac = sign(compareNumericVersions(&a, &c));
    if (ab <= 0 && bc <= 0 && ac > 0)
        __builtin_trap();
    free(found);
    return 0;
}
