/*
 * Queries the value once, straight into the caller's buffer, holding back one byte for the
 * terminator that stored registry data may lack.
 */
#include "util/platform.h"

#include "util/RegistryText.h"

LONG readRegistryText(HKEY key, const char *valueName, char *buffer, size_t capacity)
{
    if (!buffer || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    buffer[0] = '\0';
    DWORD size = (DWORD)(capacity - 1);
    LONG result = RegQueryValueExA(key, valueName, NULL, NULL, (BYTE *)buffer, &size);
    if (result != ERROR_SUCCESS || size > capacity - 1) {
        // After ERROR_MORE_DATA the buffer's contents are undefined.
        buffer[0] = '\0';
        return result == ERROR_SUCCESS ? ERROR_MORE_DATA : result;
    }
    buffer[size] = '\0';
    return ERROR_SUCCESS;
}
