// The worker thread: splits the command line into the switches and the
// install details, prepares the copy of the clean-up program, runs the
// install and, as its last act, removes the wait file that ends the window
// thread's waiting.
#ifndef TAVRIX_LAUNCHER_MAINTHREAD_H
#define TAVRIX_LAUNCHER_MAINTHREAD_H

#include "util/text.h"

// Thread entry in the form _beginthread expects; the argument is the
// command-line text after the program name. Returning ends the thread.
void __cdecl startMainThread(void *commandLine);

// Runs one install with the three values and returns its result.
Flag startProgram(Flag quiet, Flag properties, const char *details);

#endif
