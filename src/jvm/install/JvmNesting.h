// No JVM is installed inside another JVM's home, nor around one: removing
// the outer JVM would delete the inner one, and a launcher search that
// walks up from the inner one would find the outer. A JVM home here is a
// folder whose bin folder holds java.exe or javaw.exe (every JVM from 1.2
// on; the old jre.exe and jrew.exe of 1.1 count too).
#ifndef TAVRIX_JVM_INSTALL_JVMNESTING_H
#define TAVRIX_JVM_INSTALL_JVMNESTING_H

#include "util/platform.h"

// True when the folder is a JVM home.
Flag isJvmHome(const char *folder);

// Where a new JVM may not go: a folder inside a JVM home (the home is one
// of its parents) or around one (a JVM home lies below it, looked for
// down to JvmNestingDepth levels). home gets that JVM home (capacity
// bytes). The folder itself being a JVM home is neither: the version test
// decides whether it is kept.
enum { JvmNestingDepth = 4 };
enum JvmNesting { JvmNestingNone, JvmNestingInside, JvmNestingAround };
JvmNesting jvmNestingOf(const char *folder, char *home, size_t capacity);

#endif
