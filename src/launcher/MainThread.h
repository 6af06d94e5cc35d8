// The worker thread: splits the command line into the switches and the
// install details, prepares the copy of the clean-up program, runs the
// install, leaves its result for the window thread and, as its last act,
// removes the wait file that ends the window thread's waiting.
#ifndef TAVRIX_LAUNCHER_MAINTHREAD_H
#define TAVRIX_LAUNCHER_MAINTHREAD_H

#include "package/InstallResult.h"
#include "util/text.h"

// Thread entry in the form _beginthread expects; the argument is the
// command-line text after the program name. Leaves the install's result in
// installResult (install/ProcessGlobals.h) before it removes the wait file.
// Returning ends the thread.
void __cdecl startMainThread(void *commandLine);

// Runs one install with the three values and returns how it ended.
InstallResult startProgram(Flag quiet, Flag properties, const char *details);

#endif
