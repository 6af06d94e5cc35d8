// The record that the fake clean-up program (fakecleanup.exe) leaves beside
// itself, and a wait for it: the clean-up program is started without waiting.
#ifndef TAVRIX_TESTS_CLEANUPRUNS_H
#define TAVRIX_TESTS_CLEANUPRUNS_H

#include <string>
#include <vector>

struct CleanupRun {
    std::string program;
    std::string cwd;
    std::string cmdline;
    std::vector<std::string> args; // argv as the clean-up program parsed it
};

// Every run recorded in folder\cleanup-runs.txt, oldest first.
std::vector<CleanupRun> readCleanupRuns(const std::string &folder);
// Waits up to timeoutMs for a first complete record.
std::vector<CleanupRun> waitForCleanupRuns(const std::string &folder, int timeoutMs);
// the built fake clean-up program beside the test program
std::string fakeCleanupProgram();

#endif
