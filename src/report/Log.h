// Time-stamped lines appended to a named text file. Every file is opened and
// closed for each line, so it is complete at any moment.
#ifndef TAVRIX_REPORT_LOG_H
#define TAVRIX_REPORT_LOG_H

#include "util/text.h"

class Log {
public:
    Log() {}
    ~Log() {}

    void logMessage(const char *path, const char *text);
    void logMessage(const char *path, const char *text, int value);
    void logMessage(const char *path, const char *text, Flag flag);
    // a C++ bool is a flag too, never the integer form
    void logMessage(const char *path, const char *text, bool flag) { logMessage(path, text, (Flag)(flag ? 1 : 0)); }
    void logMessage(const char *path, const char *text1, const char *text2);
};

// Writes one time-stamped line to an open text file (and to standard output
// while "term.log" exists), as logMessage does; the caller closes the file.
void logLineTo(FILE *file, const char *text);

// The text of the flag form: "text: true" / "text: false" (malloc, caller frees).
char *logFlagText(const char *text, Flag flag);

#endif
