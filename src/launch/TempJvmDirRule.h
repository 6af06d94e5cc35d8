// Whether the temporary JVM folder that "native.properties" names may be
// removed: the part of the verdict the text of the paths decides. Free of
// <windows.h>; launch/TempJvmFolder.cpp adds what only the platform can tell
// (identity, links, protected folders).
#ifndef TAVRIX_LAUNCH_TEMPJVMDIRRULE_H
#define TAVRIX_LAUNCH_TEMPJVMDIRRULE_H

// Why a temporary JVM folder named by "native.properties" may or may not be
// removed. The folder and the other two are full paths; an empty Windows or
// unpack folder is not compared.
enum TempJvmDirVerdict {
    TempJvmDirRemovable,
    TempJvmDirEmpty,          // nothing named
    TempJvmDirRoot,           // a drive or share root
    TempJvmDirWindowsFolder,  // the Windows folder
    TempJvmDirUnpackFolder,   // the unpack folder or a folder above it: its logs are still to be copied
    TempJvmDirOutside,        // not inside the unpack folder (by identity): not this run's JVM
    TempJvmDirLinked,         // a link (junction, mount point, symbolic link) on the way into it
    TempJvmDirProtected,      // a folder the clean-up program never deletes
    TempJvmDirUnresolved      // no full path for it
};
TempJvmDirVerdict judgeTempJvmDir(const char *folder, const char *windowsFolder, const char *unpackFolder);
// The verdict as a short text for the trace.
const char *tempJvmDirVerdictText(TempJvmDirVerdict verdict);

#endif
