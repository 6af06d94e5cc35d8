// The line-end rule of the control file's rewrite: every carriage return is
// dropped and every line feed is written as CR LF. A file with LF-only ends
// gains CR LF ends, stray CRs go, and a file whose lines end in CR alone
// becomes one line. All other bytes (NUL, Ctrl-Z, bytes above 127) stay.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_LINEENDINGS_H
#define TAVRIX_CONTROL_LINEENDINGS_H

#include "util/text.h"

// Copies the binary stream in to the binary stream out by the rule above.
// True when everything was read and written.
Flag convertLineEndingsStream(FILE *in, FILE *out);

#endif
