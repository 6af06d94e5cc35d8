// The application launcher's settings file, "<Name>.cfg" beside the
// launcher: UTF-8, one "key=value" line each, read by the control file's
// line grammar (a key at the first character, one separator, the rest of
// the line as the value, here without blanks or tabs at its end; a line of
// no known key, a "#" comment included, is passed over; a later line of a
// key wins).
//
//   appName        the application's name (the error box's title)
//   mainJar        the jar started with "-jar", relative to the launcher's folder
//   mainClass      the main class; with it the jar joins the class path
//   classPath      ";"-separated jars or folders relative to the launcher's
//                  folder, "lib\*" for every jar of a folder (needs mainClass)
//   javaOptions    JVM options as on a command line; $APPDIR is the
//                  launcher's folder
//   jvmRequiredVersion, jvmMinVersion, jvmMaxVersion, jvmVersionRule,
//   jvmSearchKeys, jvmRegistryView, jvmTestTimeout
//                  the version rule and search keys of the control file
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_APPLAUNCHER_APPSETTINGS_H
#define TAVRIX_APPLAUNCHER_APPSETTINGS_H

#include "util/text.h"

#include "control/JvmSearchSettings.h"

enum {
    AppNameCapacity = 256,
    AppValueCapacity = 8192, // a main jar or class, the class path, the options
    AppVersionCapacity = 64,
    AppSettingsFileLimit = 65536 // bytes read of the file at most
};

enum AppSettingsProblem {
    AppSettingsFine,
    AppSettingsNoMain,        // neither mainJar nor mainClass
    AppSettingsClassPathNeedsClass, // classPath or a jar beside it, but no mainClass
    AppSettingsValueTooLong,  // a value beyond its capacity
};

struct AppSettings {
    char name[AppNameCapacity];
    char mainJar[AppValueCapacity];
    char mainClass[AppValueCapacity];
    char classPath[AppValueCapacity];
    char javaOptions[AppValueCapacity];
    char requiredVersion[AppVersionCapacity];
    char minVersion[AppVersionCapacity];
    char maxVersion[AppVersionCapacity];
    JvmSearchSettings search;
};

// Reads the settings from the file's text (size bytes, no terminator
// needed; a UTF-8 byte order mark is passed over). Absent keys are empty,
// the search settings their defaults. The answer says what makes the
// settings unusable.
AppSettingsProblem readAppSettings(const char *text, size_t size, AppSettings *settings);

// A short English reason for the problem.
const char *appSettingsProblemText(AppSettingsProblem problem);

// One line naming the settings' version rule and search settings and the
// launcher's file name: two starts with the same line want the same JVM.
void appJvmRuleLine(const AppSettings *settings, const char *launcherName, char *line, size_t capacity);

#endif
