#include "util/text.h"

#include "security/IdentityDatabase.h"

const char JavaIdentityDbField[] = "identity.database=";

void cleanIdentityDatabaseValue(char *value)
{
    textTrimLineEnd(value);
    char *out = value;
    for (const char *in = value; *in; in++) {
        char c = *in == '/' ? '\\' : *in;
        if (c == '\\' && out > value && out[-1] == '\\')
            continue;
        *out++ = c;
    }
    *out = '\0';
}

// True when the piece just read ends its line: it holds the line feed, or the
// stream ends right after it, or the next character is the line feed (then
// consumed). Otherwise the line goes on and the next read continues it.
static bool endsLine(FILE *stream, const char *piece)
{
    size_t length = strlen(piece);
    if (length > 0 && piece[length - 1] == '\n')
        return true;
    int next = fgetc(stream);
    if (next == EOF || next == '\n')
        return true;
    ungetc(next, stream);
    return false;
}

IdentityDatabaseLine readIdentityDatabase(FILE *stream, char *value, size_t capacity)
{
    if (capacity > 0)
        value[0] = '\0';
    if (!stream || capacity < IdentityLineCapacity)
        return IdentityDatabaseAbsent;

    char piece[IdentityLineCapacity];
    bool atLineStart = true;
    while (fgets(piece, sizeof piece, stream)) {
        bool complete = endsLine(stream, piece);
        if (atLineStart && textStartsWith(piece, JavaIdentityDbField)) {
            if (!complete)
                return IdentityDatabaseTooLong;
            textCopy(value, capacity, piece + strlen(JavaIdentityDbField));
            cleanIdentityDatabaseValue(value);
            return IdentityDatabaseFound;
        }
        atLineStart = complete;
    }
    return IdentityDatabaseAbsent;
}
