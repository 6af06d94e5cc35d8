// The status window's text and the localised progress points of the install
// sequence.
#ifndef TAVRIX_INSTALL_STATUSMESSAGES_H
#define TAVRIX_INSTALL_STATUSMESSAGES_H

#include <windows.h>

enum { StatusMessageCapacity = 1000 };

// Fills output (at least 1000 bytes) with the status window's text for the
// current language, in UTF-8: show it with SetDlgItemTextW after converting
// (wideFromText(output, CP_UTF8)). The control is first set up for the
// language (the Japanese font step).
void getMessage(HWND dialog, int control, char *output);

// Install::showStatusMessage(unsigned) is declared with Install.

#endif
