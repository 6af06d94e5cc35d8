// Conversions for showing 8-bit texts through the wide-character calls.
#ifndef TAVRIX_UTIL_WIDE_H
#define TAVRIX_UTIL_WIDE_H

#include <windows.h>

// A malloc'd wide copy of text read in the given code page (CP_ACP, CP_UTF8).
wchar_t *wideFromText(const char *text, UINT codePage);
// A malloc'd copy of a wide text in the given code page (CP_ACP, CP_UTF8);
// empty when the text does not convert, null only when memory runs out. The
// one wide-to-8-bit conversion of the program: the calls below go through it.
char *textFromWide(const wchar_t *text, UINT codePage);
// A malloc'd UTF-8 copy of a text in the ANSI code page.
char *utf8FromAnsi(const char *text);
// A malloc'd UTF-8 copy of a wide text.
char *utf8FromWide(const wchar_t *text);
// A malloc'd ANSI code page copy of a UTF-8 text; a letter that code page
// lacks becomes its best fit or "?".
char *ansiFromUtf8(const char *text);

#endif
