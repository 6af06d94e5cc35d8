// Timing helper of the runtime benchmark (scripts/bench runtime), run under
// Wine by the script, which builds the setup programs and sets up the
// registry between the steps:
//
//   bench_runtime copy <from folder> <to folder>   copies the tree with CopyFileA
//   bench_runtime run <program> [arguments]         runs a program to its end
//
// Each prints "ms=<milliseconds>" (and "exit=<code>" for run); the copy
// also "files=<n> bytes=<n>".
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

static bool copyTree(const std::string &from, const std::string &to, unsigned long *files, unsigned long long *bytes)
{
    if (!CreateDirectoryA(to.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = copyTree(from + "\\" + name, to + "\\" + name, files, bytes) && ok;
        } else {
            ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
            (*files)++;
            *bytes += ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return ok;
}

int main(int argc, char **argv)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    if (argc == 4 && strcmp(argv[1], "copy") == 0) {
        unsigned long files = 0;
        unsigned long long bytes = 0;
        QueryPerformanceCounter(&start);
        bool ok = copyTree(argv[2], argv[3], &files, &bytes);
        QueryPerformanceCounter(&end);
        printf("ms=%.0f files=%lu bytes=%llu\n", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart, files,
               bytes);
        return ok ? 0 : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "run") == 0) {
        std::string commandLine = std::string("\"") + argv[2] + "\"";
        for (int i = 3; i < argc; i++)
            commandLine += std::string(" ") + argv[i];
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        QueryPerformanceCounter(&start);
        if (!CreateProcessA(argv[2], &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info)) {
            fprintf(stderr, "cannot start %s: error %lu\n", argv[2], GetLastError());
            return 1;
        }
        WaitForSingleObject(info.hProcess, INFINITE);
        QueryPerformanceCounter(&end);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        printf("ms=%.0f exit=%lu\n", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart, code);
        return 0;
    }
    fputs("usage: bench_runtime copy <from> <to> | run <program> [arguments]\n", stderr);
    return 2;
}
