#include "FakeJvm.h"

#include <windows.h>

#include "TestSupport.h"

std::string FakeJvm::programPath()
{
    return programFolder() + "\\fakejava.exe";
}

void FakeJvm::writeSettings(const std::string &home, const std::map<std::string, std::string> &settings)
{
    std::string text;
    for (const auto &entry : settings)
        text += entry.first + "=" + entry.second + "\n";
    writeFileText(home + "\\fakejava.ini", text);
}

void FakeJvm::createHome(const std::string &home, const std::vector<std::string> &launchers,
                         const std::map<std::string, std::string> &settings)
{
    makeFolders(home + "\\bin");
    for (const std::string &name : launchers)
        CopyFileA(programPath().c_str(), (home + "\\bin\\" + name).c_str(), FALSE);
    writeSettings(home, settings);
}

std::vector<FakeJvmRun> FakeJvm::runs(const std::string &home)
{
    std::vector<FakeJvmRun> result;
    FakeJvmRun current;
    for (const std::string &line : splitLines(readFileText(home + "\\fakejava-runs.txt"))) {
        if (line == "run") {
            current = FakeJvmRun();
        } else if (line == "end") {
            result.push_back(current);
        } else {
            size_t equals = line.find('=');
            std::string key = line.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
            if (key == "mode")
                current.mode = value;
            else if (key == "program")
                current.program = value;
            else if (key == "cwd")
                current.cwd = value;
            else if (key == "classpath")
                current.classpathSet = value == "set";
            else if (key == "cmdline")
                current.cmdline = value;
            else if (key == "pid")
                current.processId = strtoul(value.c_str(), nullptr, 10);
            else if (key == "arg")
                current.args.push_back(value);
            else if (key == "variable")
                current.variables.push_back(value);
        }
    }
    return result;
}

void FakeJvm::clearRuns(const std::string &home)
{
    DeleteFileA((home + "\\fakejava-runs.txt").c_str());
}
