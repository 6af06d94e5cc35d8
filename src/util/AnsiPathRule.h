// Which 8-bit spelling of a path an 8-bit program can use. The program sees
// every path through the ANSI code page: a name written in another script
// ("C:\users\Łukasz ユーザー" on an English Windows) arrives with letters
// replaced ("C:\users\Lukasz ????") and names a folder that does not exist.
// The same folder's short (8.3) name is plain ASCII and can be used instead,
// where the volume keeps short names.
//
// Free of <windows.h>: the conversions themselves are the caller's.
#ifndef TAVRIX_UTIL_ANSIPATHRULE_H
#define TAVRIX_UTIL_ANSIPATHRULE_H

#include <cstddef>

enum AnsiPathForm {
    AnsiPathLong,     // the name as it is survives the code page
    AnsiPathShort,    // only the short form survives: use that one
    AnsiPathUnusable, // neither does (no short names on the volume, or none known)
};

// True when a wide text survives the code page: converting it to 8 bits
// used no default character ("?") and converting the result back gives the
// very same text, unit by unit (a best-fit "L" for "Ł" does not count).
bool survivesCodePage(const wchar_t *original, const wchar_t *roundTrip, bool usedDefaultChar);

// The form to use, given whether the long name survives, whether a short
// form is known at all, and whether that one survives. A "short" form that
// equals the long name (what a volume without short names gives back) is
// no way out: its survival is the long name's.
AnsiPathForm chooseAnsiPathForm(bool longSurvives, bool shortKnown, bool shortSurvives);

// The length of a path's root, which is kept as it is when the rest is
// spelt component by component: "C:\" (3); "\\server\share\" (up to and
// with the back slash after the share); "\\?\C:\" (7); 0 for a relative
// path or one without a root this rule knows.
size_t pathRootLength(const wchar_t *path);

// True when an 8-bit path holds a "?": no Windows file name can, so the
// text lost a letter on its way through the code page.
bool hasLostLetter(const char *path);

// The text that says why the install cannot run in a folder (UTF-8; the
// folder as the system spells it, in UTF-8; codePage: the ANSI code page's
// number). malloc'd; null only when memory runs out.
char *unusableFolderMessage(const char *folderUtf8, unsigned codePage);

#endif
