// Loading a system DLL by its full path in the system folder, so that a DLL
// of the same name in the program's own folder (a download folder) is never
// taken instead, also on systems whose loader cannot restrict its search.
#ifndef TAVRIX_UTIL_SYSTEMLIBRARY_H
#define TAVRIX_UTIL_SYSTEMLIBRARY_H

#include <windows.h>

// LoadLibraryA of "<system folder>\<name>"; null when it cannot be loaded
// from there. For "Shell32.dll" and "SHFolder.dll".
HMODULE loadSystemLibrary(const char *name);

#endif
