#include "util/platform.h"

#include "util/RegistryText.h"
#include "util/RegistryPath.h"
#include "util/ansipath.h"
#include "util/wide.h"

// The value as a malloc'd wide text; null when it is absent or of another
// type (status tells which).
static wchar_t *readWideText(HKEY key, const char *valueName, LONG *status)
{
    wchar_t *name = valueName ? wideFromText(valueName, CP_ACP) : NULL;
    if (valueName && !name) {
        *status = ERROR_OUTOFMEMORY;
        return NULL;
    }
    DWORD type = 0;
    DWORD size = 0;
    *status = RegQueryValueExW(key, name, NULL, &type, NULL, &size);
    wchar_t *text = NULL;
    if (*status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // room for a missing terminator, whatever the size says
        text = (wchar_t *)calloc(size / sizeof(wchar_t) + 2, sizeof(wchar_t));
        DWORD read = size;
        *status = text ? RegQueryValueExW(key, name, NULL, &type, (BYTE *)text, &read) : ERROR_OUTOFMEMORY;
        if (*status != ERROR_SUCCESS || read > size) {
            free(text);
            text = NULL;
            if (*status == ERROR_SUCCESS)
                *status = ERROR_MORE_DATA; // grew between the two reads
        }
    }
    free(name);
    return text;
}

LONG readRegistryPath(HKEY key, const char *valueName, char *buffer, size_t capacity)
{
    if (!buffer || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    buffer[0] = '\0';
    LONG status = ERROR_SUCCESS;
    wchar_t *wide = readWideText(key, valueName, &status);
    if (!wide)
        return status == ERROR_SUCCESS ? readRegistryText(key, valueName, buffer, capacity) : status;
    // an 8-bit text takes at most two bytes per wide letter
    size_t roomy = (wcslen(wide) + 1) * 2 + 1;
    char *converted = (char *)malloc(roomy);
    if (!converted) {
        free(wide);
        return ERROR_OUTOFMEMORY;
    }
    AnsiPathForm form = ansiPathOf(wide, converted, roomy);
    if (form == AnsiPathUnusable)
        status = wide[0] ? ERROR_NO_UNICODE_TRANSLATION : ERROR_SUCCESS;
    else if (strlen(converted) > capacity - 1)
        status = ERROR_MORE_DATA;
    else
        textCopy(buffer, capacity, converted);
    free(converted);
    free(wide);
    return status;
}
