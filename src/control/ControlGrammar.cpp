#include "util/text.h"

#include "control/ControlGrammar.h"

const char *const ControlKeys[ControlKeyCount] = {
    "jvmRequiredVersion",
    "jvmMinVersion",
    "jvmMaxVersion",
    "jvmVersion",
    "jvmName",
    "jvmCommandName",
    "jvmSelfExtractor",
    "predefinedJvmInstallDir",
    "jvmHomeDir",
    "jvmExtraParameters",
    "jvmClasspathSwitch",
    "loaderClasspath",
    "loaderJavaCommand",
    "systemSecurityPolicyFilename",
    "userSecurityPolicyFilename",
    "keystoreFilename",
    "appletUrl",
    "searchForJvm",
};

const char *const JvmSearchKeys[JvmSearchKeyCount] = {
    "jvmSearchKeys",
    "jvmRegistryView",
    "jvmVersionRule",
    "jvmTestTimeout",
};

const char *const KnownControlKeys[KnownControlKeyCount] = {
    "jvmRequiredVersion",
    "jvmMinVersion",
    "jvmMaxVersion",
    "jvmVersion",
    "jvmName",
    "jvmCommandName",
    "jvmSelfExtractor",
    "predefinedJvmInstallDir",
    "jvmHomeDir",
    "jvmExtraParameters",
    "jvmClasspathSwitch",
    "loaderClasspath",
    "loaderJavaCommand",
    "systemSecurityPolicyFilename",
    "userSecurityPolicyFilename",
    "keystoreFilename",
    "appletUrl",
    "searchForJvm",
    "jvmSearchKeys",
    "jvmRegistryView",
    "jvmVersionRule",
    "jvmTestTimeout",
    "configureWinRegistry",
};

const char *controlLineValue(const char *line, const char *key)
{
    if (!line || !key || !textStartsWith(line, key))
        return NULL;
    const char *rest = line + strlen(key);
    // exactly one separator character, whatever it is
    return *rest ? rest + 1 : rest;
}

int jvmSearchKeyOfLine(const char *line, const char **value)
{
    for (int i = 0; i < JvmSearchKeyCount; i++) {
        const char *found = controlLineValue(line, JvmSearchKeys[i]);
        if (found) {
            if (value)
                *value = found;
            return i;
        }
    }
    return -1;
}

int controlKeyOfLine(const char *line, const char **value)
{
    if (jvmSearchKeyOfLine(line, NULL) >= 0)
        return -1;
    // No key is a prefix of another, so at most one matches.
    for (int i = 0; i < ControlKeyCount; i++) {
        const char *found = controlLineValue(line, ControlKeys[i]);
        if (found) {
            if (value)
                *value = found;
            return i;
        }
    }
    return -1;
}

bool readControlLine(FILE *file, char *line, int charactersPerRead)
{
    line[0] = '\0';
    if (charactersPerRead < 1 || charactersPerRead > ControlLineCapacity - 1)
        charactersPerRead = ControlLineRead;
    if (!file || !fgets(line, charactersPerRead + 1, file))
        return false;
    char *feed = strchr(line, '\n');
    if (feed)
        *feed = '\0';
    return true;
}

Flag configureRegistryAnswer(const char *value)
{
    return value && (textCompareNoCase(value, "true") == 0 || textCompareNoCase(value, "yes") == 0);
}
