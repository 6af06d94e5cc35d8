#include "util/text.h"

#include "control/ControlText.h"

ControlTextFault controlTextFaultOf(const char *bytes, size_t length, bool start)
{
    const unsigned char *b = (const unsigned char *)bytes;
    if (start && length >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return ControlTextUtf16;
    if (length && memchr(bytes, '\0', length))
        return ControlTextNulByte;
    return ControlTextIsText;
}

ControlTextFault controlTextFaultOfStream(FILE *in)
{
    char piece[4096];
    bool start = true;
    size_t read;
    while (in && (read = fread(piece, 1, sizeof piece, in)) > 0) {
        ControlTextFault fault = controlTextFaultOf(piece, read, start);
        if (fault != ControlTextIsText)
            return fault;
        // a mark is two bytes: the first piece holds both unless the file
        // has one byte only
        start = false;
    }
    return ControlTextIsText;
}

const char *controlTextFaultText(ControlTextFault fault)
{
    switch (fault) {
    case ControlTextUtf16:
        return "qiv.control is not text the installer reads: it is saved as UTF-16 (it begins with a byte order "
               "mark); save it as ANSI or UTF-8";
    case ControlTextNulByte:
        return "qiv.control is not text the installer reads: it holds NUL bytes; save it as ANSI or UTF-8";
    default:
        return "";
    }
}
