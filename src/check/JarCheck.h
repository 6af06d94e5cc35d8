// The checker's look at how the wizard starts: the class loaderJavaCommand
// names (directly, or after the starter class TavrixStart), whether
// install.jar holds it, whether the jar can prove its start by creating
// __qivwizard.sem, and whether the class needs a newer Java than the
// package's JVM rule accepts. Each finding gives the line to write.
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_JARCHECK_H
#define TAVRIX_CHECK_JARCHECK_H

#include "check/ControlCheck.h"
#include "check/Findings.h"
#include "check/JarFacts.h"
#include "check/PackageFiles.h"

extern const char StarterClassName[];     // "TavrixStart"

// The class loaderJavaCommand starts and whether it goes through the
// starter class: "TavrixStart com.acme.Setup -x" starts com.acme.Setup
// through it; "com.acme.Setup -x" starts com.acme.Setup directly.
void startedClassOf(const char *loaderJavaCommand, char *startedClass, size_t capacity, Flag *throughStarter);

// True when loaderJavaCommand starts its class through TavrixStart (tavrix-pack
// then adds TavrixStart.class).
bool namesStarterClass(const char *loaderJavaCommand);

// packSource: the folder is tavrix-pack's input, which adds TavrixStart.class.
// Leaves what install.jar held in check->jar.
void checkWizardStart(const PackageFiles *files, const ControlReading *reading, Flag packSource, PackageCheck *check);

// The newest Java release a version rule accepts (the required version, or
// else the maximum: "1.8" and "1.8.0_401" are 8, "11" is 11); 0 when it sets
// no upper bound.
unsigned newestJavaOfRule(const char *requiredVersion, const char *maxVersion);

// The report of the jar facts, for people and as JSON members (each
// beginning with a comma).
void writeJarText(FILE *out, const JarFacts *jar);
void writeJarJson(FILE *out, const JarFacts *jar);

#endif
