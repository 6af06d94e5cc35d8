#include "util/text.h"

#include "jvm/find/JvmRequest.h"
#include "jvm/find/NumericVersionRule.h"
#include "jvm/find/VersionRule.h"

static const char PluginType[] = "Java Plug-in";

Flag JvmVersionBounds::accepts(const char *version) const
{
    if (numericRule)
        return numericVersionMeetsRule(required, minimum, maximum, version);
    return versionMeetsRule(required, minimum, maximum, version);
}

JvmVersionOrder JvmVersionBounds::order() const
{
    return numericRule ? compareNumericVersions : compareStrings;
}

JvmVersionBounds jvmVersionBounds(const char *required, const char *minimum, const char *maximum)
{
    JvmVersionBounds bounds;
    bounds.required = required;
    bounds.minimum = minimum;
    bounds.maximum = maximum;
    bounds.numericRule = 0;
    return bounds;
}

int compareStrings(const void *first, const void *second)
{
    return strcmp(*(char *const *)first, *(char *const *)second);
}

Flag JvmLauncherChoice::pluginOnly() const
{
    return jvmType && textCompareNoCase(jvmType, PluginType) == 0;
}

JvmRequest jvmSearchRequest(const JvmVersionBounds &bounds, const char *jvmType, char *commandName,
                            const JvmSearchSettings *settings)
{
    JvmRequest request;
    if (settings)
        request.search = *settings;
    else
        defaultJvmSearchSettings(&request.search);
    request.bounds = bounds;
    request.bounds.numericRule = request.search.numericRule;
    request.launcher.jvmType = jvmType;
    request.launcher.commandName = commandName;
    request.packaged.jvmVersion = "";
    request.packaged.installJvmFrom = "";
    request.packaged.predefinedJvmInstallDir = "";
    request.packaged.jvmHomeDir = "";
    request.passMachine = 0;
    return request;
}
