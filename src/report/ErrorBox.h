// The error box every part of the installer shows: a system-modal box with
// the error icon, the product's error title and one OK button.
#ifndef TAVRIX_REPORT_ERRORBOX_H
#define TAVRIX_REPORT_ERRORBOX_H

#include "util/platform.h"

// Shows text (UTF-8) and waits for OK. Shows nothing when memory runs out.
void showErrorBox(const char *text);

#endif
