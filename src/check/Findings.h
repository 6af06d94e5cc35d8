// What the package checker found: the effective value of each control-file
// key with its origin, and the findings, each with a level, a place (file
// and line) and one line of text. Texts are malloc copies the check owns.
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_FINDINGS_H
#define TAVRIX_CHECK_FINDINGS_H

#include "util/text.h"

enum FindingLevel { FindingError, FindingWarning };

// The kinds of finding; their names (findingKindName) are what --json gives
// tools and what the tests compare.
enum FindingKind {
    KindNoControlFile,      // qiv.control missing or unreadable
    KindMissingFile,        // a file the control file names is not in the package
    KindNoInstallJar,       // no install.jar
    KindManifestRefused,    // a "Name: " line the clean-up will not delete
    KindTemplateNoHome,     // a security template that names neither home
    KindTemplateNoFile,     // a security template with no file name after the home
    KindUnknownKey,         // a line that looks like a key the installer does not know
    KindKeyTwice,           // a key given more than once
    KindLongLine,           // a line over 998 characters
    KindValueCut,           // a value longer than its parameter holds
    KindCrLineEnds,         // line ends of CR alone (or stray CRs)
    KindCtrlZ,              // a Ctrl-Z ends the reading early
    KindKeyRunOn,           // a known key followed by more name characters
    KindValueBlanks,        // a value that begins with "=" or a blank, or ends with a blank
    KindVersionDigits,      // minimum and maximum whose parts differ in digit count
    KindVersionRequired,    // a required version that also accepts longer numbers
    KindVersionMinimum,     // a minimum that rejects higher versions with more digits
    KindVersionNumeric,     // a bound the numeric rule cannot read
    KindSearchValue,        // a JVM search key's value that is not taken
    KindClassicSearch,      // Java 9 or later wanted, and only the keys of Java 1.x searched
    KindLauncherName,       // the launcher name differs after normalisation
    KindSystemPolicySkipped,// the system policy's template names nothing in the package
    KindNoTestClass,        // no TestJvm.class
    KindNoCleanup,          // no cleanup.exe
    KindNoStartDir,         // no startdir.txt
    KindRuntimeIncomplete,  // the runtime folder lacks a Windows launcher or its version
    KindRuntimeVersion,     // the runtime's version fails the package's own rule
    KindRuntimeArchive,     // no usable archive name for the runtime
    KindRuntimeHome,        // a JVM home the packed runtime cannot be found at
    KindRuntimeMachine,     // a runtime that does not run on every Windows the installer does
    KindRuntimeJvmVersion,  // jvmVersion differs from the runtime's version
    KindRuntimeNoJvmVersion,// a packaged runtime (jvmSelfExtractor) and no jvmVersion to name it
    KindNoLoaderCommand,    // loaderJavaCommand is empty, or TavrixStart with no class
    KindClassNotInJar,      // the started class is neither in install.jar nor in the package folder
    KindStartNotProved,     // no class of install.jar creates __qivwizard.sem, and no TavrixStart
    KindClassTooNew,        // the started class needs a newer Java than the JVM rule accepts
    KindNoStarterClass,     // loaderJavaCommand names TavrixStart, and TavrixStart.class is missing
    KindNeedsAdministrator, // a step a standard user cannot do, in a package for one
    KindWizardResultValue,  // a wizardResult value other than "exitcode": the fixed codes stay
    KindJvmMachineLeftOut,  // a jvmMachine list under which a 64-bit Windows gets no JVM at all
    FindingKindCount
};

const char *findingKindName(FindingKind kind);
FindingLevel findingKindLevel(FindingKind kind);

struct Finding {
    FindingKind kind;
    FindingLevel level;
    char *file;      // package-relative ("qiv.control"); empty for the package as a whole
    unsigned line;   // 1-based; 0 when the finding has no line
    char *subject;   // the key or file it is about; may be empty
    char *text;      // one line for people
};

// Where a key's effective value came from.
enum ValueOrigin {
    OriginLine,      // the control file, on line `line`
    OriginDefault,   // the reader's default
    OriginDerived,   // taken from the key `derivedFrom`
    OriginNotGiven   // absent, and empty without a default
};

struct KeyValue {
    const char *key;
    char *value;         // the value as the installer holds it
    char *written;       // the text of the line, when processing changed it; else null
    ValueOrigin origin;
    unsigned line;
    const char *derivedFrom;
    const char *note;    // a short remark on the value; may be null
};

struct JarFacts;

struct PackageCheck {
    char *folder;
    JarFacts *jar;           // what install.jar holds (malloc'd; null when not looked at)
    Flag controlRead;        // qiv.control was found and read
    KeyValue *values;
    unsigned valueCount;
    Finding *findings;
    unsigned findingCount;
    unsigned findingCapacity;
    unsigned errors;
    unsigned warnings;
};

void initPackageCheck(PackageCheck *check, const char *folder);
void releasePackageCheck(PackageCheck *check);

// Adds a finding (level from its kind) with a formatted text.
void addFinding(PackageCheck *check, FindingKind kind, const char *file, unsigned line, const char *subject,
                const char *format, ...) __attribute__((format(printf, 6, 7)));

// Adds a key's value (copied); returns it for the caller to complete.
KeyValue *addKeyValue(PackageCheck *check, const char *key, const char *value, ValueOrigin origin, unsigned line);

// The line a key's effective value came from (0 when none).
unsigned keyLineOf(const PackageCheck *check, const char *key);

// The effective value of a key ("" when the check has none).
const char *keyValueOf(const PackageCheck *check, const char *key);

#endif
