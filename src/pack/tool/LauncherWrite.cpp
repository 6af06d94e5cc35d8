#include "pack/tool/LauncherWrite.h"

#include "pack/PackOptions.h"
#include "pack/tool/PackFolder.h"

bool writeLauncher(const LauncherOptions &options, std::string *error)
{
    std::string dist = folderOf(programFolder());
    std::string programs = options.programs.empty() ? dist + "/" + (options.arch == PackX64 ? "x64" : "x86")
                                                    : fullPath(options.programs);
    std::string program = programs + (options.console ? "/applauncher-console.exe" : "/applauncher.exe");
    std::string bytes;
    if (programs.empty() || !readFileBytes(program, &bytes)) {
        *error = "cannot read " + program + " (the built launcher; --programs names its folder)";
        return false;
    }
    unsigned machine = peMachine(bytes);
    if (machine != (options.arch == PackX64 ? 0x8664u : 0x14cu)) {
        *error = program + " is not a Windows program for " + (options.arch == PackX64 ? "x64" : "x86");
        return false;
    }
    std::string testClass;
    if (!readFileBytes(dist + "/java/TestJvm.class", &testClass)) {
        *error = "cannot read " + dist + "/java/TestJvm.class";
        return false;
    }
    std::string control;
    if (!options.folder.empty()) {
        std::string folder = fullPath(options.folder);
        if (folder.empty() || !isFolder(folder)) {
            *error = options.folder + " is no package folder";
            return false;
        }
        if (!readFileBytes(folder + "/qiv.control", &control)) {
            *error = "cannot read " + folder + "/qiv.control";
            return false;
        }
    }
    std::string dir = fullPath(options.dir);
    if (dir.empty() || !isFolder(dir)) {
        *error = options.dir + " is no folder (--launcher names the application's folder)";
        return false;
    }
    struct {
        std::string name;
        const std::string &bytes;
    } const Files[] = {
        {options.name + ".exe", bytes},
        {options.name + ".cfg", launcherSettingsText(options, control)},
        {"TestJvm.class", testClass},
    };
    for (const auto &file : Files) {
        if (!writeFileBytes(dir + "/" + file.name, file.bytes)) {
            *error = "cannot write " + dir + "/" + file.name;
            return false;
        }
    }
    return true;
}
