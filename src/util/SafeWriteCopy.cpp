// Appending a whole file safely: kept apart from SafeWrite.cpp so that a
// program that only appends lines (cleanup.exe, which counts its bytes)
// does not link the file utilities' copy loop.
#include "util/platform.h"

#include "util/FileIdentity.h"
#include "util/RunRights.h"
#include "util/SafeWrite.h"
#include "util/fileutil.h"

Flag appendFileSafely(const char *source, const char *folder, const char *name, SafeTarget *target)
{
    target->refused = LinkSafe;
    target->ownFile = 0;
    setTargetPath(target, folder ? folder : "", name ? name : "");
    if (!runIsElevated())
        return appendFile(source, target->path);
    if (!pathExists(source) || isDir(source) || isSameOnDisk(source, target->path))
        return 0;
    FILE *in = fopen(source, "rb");
    if (!in)
        return 0;
    FILE *out = openAppendSafely(folder, name, 0, target);
    Flag result = 0;
    if (out) {
        setvbuf(out, NULL, _IONBF, 0);
        result = copyStream(in, out);
        if (fclose(out) != 0)
            result = 0;
    }
    fclose(in);
    return result;
}
