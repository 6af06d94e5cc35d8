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
    ControlFilenameParameter,       // 19 receives "qiv.control"; no key
    ControlParameterCount,
    ControlKeyCount = ControlFilenameParameter
};

// The key text of parameters 1 to 18.
extern const char *const ControlKeys[ControlKeyCount];

enum {
    ControlLineCapacity = 1001, // the line buffer
    ControlLineRead = 998,      // characters taken per read at most
};

// The value that line assigns to key, or null when the line does not begin
// with key. A line holding only the key, or the key and one character, gives
// the empty value.
const char *controlLineValue(const char *line, const char *key);

// The parameter (0 to 17) that line assigns, with its value, or -1. A line
// of one of the JVM search keys assigns no parameter, although
// "jvmVersionRule" begins with "jvmVersion": the longer key is the line's.
int controlKeyOfLine(const char *line, const char **value);

// The JVM search keys (control/JvmSearchSettings.h), read by the same
// grammar. Switched off when absent: a control file without them behaves as
// one written before they existed.
enum JvmSearchKey {
    JvmSearchKeysKey,   // "jvmSearchKeys"
    JvmRegistryViewKey, // "jvmRegistryView"
    JvmVersionRuleKey,  // "jvmVersionRule"
    JvmTestTimeoutKey,  // "jvmTestTimeout"
    JvmSearchKeyCount
};
extern const char *const JvmSearchKeys[JvmSearchKeyCount];

// The JVM search key (0 to 3) that line assigns, with its value, or -1.
int jvmSearchKeyOfLine(const char *line, const char **value);

// Every key the control file knows, in one table: the 18 parameter keys,
// the four JVM search keys and "configureWinRegistry".
enum { KnownControlKeyCount = ControlKeyCount + JvmSearchKeyCount + 1 };
extern const char *const KnownControlKeys[KnownControlKeyCount];

// One "line" of a control or record file into line (ControlLineCapacity
// bytes): at most charactersPerRead characters (ControlLineRead unless said,
// never more than ControlLineCapacity - 1), cut at the first line feed. A
// longer line arrives in pieces, each handled as a line of its own. False at
// the end of the file.
bool readControlLine(FILE *file, char *line, int charactersPerRead = ControlLineRead);

// The answer of a "configureWinRegistry" value: true for "true" or "yes" in
// any letter case, false for anything else.
Flag configureRegistryAnswer(const char *value);

#endif
