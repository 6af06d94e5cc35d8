// The checker's findings about the text of "qiv.control" as the installer
// reads it: line ends and a Ctrl-Z in the raw bytes, how a key's line is
// read (a key run on into the next word, a second separator, blanks around
// the value), words that are no key, and lines longer than one read.
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_CONTROLLINEFINDINGS_H
#define TAVRIX_CHECK_CONTROLLINEFINDINGS_H

#include "util/text.h"

#include "check/Findings.h"

// The raw-byte findings: line ends of CR alone, a Ctrl-Z with text after it.
void checkRawText(const char *bytes, size_t length, PackageCheck *check);

// The findings about one line (text) that assigns the known key at key
// (an index of KnownControlKeys), with its value as the reader takes it.
void checkAssignment(PackageCheck *check, unsigned line, const char *text, int key, const char *value);

// A line that begins with a word that is no key, with the nearest key.
void reportUnknownKey(PackageCheck *check, unsigned line, const char *chunk);

// The pieces of one line longer than the installer's read.
struct LongLine {
    unsigned line;     // its number
    size_t length;     // its characters
    char pieces[600];  // the pieces' description so far
};

// The piece of characters from to to (1-based, inclusive) into the line's
// description: the known key it assigns (an index of KnownControlKeys), or
// -1 when it assigns none.
void describeLongLinePiece(LongLine *longLine, size_t from, size_t to, int known);
void reportLongLine(PackageCheck *check, const LongLine *longLine);

#endif
