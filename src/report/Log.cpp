#include "report/Log.h"

#include <io.h>

#include "util/text.h"
#include "package/PackageFileNames.h"

void logLineTo(FILE *file, const char *text)
{
    if (!file)
        return;
    if (!text)
        text = "";
    char stamp[64];
    time_t now = time(NULL);
    struct tm *local = localtime(&now);
    const char *formatted = local ? asctime(local) : NULL;
    textCopy(stamp, sizeof stamp, formatted ? formatted : "");
    char *newline = strchr(stamp, '\n');
    if (newline)
        *newline = '\0';

    textPrint(file, "%s %s\n", stamp, text);

    if (_access(EchoFilename, 0) == 0) {
        textPrint(stdout, "%s %s\n", stamp, text);
        fflush(stdout);
    }
}

void Log::logMessage(const char *path, const char *text)
{
    if (!path)
        return;
    FILE *file = fopen(path, "a+t");
    if (!file)
        return;
    logLineTo(file, text);
    fclose(file);
}

void Log::logMessage(const char *path, const char *text, int value)
{
    char *line = textAllocFormat("%s: %i", text ? text : "", value);
    if (line)
        logMessage(path, line);
    free(line);
}

char *logFlagText(const char *text, Flag flag)
{
    return textAllocFormat(flag ? "%s: true" : "%s: false", text ? text : "");
}

void Log::logMessage(const char *path, const char *text, Flag flag)
{
    char *line = logFlagText(text, flag);
    if (line)
        logMessage(path, line);
    free(line);
}

void Log::logMessage(const char *path, const char *text1, const char *text2)
{
    char *line = textAllocFormat("%s %s", text1 ? text1 : "", text2 ? text2 : "");
    if (line)
        logMessage(path, line);
    free(line);
}
