// Reading a registry text that names a path, in the 8-bit form that names
// the same folder: the long name where it survives the ANSI code page, else
// its short form (a JVM home, the Windows or Program Files folder under a
// name written in another script).
#ifndef TAVRIX_UTIL_REGISTRYPATH_H
#define TAVRIX_UTIL_REGISTRYPATH_H

#include <windows.h>

// Reads the value into buffer (capacity bytes). ERROR_SUCCESS with the text;
// ERROR_MORE_DATA (buffer empty) when it does not fit in capacity - 1 bytes;
// ERROR_NO_UNICODE_TRANSLATION (buffer empty) when the path has no 8-bit
// form that names it (letters beyond the code page and no short form, for
// instance because the folder does not exist); otherwise the registry's own
// answer. A value of a type other than text is read as 8-bit bytes, as
// readRegistryText reads it.
LONG readRegistryPath(HKEY key, const char *valueName, char *buffer, size_t capacity);

#endif
