#include "util/platform.h"

#include "applauncher/AppJvmChoice.h"
#include "applauncher/AppLauncher.h"
#include "applauncher/AppMessage.h"
#include "applauncher/AppSettings.h"
#include "applauncher/ClassPath.h"
#include "applauncher/CommandLine.h"
#include "language/Language.h"
#include "language/LanguageRows.h"
#include "launch/ChildEnvironmentClear.h"
#include "util/wide.h"

namespace {

enum { LongPathCapacity = 32768 };

// The launcher's own full path, its folder and its settings file.
struct LauncherFiles {
    wchar_t exe[LongPathCapacity];
    wchar_t dir[LongPathCapacity];
    wchar_t cfg[LongPathCapacity];
};

Flag findLauncherFiles(LauncherFiles *files)
{
    DWORD length = GetModuleFileNameW(NULL, files->exe, LongPathCapacity);
    if (length == 0 || length >= LongPathCapacity - 8)
        return 0;
    memcpy(files->dir, files->exe, (length + 1) * sizeof(wchar_t));
    wchar_t *slash = wcsrchr(files->dir, L'\\');
    if (!slash)
        return 0;
    *slash = 0;
    memcpy(files->cfg, files->exe, (length + 1) * sizeof(wchar_t));
    wchar_t *dot = wcsrchr(files->cfg, L'.');
    if (!dot || dot < wcsrchr(files->cfg, L'\\'))
        dot = files->cfg + length;
    memcpy(dot, L".cfg", 5 * sizeof(wchar_t));
    return 1;
}

// The settings file's text (malloc'd, its size in *size); null when missing.
char *readSettingsFile(const wchar_t *path, size_t *size)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    char *text = (char *)malloc(AppSettingsFileLimit + 1);
    DWORD read = 0;
    if (text && !ReadFile(file, text, AppSettingsFileLimit, &read, NULL)) {
        free(text);
        text = NULL;
    }
    CloseHandle(file);
    if (text) {
        text[read] = 0;
        *size = read;
    }
    return text;
}

// The file names of a folder for the class path's "lib\*".
Flag listFolder(void *context, const char *folder, FolderNameCall found, void *sink)
{
    char *pattern = textAllocFormat("%s\\*", folder);
    wchar_t *widePattern = pattern ? wideFromText(pattern, CP_UTF8) : NULL;
    free(pattern);
    if (!widePattern)
        return 0;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(widePattern, &entry);
    free(widePattern);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        char *name = utf8FromWide(entry.cFileName);
        Flag more = name ? found(sink, name) : 0;
        free(name);
        if (!more)
            break;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return 1;
}

Flag appendUtf8Argument(WideLine *line, const char *argument)
{
    wchar_t *wide = wideFromText(argument, CP_UTF8);
    if (!wide)
        return 0;
    Flag fine = appendQuotedArgument(line, wide);
    free(wide);
    return fine;
}

// The JVM's command line: its launcher, the options with $APPDIR given,
// the launcher's folder as tavrix.app.dir, the class path and main class
// or the jar, then the user's arguments as the launcher received them.
Flag buildCommandLine(const wchar_t *jvm, const AppSettings *settings, const char *appDir, WideLine *line)
{
    appendQuotedArgument(line, jvm);

    // split as a command line first, so that a folder with blanks stays one option
    wchar_t *wideOptions = wideFromText(settings->javaOptions, CP_UTF8);
    if (!wideOptions)
        return 0;
    WideLine option;
    wideLineInit(&option);
    GrowingText given;
    growingTextInit(&given);
    const wchar_t *cursor = wideOptions;
    while (nextArgument(&cursor, &option)) {
        char *utf8 = utf8FromWide(option.data);
        if (!utf8 || !substituteAppDir(utf8, appDir, &given) || !appendUtf8Argument(line, given.data))
            line->failed = 1;
        free(utf8);
    }
    wideLineFree(&option);
    growingTextFree(&given);
    free(wideOptions);

    char *appDirOption = textAllocFormat("-Dtavrix.app.dir=%s", appDir);
    if (!appDirOption)
        return 0;
    appendUtf8Argument(line, appDirOption);
    free(appDirOption);

    GrowingText path;
    growingTextInit(&path);
    if (settings->mainClass[0]) {
        if (!expandClassPath(appDir, settings->mainJar, settings->classPath, listFolder, NULL, &path)) {
            growingTextFree(&path);
            return 0;
        }
        if (path.length) {
            appendQuotedArgument(line, L"-cp");
            appendUtf8Argument(line, path.data);
        }
        appendUtf8Argument(line, settings->mainClass);
    } else {
        // the jar alone, read as a class path entry is (blanks around it dropped)
        if (!expandClassPath(appDir, settings->mainJar, "", NULL, NULL, &path)) {
            growingTextFree(&path);
            return 0;
        }
        appendQuotedArgument(line, L"-jar");
        if (path.data)
            appendUtf8Argument(line, path.data);
    }
    growingTextFree(&path);

    appendArguments(line, afterProgramName(GetCommandLineW()));
    return !line->failed && line->length < CommandLineLimit;
}

// Shown in a box, or on the error stream of a console build whose output
// goes elsewhere than a console (a script reads it there).
void tellUser(bool console, const char *title, const char *text)
{
    if (console && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_CHAR) {
        HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        char *line = textAllocFormat("%s: %s\r\n", title, text);
        wchar_t *wide = line ? wideFromText(line, CP_UTF8) : NULL;
        DWORD written;
        if (wide && GetFileType(error) == FILE_TYPE_CHAR)
            WriteConsoleW(error, wide, (DWORD)wcslen(wide), &written, NULL);
        else if (line)
            WriteFile(error, line, (DWORD)strlen(line), &written, NULL);
        free(wide);
        free(line);
        return;
    }
    wchar_t *wideText = wideFromText(text, CP_UTF8);
    wchar_t *wideTitle = wideFromText(title, CP_UTF8);
    if (wideText && wideTitle)
        MessageBoxW(NULL, wideText, wideTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    free(wideText);
    free(wideTitle);
}

const AppLauncherTexts &userTexts()
{
    char language[1000];
    getLanguage(language);
    return languageRow(language).appLauncher;
}

// The application's name for the box: the settings' name, else the
// launcher's file name without ".exe".
void applicationName(const AppSettings *settings, const wchar_t *exe, char *name, size_t capacity)
{
    if (settings && settings->name[0]) {
        textCopy(name, capacity, settings->name);
        return;
    }
    const wchar_t *file = wcsrchr(exe, L'\\');
    char *utf8 = utf8FromWide(file ? file + 1 : exe);
    textCopy(name, capacity, utf8 ? utf8 : "");
    free(utf8);
    char *dot = strrchr(name, '.');
    if (dot && textCompareNoCase(dot, ".exe") == 0)
        *dot = 0;
}

int startJvm(bool console, const wchar_t *jvm, wchar_t *commandLine, DWORD *exitCode)
{
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    BOOL inherit = FALSE;
    if (console) {
        // the application writes where the launcher's own streams go
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        inherit = TRUE;
        // Ctrl+C is the application's to answer; the launcher waits for its code
        SetConsoleCtrlHandler(NULL, TRUE);
    }
    PROCESS_INFORMATION process;
    if (!CreateProcessW(jvm, commandLine, NULL, NULL, inherit, 0, NULL, NULL, &startup, &process))
        return 0;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    if (!GetExitCodeProcess(process.hProcess, exitCode))
        *exitCode = AppExitJvmNotStarted;
    CloseHandle(process.hProcess);
    return 1;
}

} // namespace

int runAppLauncher(bool console)
{
    static LauncherFiles files;
    static AppSettings settings;
    char name[AppNameCapacity];
    if (!findLauncherFiles(&files))
        return AppExitSettingsFaulty;

    size_t size = 0;
    char *text = readSettingsFile(files.cfg, &size);
    AppSettingsProblem problem = text ? readAppSettings(text, size, &settings) : AppSettingsNoMain;
    Flag read = text != NULL;
    free(text);
    applicationName(read ? &settings : NULL, files.exe, name, sizeof name);
    if (problem != AppSettingsFine) {
        char *message = appSettingsFaultyText(&userTexts(), name);
        tellUser(console, name, message ? message : "settings file");
        free(message);
        return AppExitSettingsFaulty;
    }

    char *appDir = utf8FromWide(files.dir);
    char *launcherPath = utf8FromWide(files.exe);
    if (!appDir || !launcherPath)
        return AppExitSettingsFaulty;

    // the application's JVM gets the environment the install's JVMs get
    Trace quiet;
    quiet.bindTraceFiles("NUL", "NUL");
    clearChildEnvironment(&quiet);

    AppJvmPlace place = {files.dir, appDir, launcherPath, console ? "java.exe" : "javaw.exe"};
    Flag forget = 0;
    for (int attempt = 0; attempt < 2; attempt++) {
        AppJvmSource source;
        wchar_t *jvm = chooseAppJvm(&settings, &place, forget, &source);
        if (!jvm) {
            char *message = appNoJavaText(&userTexts(), name, settings.requiredVersion, settings.minVersion,
                                          settings.maxVersion);
            tellUser(console, name, message ? message : "Java");
            free(message);
            return AppExitNoJava;
        }
        WideLine line;
        wideLineInit(&line);
        DWORD exitCode = AppExitJvmNotStarted;
        Flag started = buildCommandLine(jvm, &settings, appDir, &line) && startJvm(console, jvm, line.data, &exitCode);
        wideLineFree(&line);
        free(jvm);
        if (started)
            return (int)exitCode;
        // a remembered JVM that no longer starts is forgotten and searched again
        if (source != AppJvmRemembered)
            break;
        forget = 1;
    }
    return AppExitJvmNotStarted;
}
