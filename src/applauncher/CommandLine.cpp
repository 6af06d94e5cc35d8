#include "util/text.h"

#include "applauncher/CommandLine.h"

void wideLineInit(WideLine *line)
{
    line->data = NULL;
    line->length = 0;
    line->capacity = 0;
    line->failed = 0;
}

void wideLineFree(WideLine *line)
{
    free(line->data);
    wideLineInit(line);
}

void wideLineEmpty(WideLine *line)
{
    line->length = 0;
    if (line->data)
        line->data[0] = 0;
}

Flag wideLineAppend(WideLine *line, const wchar_t *part, size_t length)
{
    if (line->failed)
        return 0;
    if (line->length + length + 1 > line->capacity) {
        size_t capacity = line->capacity ? line->capacity : 128;
        while (capacity < line->length + length + 1)
            capacity *= 2;
        wchar_t *grown = (wchar_t *)realloc(line->data, capacity * sizeof(wchar_t));
        if (!grown) {
            line->failed = 1;
            return 0;
        }
        line->data = grown;
        line->capacity = capacity;
    }
    memcpy(line->data + line->length, part, length * sizeof(wchar_t));
    line->length += length;
    line->data[line->length] = 0;
    return 1;
}

Flag wideLineAppend(WideLine *line, const wchar_t *part)
{
    return wideLineAppend(line, part, wcslen(part));
}

static Flag isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

static void appendRepeated(WideLine *line, wchar_t c, size_t count)
{
    for (size_t i = 0; i < count; i++)
        wideLineAppend(line, &c, 1);
}

const wchar_t *afterProgramName(const wchar_t *commandLine)
{
    // quotes open and close without escapes; a blank outside them ends it
    const wchar_t *at = commandLine;
    Flag quoted = 0;
    for (; *at && (quoted || !isBlank(*at)); at++)
        if (*at == L'"')
            quoted = !quoted;
    while (isBlank(*at))
        at++;
    return at;
}

Flag nextArgument(const wchar_t **cursor, WideLine *argument)
{
    const wchar_t *at = *cursor;
    while (isBlank(*at))
        at++;
    wideLineEmpty(argument);
    if (!*at) {
        *cursor = at;
        return 0;
    }
    wideLineAppend(argument, L"", 0);
    Flag quoted = 0;
    while (*at && (quoted || !isBlank(*at))) {
        size_t slashes = 0;
        while (at[slashes] == L'\\')
            slashes++;
        if (at[slashes] == L'"') {
            appendRepeated(argument, L'\\', slashes / 2);
            at += slashes;
            if (slashes % 2) {
                wideLineAppend(argument, L"\"", 1);
                at++;
            } else if (quoted && at[1] == L'"') {
                wideLineAppend(argument, L"\"", 1);
                at += 2;
            } else {
                quoted = !quoted;
                at++;
            }
        } else if (slashes) {
            appendRepeated(argument, L'\\', slashes);
            at += slashes;
        } else {
            wideLineAppend(argument, at, 1);
            at++;
        }
    }
    *cursor = at;
    return !argument->failed;
}

Flag appendQuotedArgument(WideLine *line, const wchar_t *argument)
{
    if (line->length)
        wideLineAppend(line, L" ", 1);
    Flag plain = argument[0] != 0;
    for (const wchar_t *c = argument; *c && plain; c++)
        if (isBlank(*c) || *c == L'"' || *c == L'\n' || *c == L'\v')
            plain = 0;
    if (plain)
        return wideLineAppend(line, argument);
    wideLineAppend(line, L"\"", 1);
    for (const wchar_t *c = argument;; c++) {
        size_t slashes = 0;
        while (c[slashes] == L'\\')
            slashes++;
        c += slashes;
        if (!*c) {
            // before the closing quote every back slash is doubled
            appendRepeated(line, L'\\', slashes * 2);
            break;
        }
        if (*c == L'"') {
            appendRepeated(line, L'\\', slashes * 2 + 1);
            wideLineAppend(line, L"\"", 1);
        } else {
            appendRepeated(line, L'\\', slashes);
            wideLineAppend(line, c, 1);
        }
    }
    wideLineAppend(line, L"\"", 1);
    return !line->failed;
}

Flag appendArguments(WideLine *line, const wchar_t *text)
{
    WideLine argument;
    wideLineInit(&argument);
    const wchar_t *cursor = text;
    while (nextArgument(&cursor, &argument))
        appendQuotedArgument(line, argument.data);
    Flag fine = !argument.failed && !line->failed;
    wideLineFree(&argument);
    return fine;
}
