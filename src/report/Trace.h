// The base of every worker class: log lines (always written) and trace lines
// (written only when their file already exists, so a trace is switched on by
// placing the file), plus the status base with its error box.
//
// Each object writes its trace to "jinstall.log" and its visible failures to
// "errors.log" in the current folder, unless bound to other paths (a caller
// that changes the current folder binds full paths first): trace(...) and
// logAndTrace(...) need no file name. The forms with a path write elsewhere
// (the command formatter's "jdebug.log", and Log's own lines).
#ifndef TAVRIX_REPORT_TRACE_H
#define TAVRIX_REPORT_TRACE_H

#include "package/PackageFileNames.h"
#include "report/Log.h"
#include "report/Status.h"

class Trace : public Log, public Status {
public:
    Trace() : traceFile(TraceFilename), errorsFile(ErrorsFilename) {}
    ~Trace() {}

    // Binds the trace and the errors file to these paths (kept by the
    // caller for as long as they are bound); null gives the default back.
    void bindTraceFiles(const char *tracePath, const char *errorsPath)
    {
        traceFile = tracePath ? tracePath : TraceFilename;
        errorsFile = errorsPath ? errorsPath : ErrorsFilename;
    }
    const char *boundTraceFile() const { return traceFile; }
    const char *boundErrorsFile() const { return errorsFile; }

    // A line to the bound trace, when it exists.
    void trace(const char *text) { traceMessage(traceFile, text); }
    void trace(const char *text, Flag flag) { traceMessage(traceFile, text, flag); }
    void trace(const char *text, bool flag) { traceMessage(traceFile, text, (Flag)(flag ? 1 : 0)); }
    void trace(const char *text1, const char *text2) { traceMessage(traceFile, text1, text2); }
    void trace(const char *text, int value) { traceMessage(traceFile, text, value); }
    // A line to the bound errors file, and to the bound trace when it exists.
    void logAndTrace(const char *text) { logAndTraceMessage(errorsFile, traceFile, text); }
    void logAndTrace(const char *text, Flag flag) { logAndTraceMessage(errorsFile, traceFile, text, flag); }
    void logAndTrace(const char *text, bool flag) { logAndTraceMessage(errorsFile, traceFile, text, flag); }
    void logAndTrace(const char *text1, const char *text2) { logAndTraceMessage(errorsFile, traceFile, text1, text2); }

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

private:
    const char *traceFile;
    const char *errorsFile;
};

#endif
