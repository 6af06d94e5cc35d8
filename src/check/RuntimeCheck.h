// The checks of a runtime folder that tavrix-pack packs as the package's
// own JVM (tavrix-pack --runtime, qivcheck --runtime): a Windows runtime
// (bin\java.exe and bin\javaw.exe are Windows programs, "release" gives
// JAVA_VERSION), whose version the package's own rule accepts, with an
// archive name and a JVM home the bootstrapper can use. Errors stop the
// packing; the findings join the package's. Free of <windows.h>.
#ifndef TAVRIX_CHECK_RUNTIMECHECK_H
#define TAVRIX_CHECK_RUNTIMECHECK_H

#include "util/text.h"

#include "check/ControlCheck.h"
#include "check/Findings.h"
#include "check/PackageFiles.h"

// The runtime file that gives its version.
extern const char RuntimeReleaseName[]; // "release"

// What the runtime turned out to be.
struct RuntimeFacts {
    char version[201];     // JAVA_VERSION of "release"; empty when none
    unsigned machine;      // of bin\java.exe; 0 when it is no Windows program
    char machineName[64];  // "x64 (64-bit)", ...
};

// What the runtime is packed with.
struct RuntimeCheckSetting {
    const PackageFiles *runtime; // the runtime folder's files
    const char *runtimeName;     // the folder as the author gave it, for the texts
    Flag installer64;            // the setup program carries the 64-bit installer.exe
};

// Adds the runtime's findings to check; facts (may be null) gets what the
// runtime turned out to be. package: the package folder's files (the
// archive's name must be free there); reading: its control file.
void checkRuntime(const RuntimeCheckSetting *setting, const PackageFiles *package, const ControlReading *reading,
                  PackageCheck *check, RuntimeFacts *facts);

// A package that names a packaged runtime (jvmSelfExtractor) but no
// jvmVersion, without a runtime folder that tavrix-pack names it from: an
// error, since the installer would name the runtime's folder and registry
// key from an empty version.
void checkPackagedJvmVersion(const ControlReading *reading, PackageCheck *check);

#endif
