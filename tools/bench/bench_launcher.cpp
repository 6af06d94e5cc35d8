// The application launcher's own cost: "Bench App.exe" (a copy of the
// launcher) with a remembered JVM, from its start to its end, against the
// same JVM started directly with the same command line; the JVM is the fake
// JVM, which ends at once, so what is left is process work and the
// launcher's. Paired runs, medians, their ratio (the aim: at most 1.2).
// The record is written as a first start writes it, into a LOCALAPPDATA of
// the bench's own; the fake JVM's runs show that no start made a test run.
// (The cost of a start with no remembered choice, one search, is not
// measured here.)
//
//   bench_launcher.exe [--pairs N] [--console]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "applauncher/AppSettings.h"
#include "applauncher/RememberedJvm.h"

namespace {

std::string folderOfProgram()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string text = path;
    return text.substr(0, text.rfind('\\'));
}

bool writeText(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    fwrite(text.data(), 1, text.size(), file);
    return fclose(file) == 0;
}

double now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

// Milliseconds from the start to the end of one process; -1 when it fails.
double runOnce(const std::string &program, const std::string &commandLine, const std::string &folder)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    double start = now();
    if (!CreateProcessA(program.c_str(), line.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup,
                        &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    double elapsed = now() - start;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0 ? elapsed : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

unsigned long long fileStamp(const std::string &path, unsigned long long *size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    *size = ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    return ((unsigned long long)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

} // namespace

int main(int argc, char **argv)
{
    int pairs = 15;
    bool console = false;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--pairs") && i + 1 < argc)
            pairs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--console"))
            console = true;
    }
    if (pairs < 1)
        pairs = 1;
    std::string dist = folderOfProgram();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string base = std::string(temp) + "tavrix-bench-launcher-" + std::to_string(GetCurrentProcessId());
    std::string app = base + "\\Bench App";
    std::string home = base + "\\jdk";
    std::string local = base + "\\local";
    for (const std::string &folder : {base, app, home, home + "\\bin", local})
        CreateDirectoryA(folder.c_str(), NULL);
    const char *javaName = console ? "java.exe" : "javaw.exe";
    std::string jvm = home + "\\bin\\" + javaName;
    std::string exe = app + "\\Bench App.exe";
    bool ready = CopyFileA((dist + (console ? "\\applauncher-console.exe" : "\\applauncher.exe")).c_str(), exe.c_str(),
                           FALSE) &&
                 CopyFileA((dist + "\\fakejava.exe").c_str(), jvm.c_str(), FALSE) &&
                 writeText(home + "\\fakejava.ini", "version=17.0.9\r\n") && writeText(app + "\\app.jar", "jar") &&
                 writeText(app + "\\Bench App.cfg", "appName=Bench App\r\nmainJar=app.jar\r\njvmMinVersion=11\r\n"
                                                    "jvmVersionRule=numeric\r\n");
    if (!ready) {
        fprintf(stderr, "bench_launcher: cannot set up %s\n", base.c_str());
        return 1;
    }

    // the remembered choice, as a first start with that JVM writes it
    std::string cfg = "appName=Bench App\r\nmainJar=app.jar\r\njvmMinVersion=11\r\njvmVersionRule=numeric\r\n";
    AppSettings settings;
    readAppSettings(cfg.data(), cfg.size(), &settings);
    RememberedJvm remembered;
    memset(&remembered, 0, sizeof remembered);
    snprintf(remembered.path, sizeof remembered.path, "%s", jvm.c_str());
    remembered.writeTime = fileStamp(jvm, &remembered.size);
    appJvmRuleLine(&settings, javaName, remembered.rule, sizeof remembered.rule);
    char name[RecordNameCapacity];
    rememberedRecordName(settings.name, exe.c_str(), name, sizeof name);
    CreateDirectoryA((local + "\\Tavrix").c_str(), NULL);
    CreateDirectoryA((local + "\\Tavrix\\launcher").c_str(), NULL);
    char *record = rememberedJvmText(&remembered);
    writeText(local + "\\Tavrix\\launcher\\" + name, record ? record : "");
    free(record);
    SetEnvironmentVariableA("LOCALAPPDATA", local.c_str());

    // the command line the launcher gives the JVM
    std::string direct = "\"" + jvm + "\" \"-Dtavrix.app.dir=" + app + "\" -jar \"" + app + "\\app.jar\" one two";
    std::vector<double> launched, started, ratios;
    runOnce(exe, "\"" + exe + "\" one two", base); // warm the caches
    for (int i = 0; i < pairs; i++) {
        double a = runOnce(exe, "\"" + exe + "\" one two", base);
        double b = runOnce(jvm, direct, base);
        if (a < 0 || b < 0) {
            fprintf(stderr, "bench_launcher: a run failed (launcher %.1f, direct %.1f)\n", a, b);
            return 1;
        }
        launched.push_back(a);
        started.push_back(b);
        ratios.push_back(a / b);
    }
    // no test run: the remembered JVM was taken every time
    FILE *runs = fopen((home + "\\fakejava-runs.txt").c_str(), "rb");
    int testRuns = 0;
    char line[4096];
    while (runs && fgets(line, sizeof line, runs))
        if (!strncmp(line, "mode=test", 9))
            testRuns++;
    if (runs)
        fclose(runs);

    printf("bench_launcher: %s build, %d pairs\n", console ? "console" : "window", pairs);
    printf("  launcher with a remembered JVM: median %.1f ms\n", median(launched));
    printf("  the same JVM started directly:  median %.1f ms\n", median(started));
    printf("  ratio (median of pairs): %.2f (aim: at most 1.20)\n", median(ratios));
    printf("  test runs during the pairs: %d (expected 0)\n", testRuns);
    for (const std::string &file : {exe, app + "\\Bench App.cfg", app + "\\app.jar", jvm, home + "\\fakejava.ini",
                                    home + "\\fakejava-runs.txt", local + "\\Tavrix\\launcher\\" + name})
        DeleteFileA(file.c_str());
    for (const std::string &folder : {app, home + "\\bin", home, local + "\\Tavrix\\launcher", local + "\\Tavrix",
                                      local, base})
        RemoveDirectoryA(folder.c_str());
    return testRuns == 0 ? 0 : 1;
}
