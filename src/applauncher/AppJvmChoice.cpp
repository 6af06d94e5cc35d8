// SHELL32 is delay-imported by the launcher: its functions are declared
// without dllimport, so that a call names the delay stub (as USER32's are).
#define _SHELL32_
#include "util/platform.h"

#include "applauncher/AppJvmChoice.h"
#include "applauncher/RememberedJvm.h"
#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/install/JvmFolderTrust.h"
#include "util/FolderTrustRule.h"
#include "util/RunRights.h"
#include "util/fileutil.h"
#include "util/wide.h"

namespace {

// What identifies a JVM's launcher file between two starts: its size and last write time, kept in
// the record and compared with the file as it is now. Both stay 0 while found is 0.
struct FileFacts {
    Flag found;
    unsigned long long size;
    unsigned long long writeTime;
};

FileFacts fileFacts(const wchar_t *path)
{
    FileFacts facts = {0, 0, 0};
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A null path must be accepted here, since rememberedJvm passes on a conversion that may have
    // failed. A folder of that name counts as not found.
    if (path && GetFileAttributesExW(path, GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        facts.found = 1;
        // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. A
        // high half of 1 and a low half of 0 give 4294967296.
        facts.size = ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        facts.writeTime =
            ((unsigned long long)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    }
    return facts;
}

// Neither text may be null; the caller frees the result, which is null when memory runs out.
wchar_t *joinWide(const wchar_t *first, const wchar_t *second)
{
    size_t a = wcslen(first), b = wcslen(second);
    wchar_t *joined = (wchar_t *)malloc((a + b + 1) * sizeof(wchar_t));
    if (!joined)
        return NULL;
    memcpy(joined, first, a * sizeof(wchar_t));
    // The one extra character is the terminator of the second text, which ends the joined one.
    memcpy(joined + a, second, (b + 1) * sizeof(wchar_t));
    return joined;
}

// An elevated start runs a remembered or private JVM only as the search
// runs a registered one: by the rule of jvmLauncherMayBeRun over its Java
// home (the folder above "bin", or the launcher's own folder) and the
// launcher itself.
Flag jvmFoldersTrusted(Trace *trace, const char *launcherUtf8)
{
    if (!runIsElevated())
        return 1;
    char *ansi = ansiFromUtf8(launcherUtf8);
    // A path that cannot be converted is refused, since the rule could not be asked about it.
    if (!ansi)
        return 0;
    Flag trusted = 0;
    char folder[JvmExecutablePathSize];
    char home[JvmExecutablePathSize];
    // No Windows file name holds a '?', so one in the converted text means that it no longer names
    // the real file.
    if (!strchr(ansi, '?') && parentFolderOf(ansi, folder, sizeof folder) && folder[0]) {
        const char *last = strrchr(folder, '\\');
        textCopy(home, sizeof home, folder);
        // For "C:\jre\bin\java.exe" the folder is "C:\jre\bin" and the home "C:\jre"; for
        // "C:\jre\java.exe" the home stays "C:\jre". An empty home is refused below.
        if (last && textCompareNoCase(last + 1, "bin") == 0 && !parentFolderOf(folder, home, sizeof home))
            home[0] = 0;
        trusted = home[0] && jvmLauncherMayBeRun(trace, home, ansi);
    }
    free(ansi);
    return trusted;
}

// "%LOCALAPPDATA%\Tavrix\launcher", made when asked; null when there is none.
wchar_t *recordFolder(Flag make)
{
    wchar_t base[MAX_PATH + 1];
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
    // When the value does not fit, the call returns the size it needs, so one test covers both a
    // missing and an overlong variable. The shell is then asked for the folder.
    if (length == 0 || length >= MAX_PATH) {
        if (SHGetFolderPathW(NULL, CSIDL_LOCAL_APPDATA, NULL, SHGFP_TYPE_CURRENT, base) != S_OK)
            return NULL;
    }
    wchar_t *tavrix = joinWide(base, L"\\Tavrix");
    wchar_t *folder = tavrix ? joinWide(tavrix, L"\\launcher") : NULL;
    if (make && tavrix && folder) {
        // CreateDirectoryW makes one level at a time, so the parent comes first. The results are
        // not looked at: a folder that exists already also makes the call fail.
        CreateDirectoryW(tavrix, NULL);
        CreateDirectoryW(folder, NULL);
    }
    free(tavrix);
    return folder;
}

wchar_t *recordPath(const AppJvmPlace *place, const AppSettings *settings, Flag make)
{
    char name[RecordNameCapacity];
    // The record's name comes from both the application's name and the launcher's path. A null
    // from a step below is handed on to the returned path.
    rememberedRecordName(settings->name, place->launcherPathUtf8, name, sizeof name);
    wchar_t *folder = recordFolder(make);
    wchar_t *wideName = wideFromText(name, CP_UTF8);
    wchar_t *withSlash = folder ? joinWide(folder, L"\\") : NULL;
    wchar_t *path = withSlash && wideName ? joinWide(withSlash, wideName) : NULL;
    free(folder);
    free(wideName);
    free(withSlash);
    return path;
}

char *readSmallFile(const wchar_t *path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    // One read of at most 16384 bytes, with one more byte allocated for the terminator. A failed
    // read gives an empty text, not null.
    enum { Limit = 16384 };
    char *text = (char *)malloc(Limit + 1);
    DWORD read = 0;
    if (text && !ReadFile(file, text, Limit, &read, NULL))
        read = 0;
    CloseHandle(file);
    if (text)
        text[read] = 0;
    return text;
}

void writeRecord(const wchar_t *path, const char *text)
{
    // The text goes to a ".new" file that then replaces the record, so a write that breaks off
    // leaves the old record in place. A failure is not reported; the record is simply not renewed.
    wchar_t *partial = joinWide(path, L".new");
    if (!partial)
        return;
    HANDLE file = CreateFileW(partial, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        Flag fine = WriteFile(file, text, (DWORD)strlen(text), &written, NULL) && written == strlen(text);
        CloseHandle(file);
        if (!fine || !MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING))
            DeleteFileW(partial);
    }
    free(partial);
}

// The remembered JVM while it still fits (a malloc'd wide path).
wchar_t *rememberedJvm(Trace *trace, const wchar_t *record, const char *rule)
{
    char *text = record ? readSmallFile(record) : NULL;
    if (!text)
        return NULL;
    RememberedJvm *jvm = (RememberedJvm *)malloc(sizeof *jvm);
    wchar_t *path = NULL;
    if (jvm && readRememberedJvm(text, jvm)) {
        path = wideFromText(jvm->path, CP_UTF8);
        FileFacts facts = fileFacts(path);
        // The facts are taken afresh at each start and compared along with the present rule line,
        // so changed settings also end the use of a record.
        if (!rememberedJvmFits(jvm, rule, facts.found, facts.size, facts.writeTime) ||
            !jvmFoldersTrusted(trace, jvm->path)) {
            free(path);
            path = NULL;
        }
    }
    free(jvm);
    free(text);
    return path;
}

void rememberJvm(const wchar_t *record, const wchar_t *launcher, const char *rule)
{
    char *utf8 = utf8FromWide(launcher);
    RememberedJvm *jvm = (RememberedJvm *)malloc(sizeof *jvm);
    FileFacts facts = fileFacts(launcher);
    // A path too long for the field is not remembered at all, since a shortened one would name
    // another file.
    if (utf8 && jvm && facts.found && strlen(utf8) < sizeof jvm->path) {
        memset(jvm, 0, sizeof *jvm);
        textCopy(jvm->path, sizeof jvm->path, utf8);
        textCopy(jvm->rule, sizeof jvm->rule, rule);
        jvm->size = facts.size;
        jvm->writeTime = facts.writeTime;
        char *text = rememberedJvmText(jvm);
        if (text)
            writeRecord(record, text);
        free(text);
    }
    free(jvm);
    free(utf8);
}

// A folder of the launcher's own for the test run: the test class is run
// from it and writes its results there. Null when none can be made.
char *makeSearchFolder()
{
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    // The path from GetTempPathA ends with a backslash, which is why the format below puts none
    // after it.
    if (length == 0 || length >= MAX_PATH || strchr(temp, '?'))
        return NULL;
    for (int attempt = 0; attempt < 20; attempt++) {
        // Process 1234 at tick 5000 first tries "tavrix-app-1234-5000-0"; the last number grows
        // with each attempt.
        char *folder = textAllocFormat("%stavrix-app-%lu-%lu-%d", temp, (unsigned long)GetCurrentProcessId(),
                                       (unsigned long)GetTickCount(), attempt);
        if (!folder)
            return NULL;
        // made afresh here: a folder that was there already is not ours
        if (CreateDirectoryA(folder, NULL))
            return folder;
        free(folder);
    }
    return NULL;
}

// The install's search, from a folder of its own that holds the test class
// when the launcher has one beside it.
wchar_t *searchJvm(Trace *trace, const AppSettings *settings, const AppJvmPlace *place)
{
    char commandName[JvmCommandNameSize];
    textCopy(commandName, sizeof commandName, place->javaLauncher);
    JvmRequest request = jvmSearchRequest(
        jvmVersionBounds(settings->requiredVersion, settings->minVersion, settings->maxVersion), "JRE", commandName,
        &settings->search);

    wchar_t previous[MAX_PATH * 4];
    // A return of 0 or of at least the buffer's size means that the folder was not stored; the way
    // back below tests for both.
    DWORD kept = GetCurrentDirectoryW(sizeof previous / sizeof previous[0], previous);
    char *folder = makeSearchFolder();
    Flag moved = 0;
    if (folder) {
        wchar_t *testClass = joinWide(place->appDir, L"\\TestJvm.class");
        wchar_t *wideFolder = wideFromText(folder, CP_ACP);
        wchar_t *target = wideFolder ? joinWide(wideFolder, L"\\TestJvm.class") : NULL;
        // The result is not tested: without a class file beside the launcher the search still
        // runs.
        if (testClass && target)
            CopyFileW(testClass, target, TRUE);
        free(testClass);
        free(wideFolder);
        free(target);
        moved = SetCurrentDirectoryA(folder) ? 1 : 0;
    }

    char *executable = (char *)malloc(JvmExecutablePathSize);
    Flag found = 0;
    if (executable) {
        executable[0] = 0;
        FindJvm *search = new FindJvm();
        found = search->isJvmInstalled(&request, executable);
        delete search;
    }
    // This comes before the deletion because Windows does not remove a folder that is a process's
    // current one. The application started later also inherits the current folder, which has to be
    // the user's again.
    if (moved && kept && kept < sizeof previous / sizeof previous[0])
        SetCurrentDirectoryW(previous);
    if (folder) {
        delDirTree(folder);
        free(folder);
    }
    wchar_t *path = found ? wideFromText(executable, CP_ACP) : NULL;
    free(executable);
    return path;
}

} // namespace

wchar_t *chooseAppJvm(const AppSettings *settings, const AppJvmPlace *place, Flag forgetRemembered,
                      AppJvmSource *source)
{
    Trace trace;
    // the refusals of the folder-trust rule go nowhere: the user's current
    // folder is no place for the launcher's logs
    trace.bindTraceFiles("NUL", "NUL");
    *source = AppJvmNone;

    // the package's private runtime: its own, in the launcher's folder
    char *runtime = textAllocFormat("%s\\runtime\\bin\\%s", place->appDirUtf8, place->javaLauncher);
    wchar_t *runtimePath = runtime ? wideFromText(runtime, CP_UTF8) : NULL;
    // A runtime that is missing or refused is no error: the choice goes on to the remembered JVM.
    if (runtimePath && fileFacts(runtimePath).found && jvmFoldersTrusted(&trace, runtime)) {
        free(runtime);
        *source = AppJvmPrivateRuntime;
        return runtimePath;
    }
    free(runtime);
    free(runtimePath);

    char rule[RememberedRuleCapacity];
    appJvmRuleLine(settings, place->javaLauncher, rule, sizeof rule);
    // Looking for a record creates no folders; they are made below once there is an answer to
    // store.
    wchar_t *record = recordPath(place, settings, 0);
    // Deleted before the search, so that the JVM that failed is not tried again at the next start
    // even if the search finds nothing.
    if (record && forgetRemembered)
        DeleteFileW(record);
    wchar_t *remembered = record && !forgetRemembered ? rememberedJvm(&trace, record, rule) : NULL;
    if (remembered) {
        free(record);
        *source = AppJvmRemembered;
        return remembered;
    }

    wchar_t *searched = searchJvm(&trace, settings, place);
    if (searched) {
        *source = AppJvmSearched;
        free(record);
        // The path is built a second time, now with its folders made. If that or the writing
        // fails, the JVM found is still returned.
        record = recordPath(place, settings, 1);
        if (record)
            rememberJvm(record, searched, rule);
    }
    free(record);
    return searched;
}
