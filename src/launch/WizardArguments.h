// The Java wizard's argument vector, built from the control parameters and
// the install details. Text rules only: no platform calls.
#ifndef TAVRIX_LAUNCH_WIZARDARGUMENTS_H
#define TAVRIX_LAUNCH_WIZARDARGUMENTS_H

#include "util/text.h"

class Install;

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

// The vector of the wizard's launch, traced to "jinstall.log" as it is
// built; null only when memory runs out. Release it with freeArgumentVector.
char **buildWizardArguments(Install &install, const char *details);

#endif
