#include "SetupRuns.h"

#include <string.h>

#include "LinuxCommand.h"
#include "TestSupport.h"

std::string packProgram()
{
    std::string dist = unixPathOf(programFolder());
    return dist.substr(0, dist.find_last_of('/')) + "/linux/tavrix-pack";
}

std::string machineOf(const std::string &program)
{
    std::string bytes = readFileText(program);
    if (bytes.size() < 0x40)
        return "";
    unsigned header = *(const unsigned *)&bytes[0x3c];
    if (header + 6 > bytes.size())
        return "";
    unsigned short machine = *(const unsigned short *)&bytes[header + 4];
    return machine == 0x14c ? "x86" : machine == 0x8664 ? "x64" : "";
}

bool startProgram(const std::string &program, const std::string &arguments,
                  const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                  PROCESS_INFORMATION *info, DWORD *startError, HANDLE token)
{
    std::string block;
    for (const auto &entry : environment)
        block += entry.first + "=" + entry.second + '\0';
    char *current = GetEnvironmentStringsA();
    for (const char *p = current; *p; p += strlen(p) + 1) {
        bool replaced = false;
        for (const auto &entry : environment)
            if (_strnicmp(p, (entry.first + "=").c_str(), entry.first.size() + 1) == 0)
                replaced = true;
        if (!replaced)
            block += std::string(p) + '\0';
    }
    FreeEnvironmentStringsA(current);
    block += '\0';
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    *info = PROCESS_INFORMATION{};
    const char *in = folder.empty() ? NULL : folder.c_str();
    if (token ? !CreateProcessAsUserA(token, program.c_str(), line.data(), NULL, NULL, FALSE, 0, &block[0], in,
                                      &startup, info)
              : !CreateProcessA(program.c_str(), line.data(), NULL, NULL, FALSE, 0, &block[0], in, &startup, info)) {
        *startError = GetLastError();
        return false;
    }
    return true;
}

// Waits up to timeoutMs for the process's end and takes its exit code, or
// ends it with 99; closes its handle.
static void finishRun(HANDLE process, DWORD timeoutMs, QuietRun *run)
{
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        run->ended = true;
        GetExitCodeProcess(process, &run->exitCode);
    } else {
        TerminateProcess(process, 99);
    }
    CloseHandle(process);
}

// A start refused for a reason that another try cannot change: no such
// program or folder, or a file that is no program.
static bool startRefusedForGood(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_PARAMETER:
        return true;
    default:
        return false;
    }
}

// Starts the run; its process handle, or NULL (and run's start error) when
// it cannot start. Wine starts a Windows process as a Linux process of its
// own (fork, exec of its loader, the new process's set-up with the
// wineserver); on a loaded machine that can fail for a moment
// (CreateProcess returns FALSE, no code of the program ran), so a start
// refused for such a passing reason is tried again for a while before the
// run counts as not started.
static HANDLE startRun(const std::string &program, const std::string &arguments,
                       const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                       QuietRun *run, HANDLE token = NULL)
{
    PROCESS_INFORMATION info;
    const DWORD StartPatienceMs = 20000;
    DWORD begun = GetTickCount();
    for (;;) {
        run->startAttempts++;
        if (startProgram(program, arguments, environment, folder, &info, &run->startError, token))
            break;
        if (startRefusedForGood(run->startError) || GetTickCount() - begun > StartPatienceMs)
            return NULL;
        Sleep(250);
    }
    run->started = true;
    CloseHandle(info.hThread);
    return info.hProcess;
}

QuietRun runToEnd(const std::string &program, const std::string &arguments,
                  const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                  DWORD timeoutMs)
{
    QuietRun run;
    HANDLE process = startRun(program, arguments, environment, folder, &run);
    if (process)
        finishRun(process, timeoutMs, &run);
    return run;
}

QuietRun runWatched(const std::string &program, const std::string &arguments,
                    const std::vector<std::pair<std::string, std::string>> &environment, const std::string &folder,
                    DWORD timeoutMs, const std::function<void()> &look, HANDLE token)
{
    QuietRun run;
    HANDLE process = startRun(program, arguments, environment, folder, &run, token);
    if (!process)
        return run;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        bool ended = WaitForSingleObject(process, 5) == WAIT_OBJECT_0;
        look();
        if (ended)
            break;
    }
    finishRun(process, 0, &run);
    return run;
}

// TokenIsElevated of a token; true where the system cannot say.
static bool tokenElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation = {};
    DWORD got = 0;
    return !GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &got) ||
           elevation.TokenIsElevated != 0;
}

HANDLE unelevatedToken(std::string *why)
{
    HANDLE own = NULL, limited = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) {
        *why = "OpenProcessToken failed with error " + std::to_string(GetLastError());
        return NULL;
    }
    HANDLE base = own, linked = NULL;
    if (tokenElevated(own)) {
        TOKEN_LINKED_TOKEN link = {};
        DWORD got = 0;
        if (!GetTokenInformation(own, TokenLinkedToken, &link, sizeof link, &got)) {
            *why = "no limited token is linked to this elevated one: error " + std::to_string(GetLastError());
            CloseHandle(own);
            return NULL;
        }
        base = linked = link.LinkedToken;
    }
    if (!DuplicateTokenEx(base, TOKEN_ALL_ACCESS, NULL, SecurityImpersonation, TokenPrimary, &limited))
        *why = "DuplicateTokenEx failed with error " + std::to_string(GetLastError());
    else if (tokenElevated(limited)) {
        *why = "the linked token is elevated as well";
        CloseHandle(limited);
        limited = NULL;
    }
    if (linked)
        CloseHandle(linked);
    CloseHandle(own);
    return limited;
}

void noteBarPercent(HWND bar, std::vector<int> *values)
{
    int length = bar ? GetWindowTextLengthW(bar) : 0;
    if (length <= 0)
        return;
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(bar, &text[0], length + 1);
    int value = _wtoi(text.c_str());
    if (values->empty() || values->back() != value)
        values->push_back(value);
}
