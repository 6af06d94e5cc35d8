#include "util/platform.h"

#include "control/ConfigureRegistrySetting.h"
#include "control/ControlGrammar.h"
#include "package/PackageFileNames.h"

Flag readConfigureRegistrySetting(Trace &tracer, int charactersPerRead)
{
    FILE *file = fopen(QivControlFilename, "rt");
    if (!file)
        file = fopen(NativePropertiesFilename, "rt");
    if (!file) {
        tracer.trace("unable to open qiv.control file", "defaulting to configure registry");
        return 1;
    }

    // without the key the registry is configured
    Flag result = 1;
    char line[ControlLineCapacity];
    while (readControlLine(file, line, charactersPerRead)) {
        const char *value = controlLineValue(line, ConfigureRegistryKey);
        if (!value)
            continue;
        tracer.trace(line);
        result = configureRegistryAnswer(value);
        tracer.trace(ConfigureRegistryKey, result);
        break;
    }
    fclose(file);
    return result;
}
