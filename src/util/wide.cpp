#include "util/platform.h"
#include "util/wide.h"

wchar_t *wideFromText(const char *text, UINT codePage)
{
    if (!text)
        text = "";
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

char *utf8FromAnsi(const char *text)
{
    wchar_t *wide = wideFromText(text, CP_ACP);
    if (!wide)
        return NULL;
    int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL);
    if (count <= 0)
        count = 1;
    char *utf8 = (char *)malloc((size_t)count);
    if (utf8 && WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, count, NULL, NULL) <= 0)
        utf8[0] = '\0';
    free(wide);
    return utf8;
}
