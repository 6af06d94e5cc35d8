// Runs a program with an argument vector through the runtime library's
// spawn call in wait mode and returns when it has ended.
#ifndef TAVRIX_LAUNCH_SPAWN_H
#define TAVRIX_LAUNCH_SPAWN_H

// The program's exit code, or -1 when it could not be started (errno tells
// why). A program that exits with -1 gives -1 too. A command line longer
// than the platform takes is refused before anything starts, with errno
// E2BIG. errno is cleared first; after a program that ran and exited
// with -1 it holds whatever the runtime library left there (Wine's
// leaves ENOENT).
int spawnWait(const char *program, char *const *argv);

#endif
