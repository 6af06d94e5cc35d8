#include "util/platform.h"

#include "language/JapaneseFont.h"
#include "language/Language.h"

enum { LanguageWorkCapacity = 1000, JapaneseFontPoints = 16, JapaneseCharSet = 128, JapanesePitchAndFamily = 16, PointsPerInch = 72 };

static const char Japanese[] = "japanese";

Flag selectJapaneseFont(HWND window)
{
    if (!window || !IsWindow(window))
        return 0; // a missing control must not lead to the whole screen's context
    HDC context = GetDC(window);
    if (!context)
        return 0;
    LOGFONTA description;
    memset(&description, 0, sizeof description);
    description.lfHeight = -MulDiv(JapaneseFontPoints, GetDeviceCaps(context, LOGPIXELSY), PointsPerInch);
    description.lfCharSet = JapaneseCharSet;
    description.lfPitchAndFamily = JapanesePitchAndFamily;

    Flag selected = 0;
    HFONT font = CreateFontIndirectA(&description);
    if (font) {
        HGDIOBJ previous = SelectObject(context, font);
        if (previous && previous != HGDI_ERROR) {
            SelectObject(context, previous);
            selected = 1;
        }
        DeleteObject(font);
    }
    ReleaseDC(window, context);
    return selected;
}

void setWindowCharType(HWND window)
{
    char language[LanguageWorkCapacity];
    getLanguage(language);
    if (strcmp(language, Japanese) == 0)
        selectJapaneseFont(window);
}

void selectControlIdCharType(HWND dialog, int control, const char *language)
{
    if (!language || textCompareNoCase(language, Japanese) != 0 || !dialog)
        return;
    selectJapaneseFont(GetDlgItem(dialog, control));
}
