// Whether "qiv.control" is text the reader can take: a file saved as UTF-16
// (a byte order mark FF FE or FE FF at its start, as Notepad writes it) or
// holding NUL bytes would read as a file without keys, and the install would
// go on with the defaults the author never chose. Such a file is refused by
// name instead. A UTF-8 byte order mark is text: the file is read as ever
// (its first line then begins with the mark's three bytes).
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_CONTROLTEXT_H
#define TAVRIX_CONTROL_CONTROLTEXT_H

#include "util/text.h"

enum ControlTextFault {
    ControlTextIsText,  // read as ever
    ControlTextUtf16,   // begins with a UTF-16 byte order mark
    ControlTextNulByte, // holds a NUL byte
};

// The fault of the bytes of a whole file, seen piece by piece: start is true
// for the piece the file begins with.
ControlTextFault controlTextFaultOf(const char *bytes, size_t length, bool start);

// The fault of the binary stream in, read from its current place to its
// end (the caller rewinds it when it reads on).
ControlTextFault controlTextFaultOfStream(FILE *in);

// The line that names the fault in errors.log and in the reader's box; ""
// for text.
const char *controlTextFaultText(ControlTextFault fault);

#endif
