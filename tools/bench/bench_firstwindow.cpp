// Timing helper of the first-window benchmark (scripts/bench first-window),
// run under Wine by the script:
//
//   bench_firstwindow <program> [arguments]
//
// Starts the program and looks every 2 ms for a visible top-level window
// that was not there before it started (of the program or of any program it
// starts: the first window a user sees). Prints
// "first-window-ms=<ms> title=<window text>" (or "first-window-ms=none"),
// then waits for the program's end (answering any message box with OK) and
// prints "ms=<ms> exit=<code>". It also stands in for a runtime's java.exe
// in the benchmark: run with arguments it cannot start, it ends at once.
// Built for both architectures, so that it runs in a 32-bit prefix too.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

static std::vector<HWND> g_before;

static BOOL CALLBACK rememberWindow(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        g_before.push_back(window);
    return TRUE;
}

struct NewWindow {
    HWND found;
};

static BOOL CALLBACK findNewWindow(HWND window, LPARAM data)
{
    if (!IsWindowVisible(window))
        return TRUE;
    for (HWND old : g_before)
        if (old == window)
            return TRUE;
    RECT rect;
    if (!GetWindowRect(window, &rect) || rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0)
        return TRUE;
    ((NewWindow *)data)->found = window;
    return FALSE;
}

// A visible dialog with an OK button: a message box, answered with OK.
static BOOL CALLBACK answerBox(HWND window, LPARAM)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && strcmp(className, "#32770") == 0 && GetDlgItem(window, IDOK))
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

static double msSince(const LARGE_INTEGER &start, const LARGE_INTEGER &frequency)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fputs("usage: bench_firstwindow <program> [arguments]\n", stderr);
        return 2;
    }
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    for (int i = 2; i < argc; i++)
        commandLine += std::string(" ") + argv[i];
    EnumWindows(rememberWindow, 0);
    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(argv[1], &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info)) {
        fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    NewWindow seen = {NULL};
    double firstMs = -1;
    // up to two minutes for the first window, as long as the program runs
    while (msSince(start, frequency) < 120000) {
        EnumWindows(findNewWindow, (LPARAM)&seen);
        if (seen.found) {
            firstMs = msSince(start, frequency);
            break;
        }
        if (WaitForSingleObject(info.hProcess, 2) == WAIT_OBJECT_0)
            break;
    }
    if (seen.found) {
        wchar_t title[200] = L"";
        GetWindowTextW(seen.found, title, 200);
        char utf8[600] = "";
        WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, NULL, NULL);
        // whose window: the program's name without its folder
        DWORD owner = 0;
        GetWindowThreadProcessId(seen.found, &owner);
        wchar_t image[MAX_PATH] = L"?";
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner);
        if (process) {
            DWORD size = MAX_PATH;
            if (!QueryFullProcessImageNameW(process, 0, image, &size))
                lstrcpyW(image, L"?");
            CloseHandle(process);
        }
        const wchar_t *name = wcsrchr(image, L'\\') ? wcsrchr(image, L'\\') + 1 : image;
        char program[MAX_PATH * 3] = "";
        WideCharToMultiByte(CP_UTF8, 0, name, -1, program, sizeof program, NULL, NULL);
        printf("first-window-ms=%.0f program=%s title=%s\n", firstMs, program, utf8);
    } else {
        printf("first-window-ms=none\n");
    }
    fflush(stdout);
    // to its end; a message box (a machine without a fitting JVM) is answered
    while (msSince(start, frequency) < 300000 && WaitForSingleObject(info.hProcess, 100) == WAIT_TIMEOUT)
        EnumWindows(answerBox, 0);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    printf("ms=%.0f exit=%lu\n", msSince(start, frequency), code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return 0;
}
