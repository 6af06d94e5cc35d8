#include "firstwindow/SetupFailureNote.h"

static const wchar_t NoteSwitch[] = L"--note";

bool startsWithNoteSwitch(const wchar_t *arguments)
{
    size_t n = wcslen(NoteSwitch);
    return arguments && wcsncmp(arguments, NoteSwitch, n) == 0 &&
           (arguments[n] == 0 || arguments[n] == L' ' || arguments[n] == L'\t');
}

static const wchar_t *skipBlanks(const wchar_t *at)
{
    while (*at == L' ' || *at == L'\t')
        at++;
    return at;
}

// one quoted, non-empty text at *at, the blanks before it skipped
static bool quoted(const wchar_t **at, NoteText *text)
{
    const wchar_t *p = skipBlanks(*at);
    if (*p != L'"')
        return false;
    const wchar_t *end = wcschr(p + 1, L'"');
    if (!end || end == p + 1)
        return false;
    text->text = p + 1;
    text->length = (size_t)(end - p - 1);
    *at = end + 1;
    return true;
}

bool parseSetupFailureNote(const wchar_t *arguments, SetupFailureNote *note)
{
    if (!startsWithNoteSwitch(arguments))
        return false;
    const wchar_t *at = arguments + wcslen(NoteSwitch);
    return quoted(&at, &note->startFolder) && quoted(&at, &note->line) && *skipBlanks(at) == 0;
}
