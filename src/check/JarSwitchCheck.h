// The checker's look at a package whose JVM starts install.jar itself:
// jvmClasspathSwitch=-jar with loaderClasspath=install.jar runs the jar's
// Main-Class, and loaderJavaCommand holds only the words handed to it (it
// may be empty). The findings: a jar with no Main-Class, a Main-Class that
// install.jar does not hold, and one that does not prove the wizard's start
// (with the lines that start it through TavrixStart). Free of <windows.h>.
#ifndef TAVRIX_CHECK_JARSWITCHCHECK_H
#define TAVRIX_CHECK_JARSWITCHCHECK_H

#include "check/ControlCheck.h"
#include "check/Findings.h"
#include "check/JarFacts.h"

// True when the package's classpath switch is "-jar": the JVM then starts
// the Main-Class of the jar that loaderClasspath names.
bool startsJarMainClass(const ControlReading *reading);

// True when that jar is install.jar (the one the checker reads): "install.jar",
// "./install.jar" or ".\install.jar", in any letter case.
bool jarSwitchNamesInstallJar(const ControlReading *reading);

// The findings for a jar read with its Main-Class as the started class.
void checkJarSwitchStart(const ControlReading *reading, const JarFacts *jar, PackageCheck *check);

#endif
