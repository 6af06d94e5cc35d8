#include "util/platform.h"

#include "util/ansipath.h"
#include "util/wide.h"

// The wide text in the ANSI code page, into out; true when it fits and
// survives the code page (no default character, the same text back).
static bool toAnsiIntact(const wchar_t *wide, char *out, size_t capacity)
{
    out[0] = '\0';
    BOOL usedDefault = FALSE;
    int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, (int)capacity, NULL, &usedDefault);
    if (count <= 0) {
        out[0] = '\0';
        return false;
    }
    wchar_t *back = wideFromText(out, CP_ACP);
    bool intact = back && survivesCodePage(wide, back, usedDefault != FALSE);
    free(back);
    return intact;
}

// A malloc'd short form of path from the given source; null when unknown.
static wchar_t *shortFormOf(const wchar_t *path, ShortPathCall shortPath)
{
    DWORD needed = shortPath(path, NULL, 0);
    if (needed == 0)
        return NULL;
    wchar_t *result = (wchar_t *)malloc(sizeof(wchar_t) * (needed + 1));
    if (!result)
        return NULL;
    DWORD length = shortPath(path, result, needed + 1);
    if (length == 0 || length > needed) {
        free(result);
        return NULL;
    }
    return result;
}

AnsiPathForm ansiPathOfWith(const wchar_t *path, char *out, size_t capacity, ShortPathCall shortPath)
{
    if (!out || capacity == 0)
        return AnsiPathUnusable;
    out[0] = '\0';
    if (!path)
        return AnsiPathUnusable;
    bool longSurvives = toAnsiIntact(path, out, capacity);
    bool shortSurvives = false;
    wchar_t *shortForm = longSurvives ? NULL : shortFormOf(path, shortPath);
    if (shortForm)
        shortSurvives = toAnsiIntact(shortForm, out, capacity);
    AnsiPathForm form = chooseAnsiPathForm(longSurvives, shortForm != NULL, shortSurvives);
    free(shortForm);
    if (form == AnsiPathUnusable)
        out[0] = '\0';
    return form;
}

AnsiPathForm ansiPathOf(const wchar_t *path, char *out, size_t capacity)
{
    return ansiPathOfWith(path, out, capacity, GetShortPathNameW);
}

void ansiLongPathOf(const char *path, char *out, size_t capacity)
{
    textCopy(out, capacity, path ? path : "");
    wchar_t *wide = wideFromText(path, CP_ACP);
    if (!wide)
        return;
    DWORD needed = GetLongPathNameW(wide, NULL, 0);
    wchar_t *longForm = needed ? (wchar_t *)malloc(sizeof(wchar_t) * (needed + 1)) : NULL;
    if (longForm) {
        DWORD length = GetLongPathNameW(wide, longForm, needed + 1);
        char *converted = (char *)malloc(capacity);
        if (converted && length > 0 && length <= needed && toAnsiIntact(longForm, converted, capacity))
            textCopy(out, capacity, converted);
        free(converted);
    }
    free(longForm);
    free(wide);
}

AnsiPathForm ansiCurrentFolder(char *out, size_t capacity)
{
    DWORD needed = GetCurrentDirectoryW(0, NULL);
    wchar_t *folder = needed ? (wchar_t *)malloc(sizeof(wchar_t) * (needed + 1)) : NULL;
    AnsiPathForm form = AnsiPathUnusable;
    if (out && capacity)
        out[0] = '\0';
    if (folder) {
        DWORD length = GetCurrentDirectoryW(needed + 1, folder);
        if (length > 0 && length <= needed)
            form = ansiPathOf(folder, out, capacity);
    }
    free(folder);
    return form;
}
