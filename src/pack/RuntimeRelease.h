// What a runtime's "release" file says about it (jlink and every vendor's
// runtime write one: JAVA_VERSION="17.0.9", IMPLEMENTOR="...",
// OS_ARCH="x86_64"), and the one change tavrix-pack makes to the package's
// own copy of the control file: a control file that names no jvmVersion gets
// the runtime's, so the runtime's folder and registry key are named for
// its version. The author's file is never changed. Platform-free.
#ifndef TAVRIX_PACK_RUNTIMERELEASE_H
#define TAVRIX_PACK_RUNTIMERELEASE_H

#include <string>

#include "util/text.h"

struct RuntimeRelease {
    char javaVersion[201]; // JAVA_VERSION, "" when the file gives none (jvmVersion holds 200 characters)
    char implementor[201]; // IMPLEMENTOR, "" when none
    char osArch[64];       // OS_ARCH, "" when none
};

// Reads the keys from the file's bytes (any line ends, values with or
// without double quotes; a key must begin its line and be followed by "="
// at once). True when the file gives a JAVA_VERSION.
bool readRuntimeRelease(const char *text, size_t length, RuntimeRelease *release);

// The control file's text as the package carries it: unchanged (false)
// when a line gives jvmVersion a value; otherwise (true) with the line
// jvmVersion=<version> added in the file's own line ends, before a Ctrl-Z
// that ends the reading, and lines that give jvmVersion an empty value
// dropped. An empty version changes nothing.
bool controlWithJvmVersion(const std::string &control, const char *version, std::string *copy);

#endif
