#include "util/platform.h"

#include "install/Install.h"
#include "install/SearchPathMatch.h"
#include "launch/ChildEnvironmentClear.h"
#include "util/RegistryPath.h"
#include "util/WinVersion.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

// Where the registry keeps the Windows folder, in the order asked.
struct HomeSource {
    const char *key;
    const char *value;
    const char *traceLine; // null: found silently
};

static const char NtCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

static const HomeSource NtHomeSources[] = {
    {NtCurrentVersionKey, "SystemRoot", "got home directory from SystemRoot"},
    {NtCurrentVersionKey, "PathName", "got home directory from PathName"},
    {NtCurrentVersionKey, "WinDir", "got home directory from WinDir"},
    {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SETUP", "WinDir", "got home directory from Setup WinDir"},
};

static const HomeSource OtherHomeSources[] = {
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SETUP", "WinDir", NULL},
};

static void createEmptyFile(const char *name)
{
    FILE *file = fopen(name, "at");
    if (file)
        fclose(file);
}

Flag Install::getEnvironmentSetup()
{
    // From here on the whole run is traced; the marker tells the clean-up
    // (and the launcher choice) that the trace file is the run's own.
    if (_access(TraceFilename, 0) != 0) {
        createEmptyFile(TraceFilename);
        createEmptyFile(TempTraceFilename);
    }
    // Once, before anything is started: what the programs of this run (the
    // JVMs' test runs, the wizard, the packaged JVM's archive) must not
    // inherit leaves this process's environment.
    clearChildEnvironment(this);
    getWinEnvironmentSetup();
    getHomeDirectory();
    return 1;
}

Flag Install::getWinEnvironmentSetup()
{
    WinVersion *version = new WinVersion();
    winNT = version->winNT();
    delete version;
    return 1;
}

// Reads one registry source into output (capacity bytes), whatever the
// value's type (a text in its usable 8-bit form); the text always ends inside the buffer. A value too large
// for the buffer counts as absent. True when the text is not empty.
static bool readHomeSource(const HomeSource &source, char *output, DWORD capacity)
{
    output[0] = '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, source.key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // the Windows folder in the 8-bit form that names it
    LONG status = readRegistryPath(key, source.value, output, capacity);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        output[0] = '\0';
    return output[0] != '\0';
}

Flag Install::getHomeDirectory()
{
    homeDirectory[0] = '\0';

    const HomeSource *sources = winNT ? NtHomeSources : OtherHomeSources;
    size_t count = winNT ? sizeof NtHomeSources / sizeof NtHomeSources[0]
                         : sizeof OtherHomeSources / sizeof OtherHomeSources[0];
    for (size_t i = 0; i < count; i++) {
        if (readHomeSource(sources[i], homeDirectory, sizeof homeDirectory)) {
            if (sources[i].traceLine)
                trace(sources[i].traceLine);
            trace("home directory", homeDirectory);
            return 1;
        }
    }

    trace("unable to get windows directory from registry");
    if (!isDirInPath(winNT ? "winnt" : "windows", homeDirectory)) {
        const char *fixedFolder = winNT ? "c:\\winnt" : "c:\\windows";
        if (isDir(fixedFolder)) {
            textCopy(homeDirectory, sizeof homeDirectory, fixedFolder);
        } else {
            getCurrentDir(homeDirectory, sizeof homeDirectory);
            trace("unable to get windows directory");
            if (!homeDirectory[0])
                return 0;
        }
    }
    trace("home directory", homeDirectory);
    return 1;
}

static bool pathEntryExists(const char *entry)
{
    return _access(entry, 0) == 0;
}

Flag Install::isDirInPath(const char *name, char *output)
{
    return findDirInSearchPath(getPathPtr(), name, pathEntryExists, output, PathCapacity);
}
