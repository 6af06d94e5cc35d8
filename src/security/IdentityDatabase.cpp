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

// True when the path below the home holds a "." or ".." element, or is empty.
static bool climbsOrIsEmpty(const char *rest)
{
    if (!*rest)
        return true;
    const char *element = rest;
    for (;;) {
        const char *end = strchr(element, '\\');
        size_t length = end ? (size_t)(end - element) : strlen(element);
        if (length == 0 || (length == 1 && element[0] == '.') ||
            (length == 2 && element[0] == '.' && element[1] == '.'))
            return true;
        if (!end)
            return false;
        element = end + 1;
    }
}

Flag identityDatabaseInsideHome(const char *value, const char *javaHome)
{
    if (!value || !javaHome || !*javaHome)
        return 0;
    size_t homeLength = strlen(javaHome);
    if (javaHome[homeLength - 1] == '\\')
        homeLength--;
    if (homeLength == 0 || strlen(value) <= homeLength + 1 || value[homeLength] != '\\')
        return 0;
    for (size_t i = 0; i < homeLength; i++) {
        char a = value[i] >= 'A' && value[i] <= 'Z' ? (char)(value[i] - 'A' + 'a') : value[i];
        char b = javaHome[i] >= 'A' && javaHome[i] <= 'Z' ? (char)(javaHome[i] - 'A' + 'a') : javaHome[i];
        char slashA = a == '/' ? '\\' : a;
        char slashB = b == '/' ? '\\' : b;
        if (slashA != slashB)
            return 0;
    }
    return !climbsOrIsEmpty(value + homeLength + 1);
}
