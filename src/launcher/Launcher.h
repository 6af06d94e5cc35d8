// The window thread from start to end: status window, semaphore files, the
// worker thread, the three waits and the clean-up program. The process entry
// calls it once, after restricting the DLL search.
#ifndef TAVRIX_LAUNCHER_LAUNCHER_H
#define TAVRIX_LAUNCHER_LAUNCHER_H

#include <windows.h>

// commandLine: the text after the program name, as the entry receives it.
// Returns the process's exit code: the install's result (InstallResult,
// package/InstallResult.h), 0 only when the wizard was started and proved
// its start. It returns only after the worker thread has ended.
int runLauncher(HINSTANCE instance, char *commandLine, int showCommand);

#endif
