// Which JVM the application launcher starts: the package's private runtime
// ("<launcher folder>\runtime\bin\java[w].exe") when there is one, else
// the JVM remembered for this user while it still fits, else the search
// the install makes (the registry walk and the test run of TestJvm.class,
// copied from beside the launcher into a temporary folder of its own),
// whose answer is remembered. An elevated start takes a remembered or
// private JVM only from folders the folder-trust rule accepts.
#ifndef TAVRIX_APPLAUNCHER_APPJVMCHOICE_H
#define TAVRIX_APPLAUNCHER_APPJVMCHOICE_H

#include "util/platform.h"

#include "applauncher/AppSettings.h"

enum AppJvmSource { AppJvmNone, AppJvmPrivateRuntime, AppJvmRemembered, AppJvmSearched };

struct AppJvmPlace {
    const wchar_t *appDir;       // the launcher's folder
    const char *appDirUtf8;
    const char *launcherPathUtf8; // the launcher's full path
    const char *javaLauncher;    // "javaw.exe" or "java.exe"
};

// The chosen JVM's launcher (a malloc'd full path) and where it came
// from; null when none fits. forgetRemembered: the remembered one did not
// start, so it is passed over and its record removed.
wchar_t *chooseAppJvm(const AppSettings *settings, const AppJvmPlace *place, Flag forgetRemembered,
                      AppJvmSource *source);

#endif
