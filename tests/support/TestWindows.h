// Windows for UI tests (they need a display: scripts/test runs Xvfb).
#ifndef TAVRIX_TESTS_TESTWINDOWS_H
#define TAVRIX_TESTS_TESTWINDOWS_H

#include <windows.h>

#include <string>

// A modeless dialog shaped like the status dialog: popup with caption,
// modal frame, "MS Sans Serif" 8 points, 210 x 60 units, and a centred
// static text control with the given identifier. Built from an in-memory
// template; destroy it with DestroyWindow.
HWND createStatusLikeDialog(int textControl = 104);

// Text of a window as wide characters.
std::wstring windowTextW(HWND window);

// The program file name of a process, lower case, without its folder
// ("installer.exe"); "" when the process cannot be asked.
std::string programOfProcess(DWORD processId);

// Wide form of a UTF-8 text (for comparing what a window shows).
std::wstring wideFromUtf8(const std::string &text);

#endif
