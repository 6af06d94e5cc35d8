#include "util/platform.h"

#include "cleanup/ProtectedFolders.h"
#include "util/RegistryText.h"
#include "util/ansipath.h"

enum { PathCapacity = 4096 };

static const char CurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
static const char ProfileListKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

static void trimSeparators(char *path)
{
    size_t length = strlen(path);
    while (length > 0 && (path[length - 1] == '\\' || path[length - 1] == '/'))
        path[--length] = '\0';
    if (length == 2 && path[1] == ':')
        textAppend(path, PathCapacity, "\\");
}

char *canonicalPath(const char *path)
{
    if (!path || !*path)
        return NULL;
    char *full = (char *)malloc(PathCapacity);
    char *longer = (char *)malloc(PathCapacity);
    char *result = NULL;
    if (full && longer) {
        DWORD length = GetFullPathNameA(path, PathCapacity, full, NULL);
        if (length > 0 && length < PathCapacity) {
            // a long name that the code page cannot write stays short
            ansiLongPathOf(full, longer, PathCapacity);
            trimSeparators(longer);
            result = textDuplicate(longer);
        }
    }
    free(full);
    free(longer);
    return result;
}

// A folder the system names in wide text, in the 8-bit form that names it;
// null when it has none.
static char *usableForm(const wchar_t *path)
{
    char folder[PathCapacity];
    if (ansiPathOf(path, folder, sizeof folder) == AnsiPathUnusable)
        return NULL;
    return canonicalPath(folder);
}

char *temporaryFolder()
{
    wchar_t temp[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH)
        return NULL;
    return usableForm(temp);
}

char *usableModulePath()
{
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return NULL;
    return usableForm(path);
}

static void add(ProtectedFolderList *list, ProtectedKind kind, const char *path)
{
    if (!path || !*path || list->count >= ProtectedFolderLimit)
        return;
    char *canonical = canonicalPath(path);
    if (!canonical)
        return;
    list->entries[list->count].kind = kind;
    list->entries[list->count].path = canonical;
    list->count++;
}

// A folder named in wide text: a name beyond the code page by its short form.
static void addWide(ProtectedFolderList *list, ProtectedKind kind, const wchar_t *path)
{
    char *usable = usableForm(path);
    add(list, kind, usable);
    free(usable);
}

// A registry or environment text with %variables% expanded.
static void addExpanded(ProtectedFolderList *list, ProtectedKind kind, const char *text)
{
    char expanded[PathCapacity];
    DWORD length = ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
    if (length > 0 && length <= sizeof expanded)
        add(list, kind, expanded);
}

static void addEnvironment(ProtectedFolderList *list, ProtectedKind kind, const char *name)
{
    wchar_t wideName[64];
    wchar_t value[PathCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 64) <= 0)
        return;
    DWORD length = GetEnvironmentVariableW(wideName, value, PathCapacity);
    if (length > 0 && length < PathCapacity)
        addWide(list, kind, value);
}

// A text value, %variables% expanded, read wide: a profile under a name
// beyond the code page is protected by its short form.
static void addRegistryValue(ProtectedFolderList *list, ProtectedKind kind, HKEY key, const char *value)
{
    wchar_t wideName[64];
    wchar_t text[PathCapacity];
    wchar_t expanded[PathCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, value, -1, wideName, 64) <= 0)
        return;
    DWORD type = 0;
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegQueryValueExW(key, wideName, NULL, &type, (BYTE *)text, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        char narrow[PathCapacity];
        if (readRegistryText(key, value, narrow, sizeof narrow) == ERROR_SUCCESS)
            addExpanded(list, kind, narrow);
        return;
    }
    text[size / sizeof(wchar_t)] = L'\0';
    DWORD length = ExpandEnvironmentStringsW(text, expanded, PathCapacity);
    if (length > 0 && length <= PathCapacity)
        addWide(list, kind, expanded);
}

static void addProgramFiles(ProtectedFolderList *list)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CurrentVersionKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        addRegistryValue(list, ProtectedProgramFiles, key, "ProgramFilesDir");
        addRegistryValue(list, ProtectedProgramFiles, key, "ProgramFilesDir (x86)");
        addRegistryValue(list, ProtectedProgramFiles, key, "ProgramW6432Dir");
        RegCloseKey(key);
    }
    addEnvironment(list, ProtectedProgramFiles, "ProgramFiles");
    addEnvironment(list, ProtectedProgramFiles, "ProgramFiles(x86)");
    addEnvironment(list, ProtectedProgramFiles, "ProgramW6432");
}

// The profiles folder and every profile of the machine (each subkey of the
// profile list names one with "ProfileImagePath").
static void addProfiles(ProtectedFolderList *list)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProfileListKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        addRegistryValue(list, ProtectedProfiles, key, "ProfilesDirectory");
        char name[256];
        for (DWORD index = 0;; index++) {
            DWORD size = sizeof name;
            if (RegEnumKeyExA(key, index, name, &size, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
                break;
            HKEY profile;
            if (RegOpenKeyExA(key, name, 0, KEY_READ, &profile) == ERROR_SUCCESS) {
                addRegistryValue(list, ProtectedProfile, profile, "ProfileImagePath");
                RegCloseKey(profile);
            }
        }
        RegCloseKey(key);
    }
    addEnvironment(list, ProtectedProfile, "USERPROFILE");
    addEnvironment(list, ProtectedProfile, "ALLUSERSPROFILE");
    addEnvironment(list, ProtectedProfile, "PUBLIC");
}

typedef UINT(WINAPI *SystemWow64DirectoryCall)(LPSTR, UINT);

void gatherProtectedFolders(ProtectedFolderList *list)
{
    list->count = 0;
    char folder[MAX_PATH + 1];
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length > 0 && length < sizeof folder)
        add(list, ProtectedWindows, folder);
    addEnvironment(list, ProtectedWindows, "SystemRoot");
    addEnvironment(list, ProtectedWindows, "windir");
    length = GetSystemDirectoryA(folder, sizeof folder);
    if (length > 0 && length < sizeof folder)
        add(list, ProtectedSystem, folder);
    // looked up at run time: Windows 2000 lacks it
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    SystemWow64DirectoryCall wow64 =
        kernel ? (SystemWow64DirectoryCall)GetProcAddress(kernel, "GetSystemWow64DirectoryA") : NULL;
    if (wow64) {
        length = wow64(folder, sizeof folder);
        if (length > 0 && length < sizeof folder)
            add(list, ProtectedSystem, folder);
    }
    addProgramFiles(list);
    addProfiles(list);
    char *temp = temporaryFolder();
    add(list, ProtectedTemporary, temp);
    free(temp);
    addEnvironment(list, ProtectedTemporary, "TEMP");
    addEnvironment(list, ProtectedTemporary, "TMP");
}

void freeProtectedFolders(ProtectedFolderList *list)
{
    for (size_t i = 0; i < list->count; i++)
        free((void *)list->entries[i].path);
    list->count = 0;
}
