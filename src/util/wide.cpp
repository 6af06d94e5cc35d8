/*
 * Converts text between 8-bit code pages and wide characters: each base conversion measures,
 * allocates, then converts. The ANSI and UTF-8 pair goes through a wide copy, which is freed
 * before returning. The caller frees each result.
 */
#include "util/platform.h"
#include "util/wide.h"

wchar_t *wideFromText(const char *text, UINT codePage)
{
    if (!text)
        text = "";
    // The length -1 makes the count include the terminator: "abc" gives 4, so nothing is added for
    // it.
    int count = MultiByteToWideChar(codePage, 0, text, -1, NULL, 0);
    if (count <= 0)
        count = 1;
    wchar_t *wide = (wchar_t *)malloc(sizeof(wchar_t) * (size_t)count);
    if (!wide)
        return NULL;
    if (MultiByteToWideChar(codePage, 0, text, -1, wide, count) <= 0)
        wide[0] = L'\0';
    return wide;
}

char *textFromWide(const wchar_t *text, UINT codePage)
{
    if (!text)
        text = L"";
    int count = WideCharToMultiByte(codePage, 0, text, -1, NULL, 0, NULL, NULL);
    if (count <= 0)
        count = 1;
    char *converted = (char *)malloc((size_t)count);
    if (converted && WideCharToMultiByte(codePage, 0, text, -1, converted, count, NULL, NULL) <= 0)
        converted[0] = '\0';
    return converted;
}

// A malloc'd copy of text read in one code page, written in another.
static char *textInCodePage(const char *text, UINT fromCodePage, UINT toCodePage)
{
    wchar_t *wide = wideFromText(text, fromCodePage);
    // Without this check textFromWide would read the null as an empty text and hide that memory
    // ran out.
    if (!wide)
        return NULL;
    char *converted = textFromWide(wide, toCodePage);
    free(wide);
    return converted;
}

char *utf8FromAnsi(const char *text)
{
    return textInCodePage(text, CP_ACP, CP_UTF8);
}

char *ansiFromUtf8(const char *text)
{
    return textInCodePage(text, CP_UTF8, CP_ACP);
}

char *utf8FromWide(const wchar_t *text)
{
    return textFromWide(text, CP_UTF8);
}
