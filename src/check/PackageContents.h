// The checker's look at the files of a package: the files the control file
// names (the JVM's self-extractor, the security files), the parts every
// package needs (install.jar, and TestJvm.class, cleanup.exe, startdir.txt
// unless the folder is tavrix-pack's input), and the manifest lines the
// clean-up will refuse. Free of <windows.h>.
#ifndef TAVRIX_CHECK_PACKAGECONTENTS_H
#define TAVRIX_CHECK_PACKAGECONTENTS_H

#include "check/ControlCheck.h"
#include "check/Findings.h"
#include "check/PackageFiles.h"

// archiveMade: the archive "jvmSelfExtractor" names is made from a runtime
// folder (tavrix-pack --runtime), so the package need not hold it.
void checkNamedFiles(const PackageFiles *files, const ControlReading *reading, PackageCheck *check,
                     Flag archiveMade = 0);
void checkPackageParts(const PackageFiles *files, Flag packSource, PackageCheck *check);
void checkManifest(const PackageFiles *files, PackageCheck *check);

#endif
