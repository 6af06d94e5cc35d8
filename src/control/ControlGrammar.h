// The line grammar of "qiv.control" (and of "native.properties"): a key at the
// very first character of a line, exactly one separator character of any
// kind, then the untrimmed rest of the line as the value. Also the control
// parameters' numbering and keys; their capacities are the store's
// (control/ControlParameters.h).
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_CONTROLGRAMMAR_H
#define TAVRIX_CONTROL_CONTROLGRAMMAR_H

#include "util/text.h"

// The control parameters, numbered as the store (control/ControlParameters.h) holds them.
enum ControlParameter {
    ControlRequiredVersion,         // 1  "jvmRequiredVersion"
    ControlMinVersion,              // 2  "jvmMinVersion"
    ControlMaxVersion,              // 3  "jvmMaxVersion"
    ControlJvmVersion,              // 4  "jvmVersion"
    ControlJvmType,                 // 5  "jvmName"
    ControlJvmCommandName,          // 6  "jvmCommandName"
    ControlInstallJvmFrom,          // 7  "jvmSelfExtractor"
    ControlPredefinedJvmInstallDir, // 8  "predefinedJvmInstallDir"
    ControlJvmHomeDir,              // 9  "jvmHomeDir"
    ControlJvmExtraSwitches,        // 10 "jvmExtraParameters"
    ControlClasspathSwitch,         // 11 "jvmClasspathSwitch"
    ControlClasspath,               // 12 "loaderClasspath"
    ControlInstallParameters,       // 13 "loaderJavaCommand"
    ControlSystemSecurity,          // 14 "systemSecurityPolicyFilename"
    ControlUserSecurity,            // 15 "userSecurityPolicyFilename"
    ControlIdentityDb,              // 16 "keystoreFilename"
    ControlAppletUrl,               // 17 "appletUrl"
    ControlSearchForJvm,            // 18 "searchForJvm"
    ControlWizardResult,            // 19 "wizardResult" (opt-in: "exitcode" passes the wizard's exit code on)
    ControlFilenameParameter,       // 20 receives "qiv.control"; no key
    ControlParameterCount,
    ControlKeyCount = ControlFilenameParameter
};

enum {
    ControlLineCapacity = 1001, // the line buffer
    ControlLineRead = 998,      // characters taken per read at most
};

// The value that line assigns to key, or null when the line does not begin
// with key. A line holding only the key, or the key and one character, gives
// the empty value.
const char *controlLineValue(const char *line, const char *key);

// The JVM search keys (control/JvmSearchSettings.h), read by the same
// grammar. Switched off when absent: a control file without them behaves as
// one written before they existed.
enum JvmSearchKey {
    JvmSearchKeysKey,   // "jvmSearchKeys"
    JvmRegistryViewKey, // "jvmRegistryView"
    JvmVersionRuleKey,  // "jvmVersionRule"
    JvmTestTimeoutKey,  // "jvmTestTimeout"
    JvmMachineKey,      // "jvmMachine"
    JvmSearchFoldersKey, // "jvmSearchFolders"
    JvmSearchKeyCount
};

// Every key the control file knows, written once, in this order: the 19
// parameter keys, the six JVM search keys and "configureWinRegistry".
enum {
    FirstJvmSearchKey = ControlKeyCount,                            // "jvmSearchKeys"
    ConfigureRegistryKeyIndex = ControlKeyCount + JvmSearchKeyCount, // "configureWinRegistry"
    KnownControlKeyCount
};
extern const char *const KnownControlKeys[KnownControlKeyCount];
// The key texts of the parameters (ControlKeyCount of them) and of the JVM
// search keys (JvmSearchKeyCount): parts of the one table.
extern const char *const *const ControlKeys;
extern const char *const *const JvmSearchKeys;

// The kinds of key, in the table's order.
enum ControlKeyKind {
    ParameterKeyKind,       // a control parameter
    JvmSearchKeyKind,       // a JVM search key
    RegistrySettingKeyKind, // "configureWinRegistry"
    ControlKeyKindCount
};
// The kind of the known key at known (0 to KnownControlKeyCount - 1).
ControlKeyKind controlKeyKind(int known);

// The known key a line assigns.
struct ControlLineKey {
    int known;           // its place in KnownControlKeys; -1 when the line assigns none
    ControlKeyKind kind; // meaningful when known >= 0
    int index;           // its place within its kind (a ControlParameter, a JvmSearchKey, 0)
    const char *value;   // the value, as controlLineValue gives it; null when known is -1
};
// The one lookup of a line's key: the longest known key the line begins
// with. Only "jvmVersion" begins another key, "jvmVersionRule", which is
// the key of a line beginning with it.
ControlLineKey controlLineKey(const char *line);

// The parameter (0 to ControlKeyCount - 1) that line assigns, with its value, or -1. A line
// of one of the JVM search keys assigns no parameter, although
// "jvmVersionRule" begins with "jvmVersion": the longer key is the line's.
int controlKeyOfLine(const char *line, const char **value);

// The JVM search key (0 to JvmSearchKeyCount - 1) that line assigns, with its value, or -1.
int jvmSearchKeyOfLine(const char *line, const char **value);

// One "line" of a control or record file into line (ControlLineCapacity
// bytes): at most charactersPerRead characters (ControlLineRead unless said,
// never more than ControlLineCapacity - 1), cut at the first line feed. A
// longer line arrives in pieces, each handled as a line of its own. False at
// the end of the file.
bool readControlLine(FILE *file, char *line, int charactersPerRead = ControlLineRead);

// The one value of "wizardResult" that asks for the wizard's exit code as
// the install's own.
extern const char WizardResultExitCode[]; // "exitcode"
// True when value asks for it: "exitcode" in any letter case. Anything else,
// the key's absence included, keeps the fixed codes.
Flag wizardResultAnswer(const char *value);

// The answer of a "configureWinRegistry" value: true for "true" or "yes" in
// any letter case, false for anything else.
Flag configureRegistryAnswer(const char *value);

#endif
