// What killed runs of setup programs left in the temporary folder, removed
// early in installer.exe's run: unpack folders ("tavrix-<pid>-<n>" with the
// marker the setup program writes into them at once) and the stub's own
// temporary folders ("nsXXXX.tmp", which carry no marker: only one that
// holds nothing but the stub's plug-ins is taken). Nothing is removed that
// a process holds: a running setup program keeps its unpack folder open
// without sharing its deletion, and a running stub has its plug-in open, so
// a removal that meets a sharing violation leaves the folder as it is. Two
// setup programs started together therefore never remove each other's
// folders. Nothing else in the temporary folder is touched; the trace
// names what was removed.
#ifndef TAVRIX_INSTALL_UNPACKLEFTOVERS_H
#define TAVRIX_INSTALL_UNPACKLEFTOVERS_H

#include "util/platform.h"

#include "report/Trace.h"

// This program's own folder (this run's unpack folder) is never removed; it
// is held anyway.
void removeUnpackLeftovers(Trace *trace);

#endif
