// The bounded helpers' own formatter: the printf conversions the programs
// use, written into a buffer (cut to its capacity, always terminated) or a
// stream. The C runtime's printf family is not linked into the shipped
// programs: the toolchain's C99 version of it (with its floating-point
// conversions, which nothing here prints) was a fifth of installer.exe.
//
// What it formats, as C99 says:
//   conversions  d i u x X o c s %
//   flags        - 0 + space
//   width        digits or *   (a negative * width left-justifies)
//   precision    .digits or .* (a negative * precision counts as none)
//   lengths      hh h l ll z j t
// A null %s argument prints "(null)", cut by a precision like any text.
// Anything else after a '%' (a floating-point or pointer conversion, %n) is
// copied as it stands and takes no argument; a floating-point conversion
// takes its double so that the arguments after it stay in step.
#include "util/text.h"

namespace {

// Where the formatted bytes go: a buffer of room bytes (terminator
// included), or a stream through a small chunk (out, used bytes of it).
// produced counts every byte the format makes, written or cut.
struct FormatSink {
    char *out;
    size_t room;
    size_t produced;
    FILE *file;
    size_t used;
    bool failed;
};

const size_t ChunkSize = 256;

void sinkFlush(FormatSink *sink)
{
    if (sink->used > 0 && fwrite(sink->out, 1, sink->used, sink->file) != sink->used)
        sink->failed = true;
    sink->used = 0;
}

void sinkByte(FormatSink *sink, char c)
{
    if (sink->file) {
        sink->out[sink->used++] = c;
        if (sink->used == ChunkSize)
            sinkFlush(sink);
    } else if (sink->produced + 1 < sink->room) {
        sink->out[sink->produced] = c;
    }
    sink->produced++;
}

void sinkPut(FormatSink *sink, const char *bytes, size_t count)
{
    for (size_t i = 0; i < count; i++)
        sinkByte(sink, bytes[i]);
}

void sinkRepeat(FormatSink *sink, char c, size_t count)
{
    for (size_t i = 0; i < count; i++)
        sinkByte(sink, c);
}

// One conversion's flags, width and precision.
struct FieldFormat {
    bool left;
    bool zero;
    char sign; // '+', ' ' or 0: what a non-negative number is led by
    size_t width;
    int precision; // -1: none
    char length;   // hh h l ll z j t read as 'H' 'h' 'l' 'L' 'z' 'L' 'z'; 0: none
};

// The field: lead (a sign, or 0 for none), then zeros, then body, padded
// with spaces to the width on the side the '-' flag says.
void putField(FormatSink *sink, const FieldFormat *field, char lead, size_t zeros, const char *body, size_t length)
{
    size_t total = (lead ? 1 : 0) + zeros + length;
    size_t pad = field->width > total ? field->width - total : 0;
    if (!field->left)
        sinkRepeat(sink, ' ', pad);
    if (lead)
        sinkByte(sink, lead);
    sinkRepeat(sink, '0', zeros);
    sinkPut(sink, body, length);
    if (field->left)
        sinkRepeat(sink, ' ', pad);
}

void putInteger(FormatSink *sink, FieldFormat *field, unsigned long long value, char lead, unsigned base, bool upper)
{
    const char *digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24]; // 22 octal digits of 64 bits, filled from the end
    size_t count = 0;
    while (value > 0) {
        unsigned long long rest = value / base; // one 64-bit division a digit
        digits[sizeof digits - 1 - count++] = digitsOf[value - rest * base];
        value = rest;
    }
    // precision: the fewest digits; none given means one (a zero prints "0",
    // a zero of precision 0 prints no digit); the '0' flag fills the width
    // with zeros when no precision is given
    size_t least = field->precision < 0 ? 1 : (size_t)field->precision;
    if (field->zero && !field->left && field->precision < 0 && field->width > (lead ? 1 : 0))
        least = field->width - (lead ? 1 : 0);
    size_t zeros = least > count ? least - count : 0;
    putField(sink, field, lead, zeros, digits + sizeof digits - count, count);
}

// A count in the format (width or precision), held below a bound that no
// buffer or file of the programs reaches.
size_t readCount(const char **cursor)
{
    size_t value = 0;
    while (**cursor >= '0' && **cursor <= '9') {
        if (value < 100000000)
            value = value * 10 + (size_t)(**cursor - '0');
        (*cursor)++;
    }
    return value;
}

// The integer argument of a conversion with its length (hh h l ll z j t
// read as 'H' 'h' 'l' 'L' 'z' 'L' 'z'), sign-extended when isSigned.
unsigned long long integerArgument(va_list *args, char length, bool isSigned)
{
    unsigned long long value;
    if (length == 'L')
        return va_arg(*args, unsigned long long);
    if (length == 'l')
        value = isSigned ? (unsigned long long)va_arg(*args, long) : va_arg(*args, unsigned long);
    else if (length == 'z')
        value = isSigned ? (unsigned long long)va_arg(*args, ptrdiff_t) : va_arg(*args, size_t);
    else
        value = isSigned ? (unsigned long long)va_arg(*args, int) : va_arg(*args, unsigned);
    if (length == 'H')
        value = isSigned ? (unsigned long long)(signed char)value : (unsigned char)value;
    else if (length == 'h')
        value = isSigned ? (unsigned long long)(short)value : (unsigned short)value;
    return value;
}

// Reads one conversion's flags, width, precision and length (p is just
// past the '%'; a * takes its int from args). Returns where the conversion
// letter is.
const char *readSpec(const char *p, va_list *args, FieldFormat *field)
{
    FieldFormat none = {false, false, 0, 0, -1, 0};
    *field = none;
    for (;; p++) {
        if (*p == '-')
            field->left = true;
        else if (*p == '0')
            field->zero = true;
        else if (*p == '+' || (*p == ' ' && field->sign != '+'))
            field->sign = *p;
        else if (*p != ' ')
            break;
    }
    if (*p == '*') {
        int width = va_arg(*args, int);
        field->left = field->left || width < 0;
        field->width = width < 0 ? (size_t)(0u - (unsigned)width) : (size_t)width;
        p++;
    } else {
        field->width = readCount(&p);
    }
    if (*p == '.') {
        p++;
        if (*p == '*') {
            int precision = va_arg(*args, int);
            field->precision = precision < 0 ? -1 : precision;
            p++;
        } else {
            field->precision = (int)readCount(&p);
        }
    }
    if ((*p == 'h' || *p == 'l') && p[1] == *p) {
        field->length = *p == 'h' ? 'H' : 'L';
        p += 2;
    } else if (*p == 'h' || *p == 'l' || *p == 'z') {
        field->length = *p++;
    } else if (*p == 'j' || *p == 't') {
        field->length = *p++ == 'j' ? 'L' : 'z';
    }
    return p;
}

void formatInto(FormatSink *sink, const char *format, va_list args)
{
    va_list own;
    va_copy(own, args);
    for (const char *p = format; *p;) {
        if (*p != '%') {
            sinkByte(sink, *p++);
            continue;
        }
        const char *start = p++;
        FieldFormat field;
        p = readSpec(p, &own, &field);
        char conversion = *p;
        if (conversion)
            p++;
        if (conversion == 's') {
            const char *text = va_arg(own, const char *);
            if (!text)
                text = "(null)";
            size_t count = 0;
            while (text[count] && (field.precision < 0 || count < (size_t)field.precision))
                count++;
            putField(sink, &field, 0, 0, text, count);
        } else if (conversion == 'c') {
            char c = (char)va_arg(own, int);
            putField(sink, &field, 0, 0, &c, 1);
        } else if (conversion == '%') {
            sinkByte(sink, '%');
        } else if (conversion && strchr("diuxXo", conversion)) {
            bool isSigned = conversion == 'd' || conversion == 'i';
            unsigned long long value = integerArgument(&own, field.length, isSigned);
            char lead = isSigned ? field.sign : 0;
            if (isSigned && (long long)value < 0) {
                value = 0ull - value;
                lead = '-';
            }
            unsigned base = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
            putInteger(sink, &field, value, lead, base, conversion == 'X');
        } else {
            if (conversion && strchr("fFeEgGaA", conversion))
                (void)va_arg(own, double);
            sinkPut(sink, start, (size_t)(p - start));
        }
    }
    va_end(own);
}

} // namespace

size_t textFormatV(char *dst, size_t capacity, const char *format, va_list args)
{
    if (!dst || capacity == 0)
        return 0;
    FormatSink sink = {dst, capacity, 0, NULL, 0, false};
    formatInto(&sink, format ? format : "", args);
    size_t length = sink.produced < capacity ? sink.produced : capacity - 1;
    dst[length] = '\0';
    return length;
}

size_t textFormat(char *dst, size_t capacity, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    size_t length = textFormatV(dst, capacity, format, args);
    va_end(args);
    return length;
}

char *textAllocFormatV(const char *format, va_list args)
{
    va_list again;
    va_copy(again, args);
    FormatSink measure = {NULL, 0, 0, NULL, 0, false};
    formatInto(&measure, format ? format : "", args);
    char *text = (char *)malloc(measure.produced + 1);
    if (text)
        textFormatV(text, measure.produced + 1, format, again);
    va_end(again);
    return text;
}

char *textAllocFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    char *text = textAllocFormatV(format, args);
    va_end(args);
    return text;
}

int textPrintV(FILE *file, const char *format, va_list args)
{
    if (!file)
        return -1;
    char chunk[ChunkSize];
    FormatSink sink = {chunk, 0, 0, file, 0, false};
    formatInto(&sink, format ? format : "", args);
    sinkFlush(&sink);
    if (sink.failed)
        return -1;
    return sink.produced > 2147483647u ? 2147483647 : (int)sink.produced;
}

int textPrint(FILE *file, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int written = textPrintV(file, format, args);
    va_end(args);
    return written;
}
