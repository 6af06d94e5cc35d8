// Reading one text value of an open registry key into a fixed buffer.
#ifndef TAVRIX_UTIL_REGISTRYTEXT_H
#define TAVRIX_UTIL_REGISTRYTEXT_H

#include "util/platform.h"

// Reads the value into buffer (capacity bytes) whatever its registry type,
// asking for at most capacity - 1 bytes and terminating at the size
// returned, so no value reads past the buffer. The buffer is empty unless
// the answer is ERROR_SUCCESS; a value too long for it gives ERROR_MORE_DATA.
LONG readRegistryText(HKEY key, const char *valueName, char *buffer, size_t capacity);

#endif
