// The files through which the two threads (and the Java wizard) signal one
// another, all in the unpack folder:
//   "__qivinstall.sem"  present while the install runs (the worker removes it last)
//   "__qivshow.sem"     present while the status window should stay
//   "__qivwizard.sem"   created by the wizard once it has started properly
#ifndef TAVRIX_LAUNCHER_SEMAPHOREFILES_H
#define TAVRIX_LAUNCHER_SEMAPHOREFILES_H

#include "util/text.h"

enum { SemaphorePathCapacity = 5001 };

// Folder, back slash, name into output (capacity bytes). A path that does not
// fit is never cut to another file's name: the output is then left empty and
// the answer is false.
Flag buildSemaphorePath(char *output, size_t capacity, const char *folder, const char *name);

// Creates or truncates the file and writes "ok\n" in text mode. False when it
// cannot be written (the file is then simply absent).
Flag writeSemaphoreFile(const char *path);

// True while a file of that name exists; an empty name never exists.
Flag semaphoreExists(const char *path);

#endif
