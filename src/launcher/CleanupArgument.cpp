#include "util/text.h"

#include "launcher/CleanupStart.h"

char *cleanupArgument(const char *folder)
{
    if (!folder)
        folder = "";
    if (!strchr(folder, ' ') && !strchr(folder, '\t'))
        return textDuplicate(folder);
    size_t length = strlen(folder);
    size_t trailing = 0;
    while (trailing < length && folder[length - 1 - trailing] == '\\')
        trailing++;
    // the folder, its trailing back slashes once more, and the two quotes
    size_t capacity = length + trailing + 3;
    char *argument = (char *)malloc(capacity);
    if (!argument)
        return NULL;
    textCopy(argument, capacity, "\"");
    textAppend(argument, capacity, folder);
    for (size_t i = 0; i < trailing; i++)
        textAppend(argument, capacity, "\\");
    textAppend(argument, capacity, "\"");
    return argument;
}
