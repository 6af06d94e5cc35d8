#include "util/platform.h"

#include "launch/ArgumentVector.h"
#include "launch/ExecCommand.h"
#include "launch/Spawn.h"
#include "package/PackageFileNames.h"

ExecCommand::ExecCommand()
{
    textCopy(traceFilename, sizeof traceFilename, TraceFilename);
    textCopy(errorsFilename, sizeof errorsFilename, ErrorsFilename);
    textCopy(debugFilename, sizeof debugFilename, DebugFilename);
    // Binds the arrays after they are filled; the setters later overwrite the same arrays, so no
    // second binding is needed.
    bindTraceFiles(traceFilename, errorsFilename);
}

void ExecCommand::setDebugFilename(const char *filename)
{
    textCopy(debugFilename, sizeof debugFilename, filename);
}

void ExecCommand::setTraceFilename(const char *filename)
{
    textCopy(traceFilename, sizeof traceFilename, filename);
}

void ExecCommand::setErrorsFilename(const char *filename)
{
    textCopy(errorsFilename, sizeof errorsFilename, filename);
}

Flag ExecCommand::execCommand(const char *command, const char *arguments)
{
    if (!command)
        command = "";
    trace("Formatting command", command);
    // The 10 spare bytes cover two quotes and the terminator. formatCommand works out the same
    // size for itself and cannot check the real buffer, so both sums must change together.
    size_t capacity = strlen(command) + 10;
    char *formatted = (char *)malloc(capacity);
    if (!formatted) {
        reportExecError(command, -1, ENOMEM);
        return 0;
    }
    formatCommand(command, formatted);
    trace("New formatted command", formatted);
    Flag result = _execCommand(formatted, arguments);
    free(formatted);
    return result;
}

Flag ExecCommand::formatCommand(const char *command, char *output)
{
    size_t capacity = strlen(command) + 10;
    if (strchr(command, ' ') && command[0] != '"')
        textFormat(output, capacity, "\"%s\"", command);
    else
        textCopy(output, capacity, command);
    traceMessage(debugFilename, "formattedCommand", output);
    return 1;
}

Flag ExecCommand::_execCommand(const char *formattedCommand, const char *arguments)
{
    // One slot for the command and one more than the blanks for the words: "/s /q" has one blank
    // and gets 3.
    int slots = arguments ? countBlanks(arguments) + 2 : 1;
    trace("Starting to invoke command", formattedCommand);
    Flag result = invokeWinCommand(formattedCommand, arguments, slots);
    trace("Command started ok", result);
    return result;
}

Flag ExecCommand::invokeWinCommand(const char *formattedCommand, const char *arguments, int slotCount)
{
    char **argv = newArgumentVector(slotCount);
    int used = 0;
    Flag built = argv && appendEntry(argv, slotCount, &used, formattedCommand, strlen(formattedCommand));
    if (built && arguments)
        built = appendWords(argv, slotCount, &used, arguments);
    if (!built) {
        freeArgumentVector(argv);
        reportExecError(formattedCommand, -1, ENOMEM);
        return 0;
    }
    trace("about to execute command:", formattedCommand);

    // The quotes belong to the command line, where they keep a path with
    // blanks together as the program's first argument; the runtime library
    // looks the program name up as a file, so it gets the bare path.
    size_t length = strlen(formattedCommand);
    char *program = (char *)malloc(length + 1);
    if (!program) {
        freeArgumentVector(argv);
        reportExecError(formattedCommand, -1, ENOMEM);
        return 0;
    }
    if (formattedCommand[0] == '"') {
        const char *close = strchr(formattedCommand + 1, '"');
        // With a closing quote only the text between the quotes is taken; without one, everything
        // after the opening quote. Neither exceeds the length + 1 bytes allocated.
        size_t inner = close ? (size_t)(close - formattedCommand - 1) : length - 1;
        textCopyN(program, length + 1, formattedCommand + 1, inner);
    } else {
        textCopy(program, length + 1, formattedCommand);
    }

    int result = spawnWait(program, argv);
    // Saved at once, since the two releases below may change errno before it is reported.
    int errorNumber = errno;
    free(program);
    freeArgumentVector(argv);
    if (result == -1) {
        reportExecError(formattedCommand, result, errorNumber);
        return 0;
    }
    return 1;
}

// Allocation failures arrive here with result -1 and ENOMEM, so they read like a failed spawn with
// its own errno.
void ExecCommand::reportExecError(const char *command, int result, int errorNumber)
{
    char number[32];
    logAndTrace("Unable to execute command:", command);
    textFormat(number, sizeof number, "%d", result);
    logAndTrace("                   result", number);
    textFormat(number, sizeof number, "%d", errorNumber);
    logAndTrace("                    errno", number);
}
