// The bar of the first window and of the status window: an owner-drawn
// static control below the text line that fills from the left as far as its
// thousandths say. Its own text (never drawn) says the percentage, "0%" to
// "100%", for screen readers and for tests.
#ifndef TAVRIX_REPORT_PROGRESSBAR_H
#define TAVRIX_REPORT_PROGRESSBAR_H

#include <windows.h>

enum {
    ProgressBarControl = 105,
    // Posted to the status dialog by the worker thread: wParam is the bar's
    // thousandths (0 to 1000), or ProgressBarGone to take the bar away.
    // Only the window thread makes, changes or removes the bar.
    StatusBarMessage = WM_APP + 1,
    ProgressBarGone = 0xFFFF,
};

// Moves the bar forward to the thousandths (kept with the control), sets its
// text and redraws it. A bar follows bytes written, so it never goes back: a
// smaller value (a folder that could not be read for a moment, a file being
// replaced) leaves it where it is.
void setProgressBar(HWND bar, unsigned permille);

// Draws the bar of a WM_DRAWITEM: a frame, the done part in the highlight
// colour, the rest in the window colour.
void drawProgressBar(const DRAWITEMSTRUCT *item);

#endif
