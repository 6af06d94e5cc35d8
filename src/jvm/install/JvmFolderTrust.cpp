#include "util/platform.h"

#include "jvm/install/JvmFolderTrust.h"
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
