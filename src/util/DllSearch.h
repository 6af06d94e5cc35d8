// Where the program may load DLLs from. It runs elevated from a download or
// temporary folder, where anyone may have left a DLL named like a system one;
// so before anything else it restricts the DLL search to the system folder.
#ifndef TAVRIX_UTIL_DLLSEARCH_H
#define TAVRIX_UTIL_DLLSEARCH_H

#include "util/text.h"

// SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) where kernel32 has
// it (Windows 8, and Vista/7 with the loader update); otherwise
// SetDllDirectoryA(""), which at least takes the current folder out of the
// search. Both are looked up at run time: older systems have neither.
// True when the search is limited to the system folder.
Flag restrictDllSearch();

#endif
