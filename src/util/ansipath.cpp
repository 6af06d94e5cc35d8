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

static bool isPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Does one name (length letters at name) survive the code page?
static bool nameSurvives(const wchar_t *name, size_t length)
{
    wchar_t *copy = (wchar_t *)malloc(sizeof(wchar_t) * (length + 1));
    char *ansi = (char *)malloc(length * 2 + 1);
    bool survives = copy && ansi;
    if (survives) {
        memcpy(copy, name, sizeof(wchar_t) * length);
        copy[length] = L'\0';
        survives = toAnsiIntact(copy, ansi, length * 2 + 1);
    }
    free(copy);
    free(ansi);
    return survives;
}

// The path with each name that does not survive the code page replaced by
// its short name, the rest kept long ("C:\users\_UKA~15E\Temp\setup.log",
// not "C:\users\_UKA~15E\Temp\SETUP~1.LOG"): malloc'd, null when one of
// those names has no short name.
static wchar_t *shortWhereNeeded(const wchar_t *path, ShortPathCall shortPath)
{
    size_t total = wcslen(path);
    size_t root = pathRootLength(path);
    if (root == 0)
        return NULL;
    // every short name is at most as long as its long name plus a "~n" tail
    size_t capacity = total * 2 + 16;
    wchar_t *result = (wchar_t *)malloc(sizeof(wchar_t) * capacity);
    wchar_t *prefix = (wchar_t *)malloc(sizeof(wchar_t) * (total + 1));
    if (!result || !prefix) {
        free(result);
        free(prefix);
        return NULL;
    }
    memcpy(result, path, sizeof(wchar_t) * root);
    size_t written = root;
    bool known = true;
    for (size_t start = root; known && start < total;) {
        size_t end = start;
        while (end < total && !isPathSeparator(path[end]))
            end++;
        const wchar_t *name = path + start;
        size_t length = end - start;
        wchar_t *shortForm = NULL;
        if (length > 0 && !nameSurvives(name, length)) {
            // the short form of the path up to this name; its last name is this one's
            memcpy(prefix, path, sizeof(wchar_t) * end);
            prefix[end] = L'\0';
            shortForm = shortFormOf(prefix, shortPath);
            known = shortForm != NULL;
            if (known) {
                size_t shortEnd = wcslen(shortForm);
                while (shortEnd > 0 && isPathSeparator(shortForm[shortEnd - 1]))
                    shortEnd--;
                size_t shortStart = shortEnd;
                while (shortStart > 0 && !isPathSeparator(shortForm[shortStart - 1]))
                    shortStart--;
                name = shortForm + shortStart;
                length = shortEnd - shortStart;
            }
        }
        if (known && written + length + 2 < capacity) {
            memcpy(result + written, name, sizeof(wchar_t) * length);
            written += length;
            if (end < total)
                result[written++] = path[end];
        } else {
            known = false;
        }
        free(shortForm);
        start = end + 1;
    }
    free(prefix);
    if (!known) {
        free(result);
        return NULL;
    }
    result[written] = L'\0';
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
    wchar_t *shortForm = longSurvives ? NULL : shortWhereNeeded(path, shortPath);
    if (shortForm)
        shortSurvives = toAnsiIntact(shortForm, out, capacity);
    AnsiPathForm form = chooseAnsiPathForm(longSurvives, shortForm != NULL, shortSurvives);
    free(shortForm);
    if (form == AnsiPathUnusable)
        out[0] = '\0';
    return form;
}

bool ansiTextIntact(const wchar_t *text, char *out, size_t capacity)
{
    if (!text || !out || capacity == 0)
        return false;
    return toAnsiIntact(text, out, capacity);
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
