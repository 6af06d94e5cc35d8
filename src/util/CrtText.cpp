#include "util/CrtText.h"

// Whether the CR at bytes[i] is dropped under the rule.
static bool dropsCarriageReturn(const char *bytes, size_t length, size_t i, CrtTextRule rule)
{
    if (rule == CrtControlFile)
        return true;
    return i + 1 < length && bytes[i + 1] == '\n';
}

char *crtTextAsRead(const char *bytes, size_t length, CrtTextRule rule, size_t *textLength)
{
    char *text = (char *)malloc(length + 1);
    if (!text)
        return NULL;
    size_t used = 0;
    for (size_t i = 0; i < length && bytes[i] != '\x1a'; i++) {
        if (bytes[i] == '\r' && dropsCarriageReturn(bytes, length, i, rule))
            continue;
        text[used++] = bytes[i];
    }
    text[used] = '\0';
    *textLength = used;
    return text;
}
