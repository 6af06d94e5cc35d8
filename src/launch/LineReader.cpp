/*
 * Reads a stream character by character up to a line feed, consuming an overlong line completely
 * so that the next call starts on a fresh line.
 */
#include "util/text.h"

#include "launch/LineReader.h"

LineResult readWholeLine(FILE *file, char *line, size_t capacity)
{
    if (!line || capacity == 0)
        return LineEndOfFile;
    line[0] = '\0';
    if (!file)
        return LineEndOfFile;

    size_t length = 0;
    bool any = false;
    bool tooLong = false;
    int c;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (tooLong)
            continue;
        // With capacity 4, three characters fit and a fourth discards the line.
        if (length + 1 >= capacity) {
            tooLong = true;
            continue;
        }
        line[length++] = (char)c;
    }
    if (tooLong) {
        line[0] = '\0';
        return LineTooLong;
    }
    line[length] = '\0';
    return any ? LineRead : LineEndOfFile;
}
