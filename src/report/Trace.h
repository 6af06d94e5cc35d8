// The base of every worker class: log lines (always written) and trace lines
// (written only when their file already exists, so a trace is switched on by
// placing the file), plus the status base with its error box.
#ifndef TAVRIX_REPORT_TRACE_H
#define TAVRIX_REPORT_TRACE_H

#include "report/Log.h"
#include "report/Status.h"

class Trace : public Log, public Status {
public:
    Trace() {}
    ~Trace() {}

    void traceMessage(const char *path, const char *text);
    void traceMessage(const char *path, const char *text, Flag flag);
    void traceMessage(const char *path, const char *text, bool flag) { traceMessage(path, text, (Flag)(flag ? 1 : 0)); }
    void traceMessage(const char *path, const char *text1, const char *text2);
    void traceMessage(const char *path, const char *text, int value);

    void logAndTraceMessage(const char *logPath, const char *tracePath, const char *text);
    void logAndTraceMessage(const char *logPath, const char *tracePath, const char *text, Flag flag);
    void logAndTraceMessage(const char *logPath, const char *tracePath, const char *text, bool flag)
    {
        logAndTraceMessage(logPath, tracePath, text, (Flag)(flag ? 1 : 0));
    }
    void logAndTraceMessage(const char *logPath, const char *tracePath, const char *text1, const char *text2);
};

#endif
