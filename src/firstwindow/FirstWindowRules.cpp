#include "firstwindow/FirstWindowRules.h"

const wchar_t *firstWindowArguments(const wchar_t *commandLine)
{
    const wchar_t *at = commandLine ? commandLine : L"";
    if (*at == L'"') {
        at++;
        while (*at && *at != L'"')
            at++;
        if (*at)
            at++;
    } else {
        while (*at && *at != L' ' && *at != L'\t')
            at++;
    }
    while (*at == L' ' || *at == L'\t')
        at++;
    return at;
}

bool parseFirstWindowArgs(const wchar_t *arguments, FirstWindowArgs *args)
{
    if (!arguments)
        return false;
    unsigned long long bytes = 0;
    size_t digits = 0;
    for (; arguments[digits] >= L'0' && arguments[digits] <= L'9'; digits++) {
        if (digits == 19) // more than any file system holds, and more than fits
            return false;
        bytes = bytes * 10 + (unsigned)(arguments[digits] - L'0');
    }
    if (digits == 0 || arguments[digits] != L' ')
        return false;
    const wchar_t *folder = arguments + digits;
    while (*folder == L' ')
        folder++;
    if (!*folder)
        return false;
    args->payloadBytes = bytes;
    args->folder = folder;
    return true;
}
