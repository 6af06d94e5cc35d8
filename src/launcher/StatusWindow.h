// The two windows of the window thread: a hidden main window (class
// "GenericWClass") that owns the status dialog and receives the timer, and
// the modeless status dialog "STATUSDIALOG" with its one line of text.
#ifndef TAVRIX_LAUNCHER_STATUSWINDOW_H
#define TAVRIX_LAUNCHER_STATUSWINDOW_H

#include <windows.h>

#include "util/text.h"

enum {
    StatusTextControl = 104, // the dialog's text line
    StatusTimerId = 1,
    StatusTimerPeriod = 100, // milliseconds
};

extern const char MainWindowClass[]; // "GenericWClass"
extern const char StatusDialogName[]; // "STATUSDIALOG"
extern const char StatusIconName[];   // "IDI_ICON1"

// Window procedure of the main window: a destruction posts the quit message
// that ends the current wait; the focus is handed to the status dialog.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog procedure of the status dialog: centres owner and dialog on the
// screen; Esc (cancel) and close destroy the dialog and clear hDlgMain, and
// Esc also ends the current wait through the owner. The install goes on.
INT_PTR CALLBACK StatusDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Centres the dialog (and its owner, when it has one) on the full-screen
// client area, a dialog frame larger on each side: where the status window
// and the setup program's first window appear.
void centreStatusDialog(HWND dialog);

// Registers "GenericWClass" with the module's icon; false when that fails.
Flag registerMainWindowClass(HINSTANCE instance);
// The hidden main window (popup, no title, size 0).
HWND createMainWindow(HINSTANCE instance);
// The status dialog owned by the main window, not yet visible.
HWND createStatusDialog(HINSTANCE instance, HWND owner);
// Shows a UTF-8 text in a control of the dialog through the wide-character
// call, so that the letters of every language appear as they should.
void setStatusText(HWND dialog, int control, const char *utf8Text);

#endif
