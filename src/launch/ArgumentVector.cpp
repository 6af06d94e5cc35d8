#include "util/text.h"

#include "launch/ArgumentVector.h"

char **newArgumentVector(int capacity)
{
    if (capacity < 0)
        capacity = 0;
    return (char **)calloc((size_t)capacity + 1, sizeof(char *));
}

void freeArgumentVector(char **vector)
{
    if (!vector)
        return;
    for (char **entry = vector; *entry; entry++)
        free(*entry);
    free(vector);
}

int countBlanks(const char *text)
{
    int blanks = 0;
    for (const char *c = text; c && *c; c++)
        if (*c == ' ')
            blanks++;
    return blanks;
}

Flag appendEntry(char **vector, int capacity, int *used, const char *text, size_t length)
{
    if (!vector || *used < 0 || *used >= capacity)
        return 0;
    char *copy = (char *)malloc(length + 1);
    if (!copy)
        return 0;
    textCopyN(copy, length + 1, text, length);
    vector[*used] = copy;
    (*used)++;
    return 1;
}

Flag appendWords(char **vector, int capacity, int *used, const char *text)
{
    const char *word = text ? text : "";
    for (;;) {
        const char *blank = strchr(word, ' ');
        size_t length = blank ? (size_t)(blank - word) : strlen(word);
        if (!appendEntry(vector, capacity, used, word, length))
            return 0;
        if (!blank)
            return 1;
        word = blank + 1;
    }
}

size_t commandLineLength(char *const *vector)
{
    size_t length = 0;
    for (char *const *entry = vector; entry && *entry; entry++)
        length += strlen(*entry) + (entry == vector ? 0 : 1);
    return length;
}

char *quoteArgument(const char *text)
{
    if (!text)
        text = "";
    size_t length = strlen(text);
    size_t trailing = 0;
    while (trailing < length && text[length - 1 - trailing] == '\\')
        trailing++;
    size_t capacity = length + trailing + 3;
    char *quoted = (char *)malloc(capacity);
    if (!quoted)
        return NULL;
    textCopy(quoted, capacity, "\"");
    textAppend(quoted, capacity, text);
    for (size_t i = 0; i < trailing; i++)
        textAppend(quoted, capacity, "\\");
    textAppend(quoted, capacity, "\"");
    return quoted;
}
