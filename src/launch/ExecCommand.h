// Runs an external program and waits for it to end, tracing each step and
// logging a failure to start. The packaged-JVM installation runs its
// self-extracting archive through it.
//
// The two file names are relative to the current folder at the moment of
// writing; a caller that changes the current folder first sets them to
// absolute paths.
#ifndef TAVRIX_LAUNCH_EXECCOMMAND_H
#define TAVRIX_LAUNCH_EXECCOMMAND_H

#include "report/Trace.h"

enum { ExecFilenameCapacity = 5001 };

class ExecCommand : public Trace {
public:
    // trace file "jinstall.log", errors file "errors.log"
    ExecCommand();
    ~ExecCommand() {}
    ExecCommand(const ExecCommand &) = delete; // the bound names point into the object
    ExecCommand &operator=(const ExecCommand &) = delete;

    // copy the name (at most 5000 characters); the object's trace and
    // errors lines go to the copies
    void setTraceFilename(const char *filename);
    void setErrorsFilename(const char *filename);
    // the command formatter's trace, "jdebug.log" unless set
    void setDebugFilename(const char *filename);
    const char *getTraceFilename() const { return traceFilename; }
    const char *getErrorsFilename() const { return errorsFilename; }

    // Formats the command, runs it with the arguments (words split at every
    // blank; null for none) and waits for it to end. True when the program
    // was started; its exit code is not examined, except that an exit code
    // of -1 reads as a failure to start.
    Flag execCommand(const char *command, const char *arguments);
    // The quoting step: a command with a blank that does not begin with a
    // double quote is wrapped in double quotes. output holds at least
    // strlen(command) + 10 bytes. Always true.
    Flag formatCommand(const char *command, char *output);
    // Counts the argument slots (1 without arguments, else blanks + 2) and runs.
    Flag _execCommand(const char *formattedCommand, const char *arguments);
    // Builds the argument vector (slotCount entries plus the null entry) and
    // spawns in wait mode.
    Flag invokeWinCommand(const char *formattedCommand, const char *arguments, int slotCount);
    // The three failure lines to the errors file and the trace file.
    void reportExecError(const char *command, int result, int errorNumber);

private:
    char traceFilename[ExecFilenameCapacity];
    char errorsFilename[ExecFilenameCapacity];
    char debugFilename[ExecFilenameCapacity];
};

#endif
