#include "pack/LauncherOptions.h"

#include "control/ControlGrammar.h"

const char LauncherUsage[] =
    "usage: tavrix-pack --launcher DIR --name NAME (--main-jar FILE | --main-class NAME) [--class-path ENTRIES]\n"
    "                   [--java-options \"...\"] [--console] [--min-java N] [--arch x86|x64] [--programs FOLDER]\n"
    "                   [package folder]\n"
    "  --launcher     the folder to write NAME.exe, NAME.cfg and TestJvm.class into (the application's folder)\n"
    "  --name         the application's name: the program's file name and the title of its messages\n"
    "  --main-jar     the jar to start with -jar, relative to that folder\n"
    "  --main-class   the main class; the jar, when given too, and --class-path form the class path\n"
    "  --class-path   \";\"-separated jars or folders relative to that folder, \"lib\\*\" for every jar of lib\n"
    "  --java-options JVM options as on a command line; $APPDIR is the application's folder\n"
    "  --console      the console build (java.exe in the user's console) instead of the window one (javaw.exe)\n"
    "  --min-java     the lowest Java version, compared as numbers (\"17\"), when no package folder is given\n"
    "  package folder its qiv.control gives the version rule and the search keys\n";

bool isLauncherCommand(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "--launcher" || arg.compare(0, 11, "--launcher=") == 0)
            return true;
    }
    return false;
}

namespace {

struct TextOption {
    const char *name;
    std::string LauncherOptions::*field;
};

const TextOption TextOptions[] = {
    {"--launcher", &LauncherOptions::dir},         {"--name", &LauncherOptions::name},
    {"--main-jar", &LauncherOptions::mainJar},     {"--main-class", &LauncherOptions::mainClass},
    {"--class-path", &LauncherOptions::classPath}, {"--java-options", &LauncherOptions::javaOptions},
    {"--min-java", &LauncherOptions::minJava},     {"--icon", &LauncherOptions::icon},
    {"--programs", &LauncherOptions::programs},    {"--arch", NULL},
};

bool hasLineBreak(const std::string &text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A name Windows takes as a file name, with ".exe" and ".cfg" after it.
bool isProgramName(const std::string &name)
{
    if (name.empty() || name.size() > 200 || name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return false;
    for (char c : name)
        if ((unsigned char)c < 0x20)
            return false;
    return name.back() != '.' && name.back() != ' ' && name[0] != ' ';
}

bool isVersionText(const std::string &text)
{
    if (text.empty() || text.size() > 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return true;
}

} // namespace

bool parseLauncherOptions(int argc, const char *const *argv, LauncherOptions *options, std::string *error)
{
    LauncherOptions result;
    bool sawArch = false, optionsEnd = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            if (!result.folder.empty()) {
                *error = "one package folder only (\"" + result.folder + "\" and \"" + arg + "\")";
                return false;
            }
            result.folder = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--console") {
            result.console = true;
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        const TextOption *option = NULL;
        for (const TextOption &candidate : TextOptions)
            if (name == candidate.name)
                option = &candidate;
        if (!option) {
            *error = "unknown option " + arg + " (in the launcher mode)";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                *error = name + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (value.empty() && name != "--java-options") {
            *error = name + " needs a value";
            return false;
        }
        if (hasLineBreak(value)) {
            *error = name + " takes one line";
            return false;
        }
        if (!option->field) { // --arch
            if (sawArch || (value != "x86" && value != "x64")) {
                *error = sawArch ? "--arch given twice" : "--arch takes x86 or x64, not \"" + value + "\"";
                return false;
            }
            sawArch = true;
            result.arch = value == "x64" ? PackX64 : PackX86;
            continue;
        }
        std::string &field = result.*(option->field);
        if (!field.empty()) {
            *error = name + " given twice";
            return false;
        }
        field = value;
    }
    if (result.dir.empty()) {
        *error = "--launcher needs a folder";
        return false;
    }
    if (!isProgramName(result.name)) {
        *error = result.name.empty() ? "--name is needed" : "--name \"" + result.name + "\" is no file name";
        return false;
    }
    if (result.mainJar.empty() && result.mainClass.empty()) {
        *error = "--main-jar or --main-class is needed";
        return false;
    }
    if (!result.classPath.empty() && result.mainClass.empty()) {
        *error = "--class-path needs --main-class (a jar started with -jar takes its class path from its manifest)";
        return false;
    }
    if (!result.minJava.empty() && !isVersionText(result.minJava)) {
        *error = "--min-java takes a version such as 17 or 1.8, not \"" + result.minJava + "\"";
        return false;
    }
    if (!result.minJava.empty() && !result.folder.empty()) {
        *error = "--min-java or a package folder (its control file's version rule), not both";
        return false;
    }
    if (!result.icon.empty()) {
        *error = "--icon: writing an icon into the launcher is not built yet";
        return false;
    }
    *options = result;
    return true;
}

std::string launcherSettingsText(const LauncherOptions &options, const std::string &controlText)
{
    std::string text = "# written by tavrix-pack\r\nappName=" + options.name + "\r\n";
    if (!options.mainJar.empty())
        text += "mainJar=" + options.mainJar + "\r\n";
    if (!options.mainClass.empty())
        text += "mainClass=" + options.mainClass + "\r\n";
    if (!options.classPath.empty())
        text += "classPath=" + options.classPath + "\r\n";
    if (!options.javaOptions.empty())
        text += "javaOptions=" + options.javaOptions + "\r\n";
    if (!options.minJava.empty())
        text += "jvmMinVersion=" + options.minJava + "\r\njvmVersionRule=numeric\r\n";
    // the control file's version and search keys, line for line
    size_t at = 0;
    while (at < controlText.size()) {
        size_t end = controlText.find('\n', at);
        std::string line = controlText.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? controlText.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ControlLineKey key = controlLineKey(line.c_str());
        bool versionKey = key.known >= 0 && ((key.kind == ParameterKeyKind &&
                                              (key.index == ControlRequiredVersion || key.index == ControlMinVersion ||
                                               key.index == ControlMaxVersion)) ||
                                             key.kind == JvmSearchKeyKind);
        if (versionKey)
            text += line + "\r\n";
    }
    return text;
}
