// The JVM search settings: six optional keys of "qiv.control" that widen
// or narrow the search for an installed JVM. A control file without them searches
// exactly as before. They travel together, as one struct, from the reader
// to the finder, the registry search and the test run.
//
//   jvmSearchKeys    classic | modern   which registry keys are searched
//   jvmRegistryView  own | both         the program's registry view, or
//                                       also the other one afterwards
//   jvmVersionRule   text | numeric     how versions are compared
//   jvmTestTimeout   1 .. 86400         seconds a test run may take
//   jvmMachine       any | native | a list of x86, x64, arm64
//                                       the machines whose JVMs are taken,
//                                       one search pass per machine in order
//   jvmSearchFolders none | vendors, javahome (either or both)
//                                       also JVMs no registry entry names:
//                                       the vendors' folders, JAVA_HOME
//
// A list is comma-separated, without blanks (values are not trimmed); a
// repeated item counts once, and one unknown item refuses the whole value.
//
// Keys are case-sensitive like every key; values are not. An unknown value
// leaves the key's default, a time-out that is not a whole number from 1 to
// 86400 is ignored; both are reported through the note.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_JVMSEARCHSETTINGS_H
#define TAVRIX_CONTROL_JVMSEARCHSETTINGS_H

#include "util/text.h"

#include "control/ControlGrammar.h"
#include "util/ProgramMachine.h"

enum { JvmTestTimeoutLimit = 86400 }; // a day

// What "jvmMachine" asks for.
enum JvmMachineChoice {
    JvmMachineAny,    // every machine, no header read: the search as it always was
    JvmMachineNative, // the system's own machine, then the ones it emulates
    JvmMachineListed, // the listed machines, in the list's order
};
enum { JvmMachineListCapacity = 3 }; // x86, x64, arm64 each once

struct JvmMachineSetting {
    JvmMachineChoice choice;
    unsigned count;                            // listed machines (JvmMachineListed)
    unsigned machines[JvmMachineListCapacity]; // MachineX86, MachineX64, MachineArm64
};

// The folders "jvmSearchFolders" adds after the registry, as bits.
enum {
    JvmFoldersNone = 0,
    JvmFoldersVendors = 1,  // the folders the vendors' installers and zips use
    JvmFoldersJavaHome = 2, // the folder JAVA_HOME names
};

struct JvmSearchSettings {
    Flag modernKeys;            // also the keys of Java 9 and later and of the vendors
    Flag bothViews;             // the program's own registry view, then the other one
    Flag numericRule;           // versions compare as numbers part by part
    unsigned long testTimeout;  // seconds; 0: the test run is waited for without limit
    JvmMachineSetting machine;  // which machines' JVMs; any by default
    unsigned folders;           // JvmFolders bits; none by default
    Flag anyKey;                // at least one of the keys occurred
};

// The defaults: classic keys, own view, text rule, no time-out, any
// machine, no folders.
void defaultJvmSearchSettings(JvmSearchSettings *settings);

// When the line assigns one of the keys, stores its value into the
// settings and returns the key (0 to JvmSearchKeyCount - 1); otherwise -1 and
// nothing changes. A value that is not taken leaves the setting at its
// default (a later line of the same key still wins) and writes the reason
// into note (noteCapacity bytes); note is emptied otherwise.
int storeJvmSearchLine(const char *line, JvmSearchSettings *settings, char *note, size_t noteCapacity);

// A "jvmMachine" value into the setting: true when taken; false leaves any.
Flag parseJvmMachineValue(const char *value, JvmMachineSetting *setting);
// A "jvmSearchFolders" value into the bits: true when taken; false leaves none.
Flag parseJvmSearchFolders(const char *value, unsigned *folders);
// The setting as the control file writes it ("any", "native", "arm64,x64").
void describeJvmMachineSetting(const JvmMachineSetting *setting, char *text, size_t capacity);
// The bits as the control file writes them ("none", "vendors,javahome").
void describeJvmSearchFolders(unsigned folders, char *text, size_t capacity);

// One line describing the settings, for the trace. The machine and the
// folders are named only when they are not the defaults, so a package
// without those keys keeps its line.
void describeJvmSearchSettings(const JvmSearchSettings *settings, char *text, size_t capacity);

#endif
