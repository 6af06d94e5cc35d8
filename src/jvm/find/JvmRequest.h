// What the control file asks of a JVM, as three structs that travel
// together from the install sequence to the registry search, the test run
// and the packaged JVM's installer:
//   - the version bounds ("jvmRequiredVersion", "jvmMinVersion",
//     "jvmMaxVersion") with the rule that compares them ("jvmVersionRule");
//   - the launcher choice ("jvmName", the JVM's kind, and "jvmCommandName",
//     the launcher's file name);
//   - the request: both, the JVM search settings and the packaged JVM.
// The texts belong to the caller and must outlive the request; the command
// name is the one buffer written (see JvmLauncherChoice).
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_JVM_FIND_JVMREQUEST_H
#define TAVRIX_JVM_FIND_JVMREQUEST_H

#include "util/text.h"

#include "control/JvmSearchSettings.h"

// The command name and executable path buffers of a search or an
// installation hold at least this many bytes (terminator included).
enum { JvmCommandNameSize = 5001, JvmExecutablePathSize = 5001 };

// A qsort comparison of two char * version names.
typedef int (*JvmVersionOrder)(const void *first, const void *second);

struct JvmVersionBounds {
    const char *required; // a non-empty one alone decides
    const char *minimum;
    const char *maximum;  // empty or null texts are absent bounds
    Flag numericRule;     // compare as numbers part by part, else as text

    // The one choice between the rules: the text rule of VersionRule.h or
    // the numeric one of NumericVersionRule.h on a found version.
    Flag accepts(const char *version) const;
    // The order the registry's version names are sorted in before they are
    // tried from the last to the first: byte order under the text rule,
    // numbers under the numeric one (1.10 after 1.9).
    JvmVersionOrder order() const;
};

// The bounds with the text rule.
JvmVersionBounds jvmVersionBounds(const char *required, const char *minimum, const char *maximum);

// The plain byte order of two char * elements (the text rule's sort).
int compareStrings(const void *first, const void *second);

struct JvmLauncherChoice {
    const char *jvmType; // "JRE", "JDK", "Java Plug-in" or another kind
    // The launcher's file name: JvmCommandNameSize bytes, read and written.
    // The search and the installer put the name they accepted here (java.exe
    // or javaw.exe may replace a name beginning with "jre"); a search that
    // finds nothing leaves it as it was.
    char *commandName;

    // "Java Plug-in" in any case: only the plug-in's key is searched.
    Flag pluginOnly() const;
};

// The packaged JVM the installer unpacks when no installed one fits.
struct JvmPackagedRuntime {
    const char *jvmVersion;              // the version it installs ("1.4.2")
    const char *installJvmFrom;          // "jvmSelfExtractor": the archive
    const char *predefinedJvmInstallDir; // the folder asked for ("" for the default)
    const char *jvmHomeDir;              // the home below the unpacked folder ("" for the folder)
};

struct JvmRequest {
    JvmVersionBounds bounds;   // its rule is the settings' version rule
    JvmLauncherChoice launcher;
    JvmSearchSettings search;  // the keys, views and the test run's time-out
    JvmPackagedRuntime packaged;
    // The machine the search's current pass takes (jvm/find/JvmMachineRule.h):
    // a launcher whose header names another is passed over unrun.
    // MachineUnknown (0, the default): every launcher, no header read.
    unsigned passMachine;
};

// A search request: the bounds under the settings' rule (null settings: the
// defaults, the search as it always was), no packaged JVM ("" texts) and no
// pass machine.
JvmRequest jvmSearchRequest(const JvmVersionBounds &bounds, const char *jvmType, char *commandName,
                            const JvmSearchSettings *settings);

#endif
