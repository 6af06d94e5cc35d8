// The application launcher "<Name>.exe": reads "<Name>.cfg" beside itself
// (AppSettings.h), chooses a JVM (AppJvmChoice.h), starts the application
// on it with the user's arguments and current folder, waits for it and
// ends with its exit code. Two builds of one source: the window build
// starts "javaw.exe", the console build "java.exe" in its own console.
#ifndef TAVRIX_APPLAUNCHER_APPLAUNCHER_H
#define TAVRIX_APPLAUNCHER_APPLAUNCHER_H

// The launcher's own exit codes, when the application never started (an
// application that ends with one of them gives it back as well).
enum AppLauncherExit {
    AppExitNoJava = 9001,        // no JVM fits the settings' version rule
    AppExitSettingsFaulty = 9002, // the settings file is missing or faulty
    AppExitJvmNotStarted = 9003,  // the chosen JVM did not start
};

// The whole run; console: the console build.
int runAppLauncher(bool console);

#endif
