// Bounded text helpers. Every fixed-capacity buffer of the bootstrapper is
// written through these: each takes the capacity in bytes (terminator
// included), cuts the text to fit and always leaves it NUL-terminated.
//
// This header is free of <windows.h>: the text rules that use it also build
// natively on Linux. Include it after any system header; it poisons the
// unbounded string calls so that a slip does not compile.
#ifndef TAVRIX_UTIL_TEXT_H
#define TAVRIX_UTIL_TEXT_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cctype>

// One-byte success flag of the bootstrapper's operations: non-zero is success.
typedef unsigned char Flag;

// Copies src into dst (capacity bytes). Returns the length written.
size_t textCopy(char *dst, size_t capacity, const char *src);
// Copies at most count bytes of src into dst (capacity bytes).
size_t textCopyN(char *dst, size_t capacity, const char *src, size_t count);
// Appends src to the text already in dst. Returns the new length.
size_t textAppend(char *dst, size_t capacity, const char *src);
// The formatting helpers have a formatter of their own (util/TextFormat.cpp,
// which names the conversions it knows: %s %c %d %i %u %x %X %o %%, the
// flags - 0 + space, widths and precisions, * included, and the lengths
// hh h l ll z j t); no program links the C runtime's printf family.
// printf-style formatting into dst, cut to capacity. Returns the length written.
size_t textFormat(char *dst, size_t capacity, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
size_t textFormatV(char *dst, size_t capacity, const char *format, va_list args);
// printf-style formatting into a buffer sized from the inputs (malloc);
// the caller frees it. Null only when memory runs out.
char *textAllocFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));
char *textAllocFormatV(const char *format, va_list args);
// printf-style formatting onto a stream (fprintf's place). Returns the
// number of bytes written, or -1 when the stream refuses them.
int textPrint(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
int textPrintV(FILE *file, const char *format, va_list args);
// A malloc copy of src (null src gives an empty text); the caller frees it.
char *textDuplicate(const char *src);
// ASCII-only lower-casing in place (A-Z only; other bytes unchanged).
void textLowerAscii(char *text);
// Case-insensitive ASCII comparison (0 when equal).
int textCompareNoCase(const char *a, const char *b);
// True when text begins with prefix (case-sensitive).
bool textStartsWith(const char *text, const char *prefix);
// Removes trailing blanks, carriage returns and line feeds in place.
void textTrimLineEnd(char *text);

#ifndef TAVRIX_NO_POISON
#pragma GCC poison strcpy strcat sprintf vsprintf gets lstrcpyA lstrcatA wsprintfA
#endif

#endif
