#include "util/platform.h"

#include "jvm/install/WinFolders.h"
#include "util/RegistryText.h"
#include "util/RegistryPath.h"
#include "util/RunRights.h"
#include "util/WinVersion.h"
#include "util/ansipath.h"
#include "package/PackageFileNames.h"

static const char NtCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
static const char NtSetupKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SETUP";
static const char WinSetupKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SETUP";
static const char WinCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
static const char ProgramFilesDirValue[] = "ProgramFilesDir";
static const char DefaultProgramFilesDir[] = "C:\\Program Files";
static const char NoProgramFilesMessage[] = "Unable to find Program Files directory in registry";

enum {
    FolderIdCommonDocuments = 0x2e, // CSIDL_COMMON_DOCUMENTS
    FolderIdPersonal = 5,           // CSIDL_PERSONAL
    FolderIdProgramFiles = 0x26,    // CSIDL_PROGRAM_FILES
    FolderIdLocalAppData = 0x1c,    // CSIDL_LOCAL_APPDATA
};

static const char UserProgramsDir[] = "\\Programs";

static void traceText(Trace *trace, const char *text)
{
    if (trace)
        trace->trace(text);
}

Flag isWinNT()
{
    return windowsFamilyOf(WinVersion::getVersionWord()) == WindowsFamilyNT;
}

Flag isVistaOrWindows7(Trace *trace)
{
    Flag answer = 0;
    if (!LoadLibraryA("KERNEL32.DLL")) {
        traceText(trace, "KERNEL32 not found");
    } else {
        traceText(trace, "checking for vista/7");
        OSVERSIONINFOA info;
        ZeroMemory(&info, sizeof info);
        info.dwOSVersionInfoSize = sizeof info;
        GetVersionExA(&info);
        answer = info.dwMajorVersion >= 6;
    }
    if (trace)
        trace->trace("vista/7", answer);
    return answer;
}

// One registry source: the value as text when the key opens and the value
// is a non-empty text that fits.
static Flag readFolderValue(const char *keyPath, const char *valueName, char *buffer)
{
    HKEY key;
    buffer[0] = '\0';
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    readRegistryPath(key, valueName, buffer, WinFolderCapacity);
    RegCloseKey(key);
    return buffer[0] != '\0';
}

Flag getWindowsDirectory(char *buffer)
{
    struct Source {
        const char *key;
        const char *value;
        bool ntOnly;
    };
    static const Source sources[] = {
        {NtCurrentVersionKey, "SystemRoot", true},
        {NtCurrentVersionKey, "PathName", true},
        {NtCurrentVersionKey, "WinDir", true},
        {NtSetupKey, "WinDir", true},
        {WinSetupKey, "WinDir", false},
    };
    Flag nt = isWinNT();
    for (size_t i = 0; i < sizeof sources / sizeof sources[0]; i++) {
        if (sources[i].ntOnly && !nt)
            continue;
        if (readFolderValue(sources[i].key, sources[i].value, buffer))
            return 1;
    }
    buffer[0] = '\0';
    return 0;
}

Flag getProgramFilesDirectory(char *buffer, Trace *trace)
{
    buffer[0] = '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, WinCurrentVersionKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS ||
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, NtCurrentVersionKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        char folder[WinFolderCapacity];
        readRegistryPath(key, ProgramFilesDirValue, folder, sizeof folder);
        RegCloseKey(key);
        if (!folder[0]) {
            traceText(trace, NoProgramFilesMessage);
            return 0;
        }
        textCopy(buffer, WinFolderCapacity, folder);
        return 1;
    }
    if (_access(DefaultProgramFilesDir, 0) == 0) {
        textCopy(buffer, WinFolderCapacity, DefaultProgramFilesDir);
        return 1;
    }
    traceText(trace, NoProgramFilesMessage);
    return 0;
}

typedef HRESULT(WINAPI *FolderPathFunction)(HWND, int, HANDLE, DWORD, LPWSTR);

// The shell's folder service, from a library in the system folder only: the
// program runs elevated from a download folder, where a planted
// "Shell32.dll" or "SHFolder.dll" must never be loaded. The wide form: a
// folder whose name the code page cannot write comes back by its short form.
static FolderPathFunction folderPathFunction()
{
    static const char *const libraries[] = {"Shell32.dll", "SHFolder.dll"};
    char systemFolder[MAX_PATH];
    UINT length = GetSystemDirectoryA(systemFolder, sizeof systemFolder);
    if (length == 0 || length >= sizeof systemFolder)
        return NULL;
    for (size_t i = 0; i < sizeof libraries / sizeof libraries[0]; i++) {
        char path[MAX_PATH + 32];
        textFormat(path, sizeof path, "%s\\%s", systemFolder, libraries[i]);
        HMODULE module = LoadLibraryA(path);
        if (!module)
            continue;
        FolderPathFunction function = (FolderPathFunction)GetProcAddress(module, "SHGetFolderPathW");
        if (function)
            return function;
    }
    return NULL;
}

static Flag shellFolder(FolderPathFunction function, int folderId, char *buffer)
{
    wchar_t path[MAX_PATH + 1];
    path[0] = L'\0';
    if (function(NULL, folderId, NULL, 0, path) < 0)
        return 0;
    path[MAX_PATH] = L'\0';
    if (ansiPathOf(path, buffer, WinFolderCapacity) == AnsiPathUnusable)
        buffer[0] = '\0';
    return buffer[0] != '\0';
}

Flag getDocumentsDirectory(char *buffer)
{
    buffer[0] = '\0';
    FolderPathFunction function = folderPathFunction();
    if (!function)
        return 0;
    if (shellFolder(function, FolderIdCommonDocuments, buffer) || shellFolder(function, FolderIdPersonal, buffer))
        return 1;
    buffer[0] = '\0';
    return 0;
}

Flag getSharedDocumentsDirectory(char *buffer)
{
    buffer[0] = '\0';
    FolderPathFunction function = folderPathFunction();
    if (function && shellFolder(function, FolderIdCommonDocuments, buffer))
        return 1;
    buffer[0] = '\0';
    return 0;
}

Flag getSystemProgramFilesDirectory(char *buffer, Trace *trace)
{
    buffer[0] = '\0';
    // the registry only where the shell has no folder service: where it has
    // one, its answer stands (it reads the same value and checks the folder)
    FolderPathFunction function = folderPathFunction();
    if (!function)
        return getProgramFilesDirectory(buffer, trace);
    if (shellFolder(function, FolderIdProgramFiles, buffer))
        return 1;
    buffer[0] = '\0';
    return 0;
}

Flag getUserProgramsDirectory(char *buffer)
{
    buffer[0] = '\0';
    FolderPathFunction function = folderPathFunction();
    if (!function || !shellFolder(function, FolderIdLocalAppData, buffer))
        return 0;
    if (strlen(buffer) + strlen(UserProgramsDir) >= WinFolderCapacity) {
        buffer[0] = '\0';
        return 0;
    }
    textAppend(buffer, WinFolderCapacity, UserProgramsDir);
    // the user's own folder, which a fresh profile may not have yet
    CreateDirectoryA(buffer, NULL);
    DWORD attributes = GetFileAttributesA(buffer);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

Flag getProgramsDirectory(char *buffer, Trace *trace)
{
    if (!isVistaOrWindows7(trace))
        return getProgramFilesDirectory(buffer, trace);
    // Not the shared Documents folder, where every interactive user writes:
    // an elevated run installs where only administrators change anything,
    // a standard user's run where only that user does.
    if (runIsElevated())
        return getSystemProgramFilesDirectory(buffer, trace);
    return getUserProgramsDirectory(buffer);
}
