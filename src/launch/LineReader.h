// Whole-line reading of the small text files that the clean-up trusts with
// names of files and folders. A line that does not fit its buffer is never
// handed out in pieces: a cut name could name another file or folder.
// Free of <windows.h>.
#ifndef TAVRIX_LAUNCH_LINEREADER_H
#define TAVRIX_LAUNCH_LINEREADER_H

#include "util/text.h"

enum LineResult {
    LineRead,      // line holds the whole line without its line feed
    LineTooLong,   // the line did not fit; it was read to its end and line is empty
    LineEndOfFile  // nothing more to read; line is empty
};

// Reads the next line of a stream (text mode turns CR LF into LF) into line,
// which holds capacity bytes, so at most capacity - 1 characters. A NUL byte
// inside a line ends the text there; the rest of the line is read and dropped.
LineResult readWholeLine(FILE *file, char *line, size_t capacity);

#endif
