// The status window's bar while the packaged runtime's archive runs. A thread
// of its own looks at the bytes in the folder the archive writes into, ten
// times a second, and posts how far they are against the bytes tavrix-pack
// recorded in the package manifest ("Tavrix-Runtime-Bytes"). Only the window
// thread touches the bar: it gets the thousandths as a posted message.
//
// Nothing starts without a status window (quiet and properties runs) or
// without the manifest's record (a package that tavrix-pack did not make, or
// a JVM installer of the author's own): the step then runs as it always did.
#ifndef TAVRIX_JVM_INSTALL_RUNTIMEPROGRESS_H
#define TAVRIX_JVM_INSTALL_RUNTIMEPROGRESS_H

#include "util/platform.h"

struct RuntimeProgress {
    HANDLE thread;             // null when nothing is watched
    HANDLE stop;               // set to end the thread
    HWND dialog;               // the status dialog
    wchar_t *folder;           // where the archive writes
    unsigned long long before; // the folder's bytes before the archive ran
    unsigned long long total;  // what the archive writes
};

// The runtime's bytes that the manifest (a path) records in its main
// section; 0 when it records none or cannot be read.
unsigned long long manifestRecordedRuntimeBytes(const char *manifestPath);

// Starts watching the folder (8-bit text in the program's code page) for
// total bytes, with the bar at 0. False, with nothing started, when there is
// no dialog, no total, or the thread cannot be made.
bool startRuntimeProgress(RuntimeProgress *progress, HWND dialog, const char *folder, unsigned long long total);

// Ends the watch: the thread is waited for and the bar taken away. Does
// nothing for a watch that never started.
void stopRuntimeProgress(RuntimeProgress *progress);

#endif
