// The version an unpacked JVM reports of itself: its launcher run once on
// the package's test class, which writes java.version into "jvmGood.txt"
// in the current folder (the package's). The installer names the folder and
// the registry key of a packaged JVM whose control file names no version
// after it.
#ifndef TAVRIX_JVM_INSTALL_REPORTEDVERSION_H
#define TAVRIX_JVM_INSTALL_REPORTEDVERSION_H

#include "util/platform.h"

#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

// The launcher under the JVM home (home\name, then home\bin\name, for the
// request's command name, then java.exe and javaw.exe) run on TestJvm;
// version (capacity bytes) gets the version text of the first line it
// writes. False, with version empty and a trace line saying why, when there
// is no launcher, no test class, no run, or no version in its answer. With
// the request's test time-out a run that does not end is ended.
Flag reportedJvmVersion(Trace *trace, const JvmRequest *request, const char *javaHome, char *version,
                        size_t capacity);

#endif
