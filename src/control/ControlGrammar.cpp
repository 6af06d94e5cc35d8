#include "util/text.h"

#include "control/ControlGrammar.h"
#include "package/PackageFileNames.h"

// Every key in one table; ControlKeys and JvmSearchKeys are its parts.
const char *const KnownControlKeys[KnownControlKeyCount] = {
    // the control parameters, in ControlParameter order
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
    "wizardResult",
    // the JVM search keys, in JvmSearchKey order
    "jvmSearchKeys",
    "jvmRegistryView",
    "jvmVersionRule",
    "jvmTestTimeout",
    "jvmMachine",
    "jvmSearchFolders",
    // the registry setting, named where the record's keys are
    ConfigureRegistryKey,
};
const char *const *const ControlKeys = KnownControlKeys;
const char *const *const JvmSearchKeys = KnownControlKeys + FirstJvmSearchKey;

const char *controlLineValue(const char *line, const char *key)
{
    if (!line || !key || !textStartsWith(line, key))
        return NULL;
    const char *rest = line + strlen(key);
    // exactly one separator character, whatever it is
    return *rest ? rest + 1 : rest;
}

ControlKeyKind controlKeyKind(int known)
{
    ControlKeyKind kind = ParameterKeyKind;
    if (known >= ConfigureRegistryKeyIndex)
        kind = RegistrySettingKeyKind;
    else if (known >= FirstJvmSearchKey)
        kind = JvmSearchKeyKind;
    return kind;
}

ControlLineKey controlLineKey(const char *line)
{
    ControlLineKey key = {-1, ParameterKeyKind, -1, NULL};
    size_t longest = 0;
    for (int i = 0; i < KnownControlKeyCount; i++) {
        const char *found = controlLineValue(line, KnownControlKeys[i]);
        size_t length = strlen(KnownControlKeys[i]);
        if (found && length > longest) {
            longest = length;
            key.known = i;
            key.value = found;
        }
    }
    if (key.known >= 0) {
        static const int FirstOfKind[ControlKeyKindCount] = {0, FirstJvmSearchKey, ConfigureRegistryKeyIndex};
        key.kind = controlKeyKind(key.known);
        key.index = key.known - FirstOfKind[key.kind];
    }
    return key;
}

// The index within kind that line assigns, with its value, or -1.
static int keyOfKind(const char *line, ControlKeyKind kind, const char **value)
{
    ControlLineKey key = controlLineKey(line);
    if (key.known < 0 || key.kind != kind)
        return -1;
    if (value)
        *value = key.value;
    return key.index;
}

int jvmSearchKeyOfLine(const char *line, const char **value)
{
    return keyOfKind(line, JvmSearchKeyKind, value);
}

int controlKeyOfLine(const char *line, const char **value)
{
    return keyOfKind(line, ParameterKeyKind, value);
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

const char WizardResultExitCode[] = "exitcode";

Flag wizardResultAnswer(const char *value)
{
    return value && textCompareNoCase(value, WizardResultExitCode) == 0;
}
