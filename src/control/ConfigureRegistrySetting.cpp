#include "util/platform.h"

#include "control/ConfigureRegistrySetting.h"
#include "control/ControlGrammar.h"

static const char QivControlFilename[] = "qiv.control";
static const char NativePropertiesFilename[] = "native.properties";
static const char TraceFilename[] = "jinstall.log";
static const char ConfigureRegistryField[] = "configureWinRegistry";

Flag readConfigureRegistrySetting(Trace &tracer, int charactersPerRead)
{
    FILE *file = fopen(QivControlFilename, "rt");
    if (!file)
        file = fopen(NativePropertiesFilename, "rt");
    if (!file) {
        tracer.traceMessage(TraceFilename, "unable to open qiv.control file", "defaulting to configure registry");
        return 1;
    }

    // without the key the registry is configured
    Flag result = 1;
    char line[ControlLineCapacity];
    while (readControlLine(file, line, charactersPerRead)) {
        const char *value = controlLineValue(line, ConfigureRegistryField);
        if (!value)
            continue;
        tracer.traceMessage(TraceFilename, line);
        result = configureRegistryAnswer(value);
        tracer.traceMessage(TraceFilename, ConfigureRegistryField, result);
        break;
    }
    fclose(file);
    return result;
}
