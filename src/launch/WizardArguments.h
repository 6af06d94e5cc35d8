// The Java wizard's argument vector, built from the control parameters and
// the install details. Text rules only: no platform calls.
#ifndef TAVRIX_LAUNCH_WIZARDARGUMENTS_H
#define TAVRIX_LAUNCH_WIZARDARGUMENTS_H

#include "util/text.h"

class Install;

// What the wizard's vector is built from: the control parameters and the
// launch switches of the run.
struct WizardTexts {
    const char *jvmPath;           // full path of the JVM launcher
    const char *jvmExtraSwitches;  // split at every blank
    const char *classpathSwitch;   // one entry, even when empty
    const char *classpath;         // one entry, in its launch form
    const char *installParameters; // split at every blank; empty gives one empty entry
    Flag quiet;                    // "-q" given
    Flag propertiesInstall;        // "-s" given
};

// Called for each trace line of the building, with its label and text.
typedef void (*WizardTrace)(void *context, const char *label, const char *text);

// The vector's size: 5, plus the words of the JVM switches and of the loader
// command when not empty (blanks plus one), plus 1 when "-q" or "-s" is
// given and 1 more for install details that are not empty.
int countWizardParameters(const WizardTexts &texts, const char *details);

// The vector: launcher file name, JVM switches, classpath switch, classpath,
// loader words, then "-q" or "-s" when given ("-q" when both are), then
// the install details when not empty (quoted when they hold a blank and no
// double quote), then the null entry. A switch without details is handed on
// alone: the wizard of a quiet run must know that it runs quiet. Each
// step is reported to trace (may be null). Null only when memory runs out.
// Release it with freeArgumentVector.
char **buildWizardVector(const WizardTexts &texts, const char *details, WizardTrace trace, void *context);

// The vector as one line: entries joined by single blanks, an entry with a
// blank and no double quote wrapped in double quotes. Newly allocated; null
// only when memory runs out.
char *argumentsLine(char *const *argv);

// The classpath as it is handed to the JVM. The platform joins the vector's
// entries with blanks and the JVM splits its command line again, so an
// element such as "C:\My Files\install.jar" would arrive as two arguments.
// When the classpath holds a blank and no double quote, every ";"-separated
// element with a blank is wrapped in double quotes (empty elements at the
// start and the end dropped); the JVM removes the quotes again and reads the
// classpath as one argument. Otherwise the classpath is unchanged (a package
// that quotes its own classpath keeps its quoting). Newly allocated.
char *launchClasspath(const char *classpath);
// Appends one classpath element (its first length bytes) to output, after a
// ";" unless output is empty; wrapped in double quotes when it holds a blank.
void addClassElement(char *output, size_t capacity, const char *element, size_t length);

// The vector of the wizard's launch from install's control parameters,
// traced to "jinstall.log" as it is built; null only when memory runs out.
// Release it with freeArgumentVector.
char **buildWizardArguments(Install &install, const char *details);

#endif
