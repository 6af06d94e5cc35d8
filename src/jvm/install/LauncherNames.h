// What the name of a JVM launcher says about the JVM: Java 2 or JRE 1.1,
// and which launcher belongs beside it. Text rules only.
//
// A launcher is judged by its stem, the name without its extension and
// without regard to letter case, so "java.exe", "JAVAW.EXE" and "java.bat"
// have the stems java and javaw:
//   - Java 2 launchers (they get "RuntimeLib"): the stems java and javaw;
//   - JRE launchers (a development kit launched through one of them also
//     gets the JRE entries): the stems jre, jrew, java and javaw.
// Names that merely begin with those letters ("javaws.exe", "jrex.exe") are
// other programs and count as neither.
#ifndef TAVRIX_JVM_INSTALL_LAUNCHERNAMES_H
#define TAVRIX_JVM_INSTALL_LAUNCHERNAMES_H

#include "util/text.h"

// The stem of a launcher name: the text before its last point (the whole
// name when it has none), cut to fit.
void launcherStem(const char *launcher, char *stem, size_t capacity);
Flag isJava2Launcher(const char *launcher);
Flag isJreLauncher(const char *launcher);
// The launcher that goes beside this one into the Windows folder: for a
// head beginning with "1.1", "jre.exe" beside "jrew", else "jrew.exe";
// for later heads, "java.exe" beside "javaw", else "javaw.exe". The base
// name is the launcher cut at its first ".exe".
const char *launcherCounterpart(const char *head, const char *launcher);

// A launcher of Java 9 or later finds its runtime by its own folder: a copy
// in the Windows folder cannot start and, early on every user's PATH,
// breaks "java" for every program. True for a version whose first number is
// 9 or more ("9", "17.0", "21.0.2"); false for the 1.x line ("1.8") and for
// a version that begins with no digit.
Flag launcherNeedsItsRuntime(const char *version);

#endif
