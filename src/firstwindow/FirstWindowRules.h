// The text rules of the first window (firstwindow.exe): what its command
// line says and how far the bar goes. Platform-free.
//
// The setup program starts it, before it unpacks anything else, as
//   firstwindow.exe <payload bytes> <unpack folder>
// (the folder as the rest of the line, unquoted: it may hold blanks).
#ifndef TAVRIX_FIRSTWINDOW_FIRSTWINDOWRULES_H
#define TAVRIX_FIRSTWINDOW_FIRSTWINDOWRULES_H

#include <stddef.h>
#include <wchar.h>

struct FirstWindowArgs {
    unsigned long long payloadBytes; // what the unpack folder holds when the unpack is over
    const wchar_t *folder;           // points into the command line; never empty when parsed
};

// The arguments of a whole command line: what follows the program name
// (quoted as a whole, or up to the first blank or tab) and the blanks and
// tabs after it.
const wchar_t *firstWindowArguments(const wchar_t *commandLine);

// Splits the arguments (the command line after the program name and its
// blanks). False for anything but digits (at most 19 of them), one or more
// blanks and a non-empty folder.
bool parseFirstWindowArgs(const wchar_t *arguments, FirstWindowArgs *args);

#endif
