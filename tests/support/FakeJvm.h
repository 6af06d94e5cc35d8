// Fake Java homes built from the fake JVM program, and the record of the runs
// that its copies made. Test code only.
#ifndef TAVRIX_TESTS_FAKEJVM_H
#define TAVRIX_TESTS_FAKEJVM_H

#include <map>
#include <string>
#include <vector>

struct FakeJvmRun {
    std::string mode;      // "test" or "wizard"
    std::string program;   // full path of the copy that ran
    std::string cwd;
    bool classpathSet = false;
    std::string cmdline;   // the raw command line the child received
    unsigned long processId = 0;
    std::vector<std::string> args; // argv as the child parsed it
    std::vector<std::string> variables; // the Java option variables set in its environment
};

class FakeJvm {
public:
    // Creates home\bin with the given launcher names (copies of fakejava.exe)
    // and writes home\fakejava.ini from the settings.
    static void createHome(const std::string &home, const std::vector<std::string> &launchers,
                           const std::map<std::string, std::string> &settings = {});
    static void writeSettings(const std::string &home, const std::map<std::string, std::string> &settings);
    // Every run recorded in home\fakejava-runs.txt, oldest first.
    static std::vector<FakeJvmRun> runs(const std::string &home);
    static void clearRuns(const std::string &home);
    // the built fake JVM program beside the test program
    static std::string programPath();
};

#endif
