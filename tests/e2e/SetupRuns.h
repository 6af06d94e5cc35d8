// Setup programs made by tavrix-pack, run under Wine: where the packer is,
// which machine a program is built for, and a windowless run to its end.
#ifndef TAVRIX_TESTS_E2E_SETUP_RUNS_H
#define TAVRIX_TESTS_E2E_SETUP_RUNS_H

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// tavrix-pack as a Linux path: dist/linux beside the folder of the tests.
std::string packProgram();

// "x86" or "x64": the machine of a Windows program; "" for anything else.
std::string machineOf(const std::string &program);

struct QuietRun {
    bool started = false;
    DWORD startError = 0; // GetLastError of the last start that failed
    int startAttempts = 0; // a start refused for a passing reason is tried again (SetupRuns.cpp)
    bool ended = false;   // false: still running after the time given, ended with 99
    DWORD exitCode = 0;
};

// Starts program with arguments (none when empty), with the settings of
// environment in place of the test's own of those names, in folder (the
// test's own when empty), with token's rights when one is given (else the
// test's own); the caller closes both handles. False (and startError) when
// it cannot start.
bool startProgram(const std::string &program, const std::string &arguments,
                  const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                  PROCESS_INFORMATION *info, DWORD *startError, HANDLE token = NULL);

// Starts program with arguments (none when empty), with the settings of
// environment in place of the test's own of those names, in folder (the
// test's own when empty), and waits up to timeoutMs for its end.
QuietRun runToEnd(const std::string &program, const std::string &arguments,
                  const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                  DWORD timeoutMs);

// runToEnd, with look called every few milliseconds while the program runs
// and once more after its end (to see what a user sees of a run); with
// token's rights when one is given.
QuietRun runWatched(const std::string &program, const std::string &arguments,
                    const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                    DWORD timeoutMs, const std::function<void()> &look, HANDLE token = NULL);

// A primary token of this user without elevation, for a run as a standard
// user has it: this process's own when it is not elevated, else the limited
// token linked to it (Windows makes one for an administrator under UAC, and
// Wine for its every process, which is elevated). NULL, with the reason in
// *why, when there is none; the caller closes it.
HANDLE unelevatedToken(std::string *why);

// The percentage that a bar's own text says ("NN%"), added to values when it
// differs from the last one there; a bar without text adds nothing.
void noteBarPercent(HWND bar, std::vector<int> *values);

#endif
