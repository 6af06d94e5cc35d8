#include "util/text.h"

size_t textCopy(char *dst, size_t capacity, const char *src)
{
    if (!dst || capacity == 0)
        return 0;
    if (!src)
        src = "";
    size_t length = strlen(src);
    if (length > capacity - 1)
        length = capacity - 1;
    memmove(dst, src, length);
    dst[length] = '\0';
    return length;
}

size_t textCopyN(char *dst, size_t capacity, const char *src, size_t count)
{
    if (!dst || capacity == 0)
        return 0;
    if (!src)
        src = "";
    size_t length = 0;
    while (length < count && length < capacity - 1 && src[length])
        length++;
    memmove(dst, src, length);
    dst[length] = '\0';
    return length;
}

size_t textAppend(char *dst, size_t capacity, const char *src)
{
    if (!dst || capacity == 0)
        return 0;
    size_t used = strnlen(dst, capacity);
    if (used >= capacity) {
        // not terminated within its capacity: terminate it now
        dst[capacity - 1] = '\0';
        return capacity - 1;
    }
    return used + textCopy(dst + used, capacity - used, src);
}

char *textDuplicate(const char *src)
{
    if (!src)
        src = "";
    size_t length = strlen(src);
    char *copy = (char *)malloc(length + 1);
    if (copy)
        memcpy(copy, src, length + 1);
    return copy;
}

void textLowerAscii(char *text)
{
    for (; text && *text; text++)
        if (*text >= 'A' && *text <= 'Z')
            *text = (char)(*text - 'A' + 'a');
}

int textCompareNoCase(const char *a, const char *b)
{
    for (;; a++, b++) {
        int ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool textStartsWith(const char *text, const char *prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

void textTrimLineEnd(char *text)
{
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\r' || text[length - 1] == '\n'))
        text[--length] = '\0';
}
