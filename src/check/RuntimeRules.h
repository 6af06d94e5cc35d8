// The rules for a runtime folder that tavrix-pack packs as the package's own
// JVM (jlink's output, or a vendor's JRE or JDK unpacked): what its "release"
// file says, what machine its launchers are for, where the bootstrapper
// finds the JVM home after running the archive, and where the archive lies
// in the package. Plain text rules, free of <windows.h>.
#ifndef TAVRIX_CHECK_RUNTIMERULES_H
#define TAVRIX_CHECK_RUNTIMERULES_H

#include "util/text.h"

// The value of the line JAVA_VERSION="17.0.9" of a runtime's "release" file
// (length bytes, any line ends), without its quotes, into version. The key
// must begin its line and be followed by "=" at once (JAVA_VERSION_DATE is
// another key). False, with version empty, when no such line gives a
// non-empty value.
Flag releaseJavaVersion(const char *text, size_t length, char *version, size_t capacity);
// The same for any key of the file (IMPLEMENTOR, OS_ARCH, ...), named
// without its "=".
Flag releaseValue(const char *text, size_t length, const char *key, char *value, size_t capacity);

// Where the JVM home lies below the folder the archive unpacks into, as the
// bootstrapper applies "jvmHomeDir" to it.
enum RuntimeHome {
    RuntimeHomeTop,       // empty: the folder itself
    RuntimeHomeBelow,     // "./jre" (or "./a/b", either separator): a folder below it
    RuntimeHomeAbsolute,  // "C:/jvm", "\jvm", "/jvm": a fixed folder, not where the archive writes
    RuntimeHomeNoDot,     // "jre": replaces the folder whole, read from the package folder
    RuntimeHomeLeaves,    // "./../x", "./a:b", "./a//b": names no folder below it
};
// The rule for jvmHomeDir; below gets the folder below (back slashes
// between pieces, no trailing one) for RuntimeHomeBelow, else "".
RuntimeHome runtimeHomeRule(const char *jvmHomeDir, char *below, size_t capacity);

// Where the archive named by "jvmSelfExtractor" lies in the package.
enum RuntimeArchive {
    RuntimeArchiveUnnamed, // no value
    RuntimeArchivePlaced,  // a name (or back-slash path) inside the package ending in ".exe"
    RuntimeArchiveSlash,   // holds "/": the bootstrapper looks for the whole value but runs only
                           // its last part from the package folder, two different files
    RuntimeArchiveOutside, // absolute, a drive, a colon or ".." : not inside the package
    RuntimeArchiveNotExe,  // does not end in ".exe": Windows does not start it as a program
};
// The rule for jvmSelfExtractor; place gets the value for RuntimeArchivePlaced.
RuntimeArchive runtimeArchiveRule(const char *jvmSelfExtractor, char *place, size_t capacity);

// The runtime's version against the control file's bounds under its rule
// (the text rule, or the numeric one of "jvmVersionRule=numeric").
Flag runtimeMeetsRule(const char *version, const char *requiredVersion, const char *minVersion,
                      const char *maxVersion, Flag numericRule);

#endif
