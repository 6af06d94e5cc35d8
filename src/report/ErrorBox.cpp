#include "util/platform.h"

#include "report/ErrorBox.h"
#include "report/ErrorText.h"
#include "util/wide.h"

void showErrorBox(const char *text)
{
    // through the wide call: the text may hold letters the ANSI code page lacks
    wchar_t *wideText = wideFromText(text, CP_UTF8);
    wchar_t *wideTitle = wideFromText(ErrorBoxTitle, CP_UTF8);
    if (wideText && wideTitle)
        MessageBoxW(NULL, wideText, wideTitle, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    free(wideText);
    free(wideTitle);
}
