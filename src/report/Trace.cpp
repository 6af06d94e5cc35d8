#include "report/Trace.h"
#include "util/fileutil.h"

#include <io.h>

void Trace::traceMessage(const char *path, const char *text)
{
    if (pathExists(path))
        logMessage(path, text);
}

void Trace::traceMessage(const char *path, const char *text, Flag flag)
{
    if (pathExists(path))
        logMessage(path, text, flag);
}

void Trace::traceMessage(const char *path, const char *text1, const char *text2)
{
    if (pathExists(path))
        logMessage(path, text1, text2);
}

void Trace::traceMessage(const char *path, const char *text, int value)
{
    if (pathExists(path))
        logMessage(path, text, value);
}

void Trace::logAndTraceMessage(const char *logPath, const char *tracePath, const char *text)
{
    logMessage(logPath, text);
    traceMessage(tracePath, text);
}

void Trace::logAndTraceMessage(const char *logPath, const char *tracePath, const char *text, Flag flag)
{
    logMessage(logPath, text, flag);
    traceMessage(tracePath, text, flag);
}

void Trace::logAndTraceMessage(const char *logPath, const char *tracePath, const char *text1, const char *text2)
{
    logMessage(logPath, text1, text2);
    traceMessage(tracePath, text1, text2);
}
