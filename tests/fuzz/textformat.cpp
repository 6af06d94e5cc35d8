// Fuzzes the bounded helpers' formatter against the host's snprintf: the
// input chooses one conversion the formatter knows (flags, width or *,
// precision or .*, length), its argument, a text before and after it, and
// the capacity; the formatter's text must be snprintf's cut to that
// capacity, terminated, with no byte written past it. A null %s (which the
// host prints differently under a precision) is not chosen.
#include <cstdint>
#include <cstring>
#include <string>

#include "util/text.h"

namespace {

struct Input {
    const uint8_t *data;
    size_t size;
    uint8_t byte()
    {
        if (!size)
            return 0;
        size--;
        return *data++;
    }
    uint64_t wide()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; i++)
            value = value << 8 | byte();
        return value;
    }
};

template <typename Value>
void compare(const std::string &format, size_t capacity, bool starWidth, int width, bool starPrecision, int precision,
             Value value)
{
    char expected[512], got[512];
    int whole;
    size_t length;
    memset(got, '#', sizeof got);
    // the * arguments come first, in the order of the format
    if (starWidth && starPrecision) {
        whole = snprintf(expected, sizeof expected, format.c_str(), width, precision, value);
        length = textFormat(got, capacity, format.c_str(), width, precision, value);
    } else if (starWidth || starPrecision) {
        int star = starWidth ? width : precision;
        whole = snprintf(expected, sizeof expected, format.c_str(), star, value);
        length = textFormat(got, capacity, format.c_str(), star, value);
    } else {
        whole = snprintf(expected, sizeof expected, format.c_str(), value);
        length = textFormat(got, capacity, format.c_str(), value);
    }
    if (whole < 0 || (size_t)whole >= sizeof expected)
        return; // beyond the comparison's buffer (the widths below keep it inside)
    if (capacity == 0) {
        if (length != 0 || got[0] != '#')
            __builtin_trap();
        return;
    }
    size_t kept = (size_t)whole < capacity - 1 ? (size_t)whole : capacity - 1;
    if (length != kept || memcmp(got, expected, kept) != 0 || got[kept] != '\0' || got[capacity] != '#')
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in = {data, size};
    static const char Conversions[] = "sdiuxXoc%";
    static const char *const Lengths[] = {"", "hh", "h", "l", "ll", "z"};
    uint8_t choice = in.byte();
    char conversion = Conversions[choice % (sizeof Conversions - 1)];
    const char *lengthName = Lengths[(choice >> 4) % 6];
    if (conversion == 's' || conversion == 'c' || conversion == '%')
        lengthName = "";

    uint8_t flags = in.byte();
    if (conversion == '%')
        flags = 0;
    std::string directive = "%";
    if (flags & 1)
        directive += '-';
    if (flags & 2)
        directive += '0';
    if (flags & 4)
        directive += '+';
    if (flags & 8)
        directive += ' ';
    bool starWidth = false, starPrecision = false;
    int width = (int)(int8_t)in.byte() % 100, precision = (int)(int8_t)in.byte() % 100;
    if (conversion != '%') {
        if (flags & 16) {
            starWidth = true;
            directive += '*';
        } else if (width > 0) {
            directive += std::to_string(width);
        }
        if (flags & 32) {
            starPrecision = true;
            directive += ".*";
        } else if (flags & 64) {
            directive += "." + std::to_string(precision < 0 ? -precision : precision);
        }
    }
    // '0' with a text conversion, and a sign flag on an unsigned one, are
    // undefined: not asked
    if ((conversion == 's' || conversion == 'c') && (flags & 2))
        directive.erase(directive.find('0'), 1);
    directive += lengthName;
    directive += conversion;

    size_t capacity = in.byte() % 160;
    uint64_t bits = in.wide();
    size_t splitAt = in.byte();
    std::string rest((const char *)in.data, in.size);
    rest = rest.substr(0, strnlen(rest.c_str(), rest.size()));
    for (char &c : rest)
        if (c == '%')
            c = '_';
    std::string before = rest.substr(0, splitAt % (rest.size() + 1) % 40);
    std::string text = rest.substr(before.size(), 200);
    std::string format = before + directive + "|";

    switch (conversion) {
    case 's':
        compare(format, capacity, starWidth, width, starPrecision, precision, text.c_str());
        break;
    case 'c':
        compare(format, capacity, starWidth, width, starPrecision, precision, (int)(uint8_t)bits);
        break;
    case '%':
        compare(format, capacity, false, 0, false, 0, 0);
        break;
    default:
        if (strcmp(lengthName, "ll") == 0)
            compare(format, capacity, starWidth, width, starPrecision, precision, (unsigned long long)bits);
        else if (strcmp(lengthName, "l") == 0)
            compare(format, capacity, starWidth, width, starPrecision, precision, (unsigned long)bits);
        else if (strcmp(lengthName, "z") == 0)
            compare(format, capacity, starWidth, width, starPrecision, precision, (size_t)bits);
        else
            compare(format, capacity, starWidth, width, starPrecision, precision, (unsigned)bits);
        break;
    }
    return 0;
}
