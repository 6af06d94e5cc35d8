/*
 * Turns the text record of clean-up runs into CleanupRun values, and polls that record until a run
 * appears or time is up.
 */
#include "CleanupRuns.h"

#include <windows.h>

#include "TestSupport.h"

std::vector<CleanupRun> readCleanupRuns(const std::string &folder)
{
    std::vector<CleanupRun> runs;
    CleanupRun current;
    for (const std::string &line : splitLines(readFileText(folder + "\\cleanup-runs.txt"))) {
        if (line == "run") {
            current = CleanupRun();
        } else if (line == "end") {
            // A run counts only once its "end" line is read, so polling a half-written file never
            // returns a partial record.
            runs.push_back(current);
        } else {
            // Splits at the first '=' only: "arg=a=b" gives the value "a=b".
            size_t equals = line.find('=');
            std::string key = line.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
            if (key == "program")
                current.program = value;
            else if (key == "cwd")
                current.cwd = value;
            else if (key == "cmdline")
                current.cmdline = value;
            else if (key == "arg")
                current.args.push_back(value);
        }
    }
    return runs;
}

std::vector<CleanupRun> waitForCleanupRuns(const std::string &folder, int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<CleanupRun> runs = readCleanupRuns(folder);
        // Unsigned subtraction stays right when the tick count wraps; a timeout returns an empty
        // list.
        if (!runs.empty() || (int)(GetTickCount() - start) > timeoutMs)
            return runs;
        Sleep(50);
    }
}

std::string fakeCleanupProgram()
{
    return programFolder() + "\\fakecleanup.exe";
}
