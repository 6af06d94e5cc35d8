// Values shared by the window thread and the worker thread. The window thread
// sets them before the worker starts; the worker only reads them.
#ifndef TAVRIX_INSTALL_PROCESSGLOBALS_H
#define TAVRIX_INSTALL_PROCESSGLOBALS_H

#include <windows.h>

extern HWND hDlgMain;              // the status dialog; cleared when it is destroyed
extern char *waitInstallFilename;  // full path of "__qivinstall.sem"
extern char *showDialogFilename;   // full path of "__qivshow.sem"
extern HINSTANCE hInst;

#endif
