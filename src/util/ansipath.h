// The 8-bit spelling of a path that names the same file or folder: the long
// name where it survives the ANSI code page, else the path with each name
// that does not survive replaced by its short (8.3) name.
#ifndef TAVRIX_UTIL_ANSIPATH_H
#define TAVRIX_UTIL_ANSIPATH_H

#include <windows.h>

#include "util/AnsiPathRule.h"
#include "util/text.h"

// GetShortPathNameW's signature: the source of short forms.
typedef DWORD(WINAPI *ShortPathCall)(LPCWSTR, LPWSTR, DWORD);

// Writes into out (capacity bytes) the 8-bit form of the wide path that an
// 8-bit program can open, and says which form it is. Unusable (out empty)
// when a name that does not survive has no short name that does (the path
// does not exist, or the volume keeps no short names), when the path has no
// root ("C:\" or a share) or when the text does not fit.
AnsiPathForm ansiPathOf(const wchar_t *path, char *out, size_t capacity);
// The same with another source of short forms (a volume without short
// names gives back the long name; a failing one gives 0).
AnsiPathForm ansiPathOfWith(const wchar_t *path, char *out, size_t capacity, ShortPathCall shortPath);

// The text in the ANSI code page into out (capacity bytes); true only when
// it fits and survives the code page unchanged.
bool ansiTextIntact(const wchar_t *text, char *out, size_t capacity);

// The long form of an 8-bit path where that form survives the code page,
// otherwise the path as given (a short form stays short). out: capacity bytes.
void ansiLongPathOf(const char *path, char *out, size_t capacity);

// The current folder in its usable 8-bit form (out: capacity bytes).
AnsiPathForm ansiCurrentFolder(char *out, size_t capacity);

#endif
