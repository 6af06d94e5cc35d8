#include "util/text.h"

#include "jvm/find/TestJvmCommand.h"

const char *launcherFileName(const char *path)
{
    if (!path)
        return "";
    const char *lastBackslash = strrchr(path, '\\');
    return lastBackslash ? lastBackslash + 1 : path;
}

char *quoteTestArgument(const char *argument)
{
    if (!argument)
        argument = "";
    if (!strchr(argument, ' ') && !strchr(argument, '\t'))
        return textDuplicate(argument);

    // at worst every character doubles, plus the quotes and the terminator
    size_t length = strlen(argument);
    char *quoted = (char *)malloc(2 * length + 3);
    if (!quoted)
        return NULL;
    size_t out = 0;
    quoted[out++] = '"';
    size_t backslashes = 0;
    for (const char *c = argument; *c; c++) {
        if (*c == '\\') {
            backslashes++;
            continue;
        }
        if (*c == '"') {
            // the back slashes before a quote, and the quote itself, escaped
            for (size_t i = 0; i < 2 * backslashes + 1; i++)
                quoted[out++] = '\\';
        } else {
            for (size_t i = 0; i < backslashes; i++)
                quoted[out++] = '\\';
        }
        backslashes = 0;
        quoted[out++] = *c;
    }
    // back slashes before the closing quote are doubled
    for (size_t i = 0; i < 2 * backslashes; i++)
        quoted[out++] = '\\';
    quoted[out++] = '"';
    quoted[out] = '\0';
    return quoted;
}
