// tavrix-pack's launcher mode: writes an application launcher and its
// settings file for an installed Java application.
//   tavrix-pack --launcher DIR --name N (--main-jar FILE | --main-class NAME)
//               [--class-path ENTRIES] [--java-options "..."] [--console]
//               [--min-java N] [--arch x86|x64] [--programs FOLDER] [package folder]
// DIR\<N>.exe is a copy of the built launcher (applauncher.exe, or
// applauncher-console.exe with --console), DIR\<N>.cfg its settings and
// DIR\TestJvm.class the test class it runs on a JVM it has not met. The
// version rule comes from the package folder's control file when one is
// given (its version and search keys, as they are), else from --min-java
// (read as numbers). Platform-free.
#ifndef TAVRIX_PACK_LAUNCHEROPTIONS_H
#define TAVRIX_PACK_LAUNCHEROPTIONS_H

#include <string>

#include "pack/SetupScript.h"

struct LauncherOptions {
    std::string dir;  // --launcher
    std::string name; // --name: the application's name and the program's
    std::string mainJar;
    std::string mainClass;
    std::string classPath;
    std::string javaOptions;
    std::string minJava;
    std::string icon;
    std::string programs; // empty: the build's dist/<arch>
    PackArch arch = PackX86;
    bool console = false;
    std::string folder; // the package folder; empty for none
};

extern const char LauncherUsage[];

// True when the command line asks for the launcher mode.
bool isLauncherCommand(int argc, const char *const *argv);

// False with error set for an unknown option, a missing, doubled or
// unusable value.
bool parseLauncherOptions(int argc, const char *const *argv, LauncherOptions *options, std::string *error);

// The settings file's text; controlText: the package's control file ("" for
// none), whose version and search key lines are taken as they are.
std::string launcherSettingsText(const LauncherOptions &options, const std::string &controlText);

#endif
