// Values shared by the window thread and the worker thread. The window thread
// sets them before the worker starts; the worker only reads them, except the
// install's result, which goes the other way.
#ifndef TAVRIX_INSTALL_PROCESSGLOBALS_H
#define TAVRIX_INSTALL_PROCESSGLOBALS_H

#include <windows.h>

#include "package/InstallResult.h"

extern HWND hDlgMain;              // the status dialog; cleared when it is destroyed
extern char *waitInstallFilename;  // full path of "__qivinstall.sem"
extern char *showDialogFilename;   // full path of "__qivshow.sem"
extern HINSTANCE hInst;
// How the install ended: set by the worker thread before it removes the wait
// file and ends; the window thread reads it only after the worker has ended,
// and returns it as the process's exit code. "Other" until then.
extern InstallResult installResult;

#endif
