#include "firstwindow/SetupPayload.h"

#include <string.h>

const char SetupPayloadMagic[8] = {'T', 'v', 'x', 'P', 'a', 'y', 'l', '1'};
const wchar_t PayloadTakeSwitch[] = L"--take";

static unsigned long long little(const unsigned char *bytes, int count)
{
    unsigned long long value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

size_t setupPayloadPadding(unsigned long long payloadEnd)
{
    return (size_t)((SetupPayloadAlignment - payloadEnd % SetupPayloadAlignment) % SetupPayloadAlignment);
}

bool setupSignedEnd(const unsigned char *head, size_t headBytes, unsigned long long fileBytes,
                    unsigned long long *end)
{
    if (headBytes < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return false;
    unsigned long long pe = little(head + 0x3C, 4);
    // "PE\0\0", the 20-byte file header, then the optional header
    if (pe + 24 + 2 > headBytes || memcmp(head + pe, "PE\0\0", 4) != 0)
        return false;
    unsigned long long optional = pe + 24;
    unsigned magic = (unsigned)little(head + optional, 2);
    unsigned long long countAt, directories;
    if (magic == 0x10b) {
        countAt = optional + 92;
        directories = optional + 96;
    } else if (magic == 0x20b) {
        countAt = optional + 108;
        directories = optional + 112;
    } else {
        return false;
    }
    const unsigned long long security = directories + 4 * 8; // the fifth directory
    if (countAt + 4 > headBytes)
        return false;
    if (little(head + countAt, 4) <= 4) {
        *end = fileBytes; // no security directory at all
        return true;
    }
    if (security + 8 > headBytes)
        return false;
    unsigned long long offset = little(head + security, 4), size = little(head + security + 4, 4);
    if (size == 0) {
        *end = fileBytes;
        return true;
    }
    if (offset == 0 || offset + size > fileBytes)
        return false;
    *end = offset;
    return true;
}

bool findSetupPayload(const unsigned char *tail, size_t tailBytes, unsigned long long end,
                      SetupPayloadPlace *place)
{
    if (tailBytes > end)
        return false;
    for (size_t pad = 0; pad <= SetupPayloadSignerPadding && pad + SetupPayloadTrailerBytes <= tailBytes; pad++) {
        if (pad > 0 && tail[tailBytes - pad] != 0)
            return false; // a signer pads with zeros only
        const unsigned char *trailer = tail + tailBytes - pad - SetupPayloadTrailerBytes;
        if (memcmp(trailer, SetupPayloadMagic, sizeof SetupPayloadMagic) != 0 || little(trailer + 24, 8) != 0)
            continue;
        unsigned long long start = little(trailer + 8, 8), length = little(trailer + 16, 8);
        unsigned long long trailerAt = end - pad - SetupPayloadTrailerBytes;
        if (start == 0 || start > trailerAt || length > trailerAt - start)
            return false;
        unsigned long long payloadEnd = start + length;
        if (trailerAt - payloadEnd != setupPayloadPadding(payloadEnd))
            return false;
        place->start = start;
        place->length = length;
        return true;
    }
    return false;
}

// digits (at most 19), then one or more blanks
static const wchar_t *takeNumber(const wchar_t *at, unsigned long long *value)
{
    int digits = 0;
    *value = 0;
    for (; *at >= L'0' && *at <= L'9'; at++) {
        if (++digits > 19)
            return NULL;
        *value = *value * 10 + (unsigned)(*at - L'0');
    }
    if (digits == 0 || *at != L' ')
        return NULL;
    while (*at == L' ')
        at++;
    return at;
}

static int hexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool startsWithTakeSwitch(const wchar_t *arguments)
{
    size_t switchLength = wcslen(PayloadTakeSwitch);
    return wcsncmp(arguments, PayloadTakeSwitch, switchLength) == 0 &&
           (arguments[switchLength] == L' ' || arguments[switchLength] == 0);
}

bool parsePayloadTake(const wchar_t *arguments, PayloadTake *take)
{
    size_t switchLength = wcslen(PayloadTakeSwitch);
    if (wcsncmp(arguments, PayloadTakeSwitch, switchLength) != 0 || arguments[switchLength] != L' ')
        return false;
    const wchar_t *at = arguments + switchLength;
    while (*at == L' ')
        at++;
    if (!(at = takeNumber(at, &take->offset)) || !(at = takeNumber(at, &take->bytes)))
        return false;
    for (int i = 0; i < 32; i++) {
        int high = hexValue(at[2 * i]), low = high < 0 ? -1 : hexValue(at[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        take->sha256[i] = (unsigned char)(high << 4 | low);
    }
    at += 64;
    if (*at != L' ')
        return false;
    while (*at == L' ')
        at++;
    if (*at != L'"')
        return false;
    const wchar_t *close = wcschr(at + 1, L'"');
    if (!close || close == at + 1 || close[1] != L' ')
        return false;
    take->setupProgram = at + 1;
    take->setupProgramLength = (size_t)(close - (at + 1));
    at = close + 1;
    while (*at == L' ')
        at++;
    if (!*at)
        return false;
    take->target = at;
    return true;
}
