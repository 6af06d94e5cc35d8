// The package checker: reads an install package the way installer.exe will
// (the same line grammar, value rules, defaults, version rule, manifest and
// security-template rules) and lists what an author should know: each key's
// effective value and where it came from, and the findings, errors first in
// importance (the install will fail or lose files) and warnings (it will not
// do what the text seems to say).
//
// Free of <windows.h>: the rules build natively; the files are reached
// through the small access layer of check/PackageFiles.h.
#ifndef TAVRIX_CHECK_PACKAGECHECK_H
#define TAVRIX_CHECK_PACKAGECHECK_H

#include "util/text.h"

#include "check/Findings.h"
#include "check/PackageFiles.h"
#include "check/RuntimeCheck.h"

// What the checker does not look for.
struct CheckOptions {
    // The folder is the input of tavrix-pack, not an unpacked package: the
    // parts that tavrix-pack adds (cleanup.exe, TestJvm.class, startdir.txt,
    // the manifest) are not expected there.
    Flag packSource;
    // A runtime folder packed as the package's own JVM (null: none): its
    // checks join the package's, and the archive "jvmSelfExtractor" names is
    // made from it, not looked for in the package. runtimeFacts (may be
    // null) gets what the runtime turned out to be.
    const RuntimeCheckSetting *runtime;
    RuntimeFacts *runtimeFacts;
    // The setup program asks for no elevation (--run-as user): warn about
    // every step a standard user cannot do.
    Flag standardUser;
};

// The whole check of the package folder into check (released with
// releasePackageCheck). options may be null.
void checkPackage(const char *folder, PackageCheck *check, const CheckOptions *options = NULL);

// The same on any package reader (tests use packages held in memory), into a
// check made ready with initPackageCheck.
void checkPackageFiles(const PackageFiles *files, PackageCheck *check, const CheckOptions *options = NULL);

// 1 when there is an error, 2 when there are only warnings, 0 otherwise.
int packageCheckExitCode(const PackageCheck *check);

#endif
