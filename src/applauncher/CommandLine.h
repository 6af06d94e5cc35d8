// Command lines as the C runtime reads them and as CreateProcessW takes
// them: the program name ends at the first blank or tab outside quotes
// (quotes open and close it with no escapes); each argument after it is
// split by the runtime's rules (2n back slashes and a quote: n back slashes
// and a quote that opens or closes; 2n+1 and a quote: n and a literal
// quote; "" inside quotes: a literal quote); and one argument is quoted so
// that those rules give it back unchanged.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_APPLAUNCHER_COMMANDLINE_H
#define TAVRIX_APPLAUNCHER_COMMANDLINE_H

#include <stddef.h>
#include <wchar.h>

#include "util/text.h"

// A growing wide text (malloc); failed after memory ran out.
struct WideLine {
    wchar_t *data;
    size_t length;
    size_t capacity;
    Flag failed;
};
void wideLineInit(WideLine *line);
void wideLineFree(WideLine *line);
void wideLineEmpty(WideLine *line);
Flag wideLineAppend(WideLine *line, const wchar_t *part, size_t length);
Flag wideLineAppend(WideLine *line, const wchar_t *part);

// The first argument after the program name of a whole command line.
const wchar_t *afterProgramName(const wchar_t *commandLine);

// The next argument at *cursor into argument (emptied first), *cursor moved
// past it; false when only blanks are left.
Flag nextArgument(const wchar_t **cursor, WideLine *argument);

// One argument, quoted where the rules need it, appended to line with a
// blank before it when line is not empty.
Flag appendQuotedArgument(WideLine *line, const wchar_t *argument);

// Every argument of text (split by the rules above; the arguments, not a
// program name) appended to line, each quoted again.
Flag appendArguments(WideLine *line, const wchar_t *text);

// CreateProcessW takes at most this many characters, terminator included.
enum { CommandLineLimit = 32767 };

#endif
