#include "util/platform.h"

#include "jvm/install/RuntimeUnpack.h"
#include "jvm/install/InstallPaths.h"
#include "jvm/find/RuntimeRecordCheck.h"
#include "launch/ManifestEntry.h"
#include "util/FolderTrust.h"
#include "util/FolderTrustRule.h"
#include "util/ProtectedFolder.h"
#include "util/RunRights.h"
#include "util/fileutil.h"

enum { FreshNameTries = 100 };

static const char FreshInfix[] = ".tavrix-";

RuntimeExpectation manifestRecordedRuntime(const char *manifestPath)
{
    RuntimeExpectation expected = {0, 0};
    FILE *manifest = manifestPath ? fopen(manifestPath, "rt") : NULL;
    if (!manifest)
        return expected;
    char line[ManifestLineCapacity];
    unsigned long long number = 0;
    // the main section ends at the first empty line
    while (fgets(line, sizeof line, manifest)) {
        textTrimLineEnd(line);
        if (!line[0])
            break;
        if (manifestRuntimeBytes(line, &number))
            expected.bytes = number;
        else if (manifestRuntimeFiles(line, &number))
            expected.files = number;
    }
    fclose(manifest);
    if (expected.files == 0 || expected.bytes == 0)
        expected.files = expected.bytes = 0;
    return expected;
}

// Opens the folder for deletion, as a removal would: a folder that a running
// unpack holds (without sharing its deletion) refuses with a sharing
// violation, and is left.
static Flag heldByAnother(const char *folder)
{
    HANDLE probe = CreateFileA(folder, DELETE | FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (probe == INVALID_HANDLE_VALUE)
        return 1; // a sharing violation, or not ours to open: left alone
    CloseHandle(probe);
    return 0;
}

// A fresh folder of an earlier run: its record says this toolkit made it,
// in this very folder.
static Flag madeByAnEarlierRun(const char *folder)
{
    RuntimeRecord record;
    Flag readable = 0;
    char identity[RuntimeRecordIdentityCapacity];
    return readRuntimeRecord(folder, &record, &readable) && readable &&
           folderIdentityText(folder, identity, sizeof identity) && runtimeRecordOwnsFolder(&record, identity);
}

static void removeLeftoversBeside(Trace *trace, const char *target)
{
    char pattern[RuntimeUnpackPathCapacity];
    size_t written = textFormat(pattern, sizeof pattern, "%s%s*", target, FreshInfix);
    if (written + 1 >= sizeof pattern)
        return;
    char parent[RuntimeUnpackPathCapacity];
    if (!parentFolderOf(target, parent, sizeof parent))
        return;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        char folder[RuntimeUnpackPathCapacity];
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
            !joinPath(folder, sizeof folder, parent, data.cFileName))
            continue;
        if (!madeByAnEarlierRun(folder) || heldByAnother(folder))
            continue;
        Flag removed = delDirTree(folder) && !pathExists(folder);
        trace->trace(removed ? "removed a JVM folder that an earlier run left half made:"
                             : "unable to remove a JVM folder that an earlier run left half made:",
                     folder);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// The folder made and held: protected in an elevated run, plain otherwise
// (a standard user's run must write into it).
static ProtectedFolderResult makeFreshFolder(const char *path, HANDLE *pin)
{
    *pin = INVALID_HANDLE_VALUE;
    if (runIsElevated())
        return createProtectedFolderWith(path, ProtectedSharedFolderSddl, 0, pin);
    if (!CreateDirectoryA(path, NULL))
        return GetLastError() == ERROR_ALREADY_EXISTS ? ProtectedFolderTaken : ProtectedFolderFailed;
    // listing, traversal and attributes only: sharing is weighed for data
    // access and deletion, and the archive writes its files below it freely
    *pin = CreateFileA(path, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    DWORD attributes = GetFileAttributesA(path);
    if (*pin == INVALID_HANDLE_VALUE || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (*pin != INVALID_HANDLE_VALUE)
            CloseHandle(*pin);
        *pin = INVALID_HANDLE_VALUE;
        return ProtectedFolderTaken; // not the folder just made: left alone
    }
    return ProtectedFolderCreated;
}

static void unpin(RuntimeUnpack *unpack)
{
    if (unpack->pin != INVALID_HANDLE_VALUE && unpack->pin != NULL)
        CloseHandle(unpack->pin);
    unpack->pin = INVALID_HANDLE_VALUE;
}

Flag runtimeMayUnpackBeside(const char *target)
{
    if (!target || !target[0] || isFolderRoot(target))
        return 0;
    if (!pathExists(target))
        return 1;
    char pattern[RuntimeUnpackPathCapacity];
    if (!isDir(target) || !joinPath(pattern, sizeof pattern, target, "*"))
        return 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    Flag empty = 1;
    do {
        if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
            empty = 0;
    } while (empty && FindNextFileA(find, &data));
    FindClose(find);
    return empty;
}

Flag beginRuntimeUnpack(Trace *trace, const char *target, RuntimeUnpack *unpack)
{
    unpack->fresh[0] = '\0';
    unpack->pin = INVALID_HANDLE_VALUE;
    removeLeftoversBeside(trace, target);
    unsigned long pid = GetCurrentProcessId();
    for (int n = 0; n < FreshNameTries; n++) {
        char fresh[RuntimeUnpackPathCapacity];
        size_t written = textFormat(fresh, sizeof fresh, "%s%s%lu-%d", target, FreshInfix, pid, n);
        if (written + 1 >= sizeof fresh)
            break;
        ProtectedFolderResult made = makeFreshFolder(fresh, &unpack->pin);
        if (made == ProtectedFolderTaken)
            continue;
        if (made == ProtectedFolderFailed)
            break;
        textCopy(unpack->fresh, sizeof unpack->fresh, fresh);
        // the marker: this toolkit's folder, being unpacked
        RuntimeRecord marker;
        memset(&marker, 0, sizeof marker);
        marker.unpacking = true;
        marker.madeHere = true;
        if (folderIdentityText(fresh, marker.identity, sizeof marker.identity) &&
            writeRuntimeRecord(fresh, &marker, 0)) {
            // the empty folder the folder choice made goes until the whole
            // runtime takes its name: a run killed meanwhile leaves no empty
            // folder there that the next run's choice would pass over
            if (isDir(target))
                RemoveDirectoryA(target);
            trace->trace("unpacking the JVM beside its folder into", fresh);
            return 1;
        }
        abandonRuntimeUnpack(trace, unpack);
        break;
    }
    trace->trace("unable to make a new folder beside", target);
    return 0;
}

static Flag runtimeIsWhole(Trace *trace, const char *home, const RuntimeExpectation *expected)
{
    unsigned long long files = 0, bytes = 0;
    if (!runtimeFolderCounts(home, &files, &bytes)) {
        trace->trace("unable to read the unpacked JVM in", home);
        return 0;
    }
    if (files == expected->files && bytes == expected->bytes)
        return 1;
    char *counts = textAllocFormat("the unpacked JVM is not whole: %lu of %lu files in", (unsigned long)files,
                                   (unsigned long)expected->files);
    trace->trace(counts ? counts : "the unpacked JVM is not whole:", home);
    free(counts);
    return 0;
}

// The home's record, written once the runtime is whole; the marker at the
// top goes when the home is a folder below it.
static Flag recordRuntime(const char *fresh, const char *home, const RuntimeExpectation *expected)
{
    Flag homeIsTop = strcmp(fresh, home) == 0;
    RuntimeRecord record;
    memset(&record, 0, sizeof record);
    record.madeHere = true;
    record.files = expected->files;
    record.bytes = expected->bytes;
    if (!folderIdentityText(home, record.identity, sizeof record.identity) ||
        !writeRuntimeRecord(home, &record, homeIsTop))
        return 0;
    if (!homeIsTop) {
        char marker[RuntimeUnpackPathCapacity];
        if (!joinPath(marker, sizeof marker, fresh, RuntimeRecordFilename) || !DeleteFileA(marker))
            return 0;
    }
    return 1;
}

Flag finishRuntimeUnpack(Trace *trace, RuntimeUnpack *unpack, const char *target, const char *jvmHomeDir,
                         const RuntimeExpectation *expected)
{
    char home[RuntimeUnpackPathCapacity];
    textCopy(home, sizeof home, unpack->fresh);
    Flag ok = !jvmHomeDir || !jvmHomeDir[0] || applyJvmHomeDir(home, sizeof home, jvmHomeDir);
    ok = ok && runtimeIsWhole(trace, home, expected) && recordRuntime(unpack->fresh, home, expected);
    if (!ok) {
        abandonRuntimeUnpack(trace, unpack);
        return 0;
    }
    unpin(unpack);
    // the final folder: absent, or the empty one the folder choice made
    if (isDir(target) && !RemoveDirectoryA(target)) {
        trace->trace("the JVM folder is not empty:", target);
        abandonRuntimeUnpack(trace, unpack);
        return 0;
    }
    if (!MoveFileExA(unpack->fresh, target, 0)) {
        trace->trace("unable to rename the unpacked JVM into", target);
        abandonRuntimeUnpack(trace, unpack);
        return 0;
    }
    trace->trace("renamed the whole JVM into", target);
    unpack->fresh[0] = '\0';
    return 1;
}

void abandonRuntimeUnpack(Trace *trace, RuntimeUnpack *unpack)
{
    unpin(unpack);
    if (!unpack->fresh[0])
        return;
    delDirTree(unpack->fresh);
    trace->trace(pathExists(unpack->fresh) ? "unable to remove the new JVM folder" : "removed the new JVM folder",
                 unpack->fresh);
    unpack->fresh[0] = '\0';
}

Flag jvmFolderRecordAllows(Trace *trace, const char *folder, const char *jvmHomeDir)
{
    if (!runtimeRecordAllowsUse(trace, folder))
        return 0;
    char home[RuntimeUnpackPathCapacity];
    textCopy(home, sizeof home, folder);
    if (!jvmHomeDir || !jvmHomeDir[0] || !applyJvmHomeDir(home, sizeof home, jvmHomeDir) || strcmp(home, folder) == 0)
        return 1;
    return runtimeRecordAllowsUse(trace, home);
}
