// Text as the C runtime's text mode hands it to the bootstrapper, so that the
// checker and the pack tool read a file exactly as the installer does:
//   - a Ctrl-Z (byte 26) ends the text; nothing after it is read;
//   - the carriage returns follow one of two rules, by the file's way in:
//       CrtControlFile: the control file is first rewritten with every CR
//         dropped and every LF written as CR LF (control/LineEndings), then
//         read in text mode: no CR is left at all, and lines ending in CR
//         alone run together into one line;
//       CrtTextMode: a file read in text mode as it is (the manifest, the
//         clean-up's records, src/launch/LineReader): CR LF becomes LF, any
//         other CR stays.
//   - every other byte (NUL, bytes above 127) stays.
// Free of <windows.h>.
#ifndef TAVRIX_UTIL_CRTTEXT_H
#define TAVRIX_UTIL_CRTTEXT_H

#include "util/text.h"

enum CrtTextRule { CrtControlFile, CrtTextMode };

// The text the bytes read as under the rule: malloc'd (the caller frees it),
// NUL-terminated, its length (NULs inside included) in *textLength. NULL when
// memory runs out.
char *crtTextAsRead(const char *bytes, size_t length, CrtTextRule rule, size_t *textLength);

#endif
