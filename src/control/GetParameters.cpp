#include "util/platform.h"

#include "control/ControlGrammar.h"
#include "control/ControlText.h"
#include "control/ControlValues.h"
#include "control/GetParameters.h"
#include "control/LineEndings.h"
#include "package/PackageFileNames.h"


static const char OpenControlFailed[] = "Unable to open qiv.control";
static const char ConvertControlFailed[] = "Unable to convert line endings for qiv.control";
static const char ReadControlFailed[] = "Unable to open control file";

enum { VersionMessageCapacity = 1000 };

// A failure of the reader. Visible: written to "errors.log" and shown in the
// reader's own box, as ever. Quiet: no box of any kind (showError shows
// nothing); the text goes to "errors.log" and "jinstall.log" like the
// sequence's own failure texts, so an unattended install never waits on a
// box that nobody sees.
void GetParameters::reportFailure(const char *text)
{
    if (isQuietMode())
        logAndTrace(text);
    else
        logMessage(ErrorsFilename, text);
    showError(text);
}

Flag GetParameters::getParameters(ControlParameters *parameters)
{
    parameters->set(ControlFilenameParameter, QivControlFilename);
    if (!parameters->ready() || !convertLineEndings(parameters->controlFilename()))
        return 0;
    if (!parseParameters(parameters))
        return 0;

    const ControlParameters &p = *parameters;
    char message[VersionMessageCapacity];
    if (p.requiredVersion()[0])
        textFormat(message, sizeof message, "Valid version of %s: %s", p.jvmCommandName(), p.requiredVersion());
    else
        textFormat(message, sizeof message, "Valid versions of %s: %s through %s", p.jvmCommandName(),
                   p.minVersion(), p.maxVersion());
    trace(message);
    if (p.search.anyKey) {
        describeJvmSearchSettings(&p.search, message, sizeof message);
        trace(message);
    }
    return 1;
}

Flag GetParameters::convertLineEndings(const char *filename)
{
    // Binary streams: the rule itself turns LF into CR LF and drops every CR,
    // and a Ctrl-Z inside the file is carried over instead of ending the copy.
    FILE *in = fopen(filename, "rb");
    if (!in) {
        reportFailure(OpenControlFailed);
        return 0;
    }
    // UTF-16 or NUL bytes would read as a file without keys: refused by name
    ControlTextFault fault = controlTextFaultOfStream(in);
    if (fault != ControlTextIsText || fseek(in, 0, SEEK_SET) != 0) {
        fclose(in);
        reportFailure(fault != ControlTextIsText ? controlTextFaultText(fault) : OpenControlFailed);
        return 0;
    }
    FILE *out = fopen(TempControlFilename, "wb");
    if (!out) {
        fclose(in);
        reportFailure(ConvertControlFailed);
        return 0;
    }
    Flag copied = convertLineEndingsStream(in, out);
    fclose(in);
    if (fclose(out) != 0)
        copied = 0;
    if (!copied) {
        // an incomplete copy never takes the control file's place
        remove(TempControlFilename);
        reportFailure(ConvertControlFailed);
        return 0;
    }

    // One step from the old text to the new: no moment without a control
    // file. Where the step is refused (the file is in use, or the Windows 95
    // family, which has no such call), the control file stays as it was and
    // is read with its own line ends.
    if (!MoveFileExA(TempControlFilename, filename, MOVEFILE_REPLACE_EXISTING))
        remove(TempControlFilename);
    return 1;
}

Flag GetParameters::parseParameters(ControlParameters *parameters)
{
    parameters->forgetKeyValues();

    FILE *file = fopen(parameters->controlFilename(), "rt");
    if (!file) {
        logAndTrace("Unable to open file", parameters->controlFilename());
        if (isQuietMode())
            logAndTrace(ReadControlFailed);
        showError(ReadControlFailed);
        return 0;
    }

    char line[ControlLineCapacity];
    char note[ControlLineCapacity + 100];
    while (readControlLine(file, line)) {
        if (storeJvmSearchLine(line, &parameters->search, note, sizeof note) >= 0) {
            if (note[0])
                trace(note);
            continue;
        }
        int key = storeControlLine(line, parameters);
        if (key == ControlJvmExtraSwitches && parameters->jvmExtraSwitches()[0])
            removeExtraBackSlashes(parameters->jvmExtraSwitches());
    }
    fclose(file);

    return verifyParameters(parameters);
}

Flag GetParameters::verifyParameters(ControlParameters *parameters)
{
    // a trace file without the run's marker: the user asked for a trace and
    // gets the console launcher
    bool userTrace = _access(TraceFilename, 0) == 0 && _access(TempTraceFilename, 0) != 0;
    applyControlDefaults(parameters, userTrace);
    return 1;
}

static void traceRemoval(void *context, const char *before, const char *after)
{
    GetParameters *reader = (GetParameters *)context;
    reader->trace("  before extra back slash removed", before);
    reader->trace("  after extra back slash removed", after);
}

void GetParameters::removeExtraBackSlashes(char *text)
{
    trace("initial jvm switches for installer", text);
    removeExtraBackSlashesFrom(text, traceRemoval, this);
    trace("final jvm switches for installer", text);
}

bool GetParameters::isfilenameChar(char c)
{
    return isFilenameChar(c);
}
