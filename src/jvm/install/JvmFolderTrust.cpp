#include "util/platform.h"

#include "jvm/install/JvmFolderTrust.h"
#include "jvm/install/WinFolders.h"
#include "util/FileIdentity.h"
#include "util/FolderTrust.h"
#include "util/ProtectedFolder.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

enum { ParentCapacity = 5001 }; // the JVM installation's path capacity

static void tracePassedOver(Trace *trace, const char *folder, const char *reason)
{
    char *text = textAllocFormat("JVM folder passed over, %s:", reason);
    trace->trace(text ? text : "JVM folder passed over:", folder);
    free(text);
}

Flag jvmFolderMayBeUsed(Trace *trace, const char *folder)
{
    if (isFolderRoot(folder))
        return 1;
    FolderTrustVerdict verdict = folderTrustOfPath(folder);
    if (verdict == FolderTrusted)
        return 1;
    tracePassedOver(trace, folder, folderTrustText(verdict));
    return 0;
}

Flag claimJvmFolderLevel(Trace *trace, const char *path)
{
    if (isFolderRoot(path))
        return 1;
    if (pathExists(path))
        return jvmFolderMayBeUsed(trace, path);
    char parent[ParentCapacity];
    if (!parentFolderOf(path, parent, sizeof parent)) {
        tracePassedOver(trace, path, "its name is too long");
        return 0;
    }
    // a parent that is no folder cannot take the level anyway
    if (parent[0] && isDir(parent) && !jvmFolderMayBeUsed(trace, parent))
        return 0;
    HANDLE pin = INVALID_HANDLE_VALUE;
    ProtectedFolderResult made = createProtectedFolderWith(path, ProtectedSharedFolderSddl, 0, &pin);
    if (made == ProtectedFolderCreated) {
        CloseHandle(pin);
        return 1;
    }
    if (made == ProtectedFolderTaken)
        tracePassedOver(trace, path, "another took its name while it was made");
    return 0;
}

static void traceJvmPassedOver(Trace *trace, const char *path, const char *reason)
{
    char *text = textAllocFormat("JVM passed over, %s:", reason);
    trace->trace(text ? text : "JVM passed over:", path);
    free(text);
}

// The full form of path (no "." or ".." left, a drive named) into out;
// false when it has none or it does not fit.
static Flag fullPathOf(const char *path, char *out, size_t capacity)
{
    DWORD length = GetFullPathNameA(path, (DWORD)capacity, out, NULL);
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

// Every folder above the launcher, up to its root: none a link, none the
// shared Documents folder (compared by identity, whatever the spelling).
static Flag launcherWayIsSafe(Trace *trace, const char *launcher)
{
    char documents[WinFolderCapacity];
    Flag haveDocuments = getSharedDocumentsDirectory(documents);
    char level[ParentCapacity];
    if (!parentFolderOf(launcher, level, sizeof level))
        return 0;
    while (level[0] && !isFolderRoot(level)) {
        DWORD attributes = GetFileAttributesA(level);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            traceJvmPassedOver(trace, level, "a folder on its way is a junction, mount point or link");
            return 0;
        }
        if (haveDocuments && isSameOnDisk(level, documents)) {
            traceJvmPassedOver(trace, launcher, "it lies in the shared Documents folder");
            return 0;
        }
        char above[ParentCapacity];
        if (!parentFolderOf(level, above, sizeof above))
            return 0;
        textCopy(level, sizeof level, above);
    }
    return 1;
}

static Flag folderMayHoldJvm(Trace *trace, const char *folder)
{
    if (!folder[0] || isFolderRoot(folder))
        return 1;
    FolderTrustVerdict verdict = folderTrustOfPath(folder);
    if (verdict == FolderTrusted)
        return 1;
    traceJvmPassedOver(trace, folder, folderTrustText(verdict));
    return 0;
}

Flag jvmLauncherMayBeRun(Trace *trace, const char *home, const char *launcher)
{
    char fullLauncher[ParentCapacity];
    char fullHome[ParentCapacity];
    char launcherFolder[ParentCapacity];
    if (!fullPathOf(launcher, fullLauncher, sizeof fullLauncher) ||
        !parentFolderOf(fullLauncher, launcherFolder, sizeof launcherFolder)) {
        traceJvmPassedOver(trace, launcher, "its name has no full form that fits");
        return 0;
    }
    fullHome[0] = '\0';
    if (home && home[0] && !fullPathOf(home, fullHome, sizeof fullHome)) {
        traceJvmPassedOver(trace, home, "its name has no full form that fits");
        return 0;
    }
    if (!launcherWayIsSafe(trace, fullLauncher))
        return 0;
    if (!folderMayHoldJvm(trace, fullHome))
        return 0;
    if (textCompareNoCase(fullHome, launcherFolder) != 0 && !folderMayHoldJvm(trace, launcherFolder))
        return 0;
    FolderTrustVerdict verdict = fileTrustOfPath(fullLauncher);
    if (verdict != FolderTrusted) {
        traceJvmPassedOver(trace, fullLauncher, folderTrustText(verdict));
        return 0;
    }
    return 1;
}
