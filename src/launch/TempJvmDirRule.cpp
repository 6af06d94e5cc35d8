#include "util/text.h"

#include "launch/TempJvmDirRule.h"
#include "util/PathText.h"

TempJvmDirVerdict judgeTempJvmDir(const char *folder, const char *windowsFolder, const char *unpackFolder)
{
    if (!folder || !*folder)
        return TempJvmDirEmpty;
    if (isRootPath(folder))
        return TempJvmDirRoot;
    if (windowsFolder && *windowsFolder && isSamePathText(folder, windowsFolder))
        return TempJvmDirWindowsFolder;
    if (unpackFolder && *unpackFolder && isPathOrAncestor(folder, unpackFolder))
        return TempJvmDirUnpackFolder;
    return TempJvmDirRemovable;
}

const char *tempJvmDirVerdictText(TempJvmDirVerdict verdict)
{
    switch (verdict) {
    case TempJvmDirRemovable:
        return "removable";
    case TempJvmDirEmpty:
        return "no folder named";
    case TempJvmDirRoot:
        return "a drive or share root";
    case TempJvmDirWindowsFolder:
        return "the Windows folder";
    case TempJvmDirUnpackFolder:
        return "the unpack folder or a folder above it";
    case TempJvmDirOutside:
        return "not inside the unpack folder";
    case TempJvmDirLinked:
        return "a link on the way";
    case TempJvmDirProtected:
        return "a protected folder";
    case TempJvmDirUnresolved:
        return "no full path";
    }
    return "";
}
