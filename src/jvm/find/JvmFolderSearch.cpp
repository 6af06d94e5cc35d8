// The JVMs that no registry entry names ("jvmSearchFolders"), searched after
// the registry in each pass: the vendors' folders below each Program Files
// folder and, in a standard user's run only, below the user's own
// "%LOCALAPPDATA%\Programs"; then, in a standard user's run only, the home
// JAVA_HOME names. An elevated run lists a vendor folder only when nobody
// else can change it (JvmFolderTrust.h); every home then goes through the
// test of a registered one (JvmOk: the pass's machine, the folder trust of
// an elevated run, the test run, the version rule).
#include "util/platform.h"

#include "jvm/find/JvmFolderRules.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"
#include "jvm/find/RegistryView.h"
#include "jvm/install/JvmFolderTrust.h"
#include "util/RegistryPath.h"
#include "util/RunRights.h"

static const char CurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
// The 64-bit folder (a 32-bit program's own view names it so), the view's
// own, the 32-bit one; the same folder is listed once.
static const char *const ProgramFilesValues[] = {"ProgramW6432Dir", "ProgramFilesDir", "ProgramFilesDir (x86)"};
enum { ProgramFilesCount = sizeof ProgramFilesValues / sizeof ProgramFilesValues[0], FolderCapacity = 5001 };

// The Program Files folders as HKEY_LOCAL_MACHINE names them (nothing a
// standard user can change), each once, into folders; their count.
static unsigned programFilesFolders(char folders[ProgramFilesCount][FolderCapacity])
{
    unsigned count = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CurrentVersionKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    for (unsigned i = 0; i < ProgramFilesCount; i++) {
        if (readRegistryPath(key, ProgramFilesValues[i], folders[count], FolderCapacity) != ERROR_SUCCESS ||
            !folders[count][0])
            continue;
        bool listed = false;
        for (unsigned j = 0; j < count; j++)
            listed = listed || textCompareNoCase(folders[j], folders[count]) == 0;
        if (!listed)
            count++;
    }
    RegCloseKey(key);
    return count;
}

// The names of the JVM folders of one vendor folder, highest version first.
struct FolderNames {
    char **names;
    size_t count;
    size_t capacity;
};

static void listJvmFolders(const char *vendorFolder, const JvmVendorFolder *vendor, FolderNames *list)
{
    list->names = NULL;
    list->count = list->capacity = 0;
    char *pattern = textAllocFormat("%s\\*", vendorFolder);
    WIN32_FIND_DATAA entry;
    HANDLE find = pattern ? FindFirstFileA(pattern, &entry) : INVALID_HANDLE_VALUE;
    free(pattern);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !jvmFolderNameFits(vendor, entry.cFileName))
            continue;
        if (list->count == list->capacity) {
            size_t capacity = list->capacity ? 2 * list->capacity : 8;
            char **grown = (char **)realloc(list->names, capacity * sizeof(char *));
            if (!grown)
                break;
            list->names = grown;
            list->capacity = capacity;
        }
        list->names[list->count] = textDuplicate(entry.cFileName);
        if (list->names[list->count])
            list->count++;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    sortJvmFolderNames(list->names, list->count);
}

static void releaseNames(FolderNames *list)
{
    for (size_t i = 0; i < list->count; i++)
        free(list->names[i]);
    free(list->names);
}

Flag JvmWin::tryFolderHome(const JvmRequest *request, const char *home, char *executablePath)
{
    trace("searching folder", home);
    JvmOk jvmOk;
    jvmOk.setHwnd(hwnd);
    Flag found = jvmOk.jvmCorrectVersion(request, home, executablePath);
    trace("found jvm", found);
    return found;
}

// The JVM folders of every vendor below one programs folder.
static Flag searchVendors(JvmWin *search, const JvmRequest *request, const char *programs, char *executablePath)
{
    Flag found = 0;
    for (int v = 0; !found && v < JvmVendorFolderCount; v++) {
        const JvmVendorFolder *vendor = &JvmVendorFolders[v];
        char *folder = textAllocFormat("%s\\%s", programs, vendor->name);
        DWORD attributes = folder ? GetFileAttributesA(folder) : INVALID_FILE_ATTRIBUTES;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (!runIsElevated() || jvmFolderMayBeUsed(search, folder))) {
            search->trace("searching vendor folder", folder);
            FolderNames list;
            listJvmFolders(folder, vendor, &list);
            for (size_t i = 0; !found && i < list.count; i++) {
                char *home = textAllocFormat("%s\\%s", folder, list.names[i]);
                found = home && strlen(home) < FolderCapacity &&
                        search->tryFolderHome(request, home, executablePath);
                free(home);
            }
            releaseNames(&list);
        }
        free(folder);
    }
    return found;
}

// A variable of this process's environment into value (capacity bytes);
// false when it is unset, empty or too long.
static bool environmentValue(const char *name, char *value, DWORD capacity)
{
    DWORD length = GetEnvironmentVariableA(name, value, capacity);
    if (length == 0 || length >= capacity) {
        value[0] = '\0';
        return false;
    }
    return true;
}

Flag JvmWin::searchJvmFolders(const JvmRequest *request, char *executablePath)
{
    Flag found = 0;
    bool standardUser = !runIsElevated();
    char *value = (char *)malloc(FolderCapacity);
    char *home = (char *)malloc(FolderCapacity);
    if (!value || !home) {
        free(value);
        free(home);
        return 0;
    }
    if (request->search.folders & JvmFoldersVendors) {
        char (*programs)[FolderCapacity] = (char (*)[FolderCapacity])malloc(ProgramFilesCount * FolderCapacity);
        unsigned count = programs ? programFilesFolders(programs) : 0;
        for (unsigned i = 0; !found && i < count; i++)
            found = searchVendors(this, request, programs[i], executablePath);
        free(programs);
        // the user's own programs folder: only a standard user's run, which
        // runs with no more rights than the user who can change it
        if (!found && standardUser && environmentValue("LOCALAPPDATA", value, FolderCapacity)) {
            textFormat(home, FolderCapacity, "%s\\Programs", value);
            found = searchVendors(this, request, home, executablePath);
        }
    }
    if (!found && (request->search.folders & JvmFoldersJavaHome)) {
        if (!standardUser)
            trace("JAVA_HOME not searched: an elevated run takes no JVM the user's environment names");
        else if (environmentValue("JAVA_HOME", value, FolderCapacity) && javaHomeFolder(value, home, FolderCapacity))
            found = tryFolderHome(request, home, executablePath);
        else
            trace("JAVA_HOME not set");
    }
    free(value);
    free(home);
    return found;
}
