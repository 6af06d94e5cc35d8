// Japanese font set-up of the status dialog. For any other language both
// operations do nothing.
#ifndef TAVRIX_LANGUAGE_JAPANESEFONT_H
#define TAVRIX_LANGUAGE_JAPANESEFONT_H

#include <windows.h>

#include "util/text.h"

// On the whole window, when the detected language is "japanese".
void setWindowCharType(HWND window);
// On one control of a dialog, when language is "japanese" in any letter case.
void selectControlIdCharType(HWND dialog, int control, const char *language);

// The step both share, on one window: a 16-point Shift-JIS font is created,
// selected into the window's display context, the previous font selected
// back, the created font deleted and the context released. The window's own
// font does not change. True when the font was created and selected.
Flag selectJapaneseFont(HWND window);

#endif
