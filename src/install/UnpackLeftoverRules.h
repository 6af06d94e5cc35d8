// Which entries of the temporary folder a setup program's run may take as
// leftovers of earlier, killed runs: the names and the marker, free of
// <windows.h>. The platform side (UnpackLeftovers.h) also makes sure that no
// process holds them before it removes anything.
#ifndef TAVRIX_INSTALL_UNPACKLEFTOVERRULES_H
#define TAVRIX_INSTALL_UNPACKLEFTOVERRULES_H

#include "util/text.h"

// The marker file the setup program writes into its unpack folder at once,
// while it holds the folder, and the first line it holds.
extern const char UnpackMarkerFilename[]; // "tavrix-unpack.txt"
extern const char UnpackMarkerText[];     // "Tavrix unpack folder 1"

// "tavrix-<digits>-<digits>" with an optional "-<digits>": the names the
// setup program gives its unpack folders (case as written, which the
// platform keeps). The clean-up program's "tavrix-cleanup-<n>" is not one.
bool isUnpackFolderName(const char *name);

// "ns<1 to 8 letters or digits>.tmp" in any letter case: the names the setup
// stub gives its own temporary folder (its plug-ins), such as "nsb5a13.tmp".
bool isStubTempFolderName(const char *name);

// "<a stub folder's name>.d" ("nst1a2b.tmp.d"): the folder a setup program
// makes in the temporary folder for the stub's own folder, so that no two
// setup programs started together meet there.
bool isStubOuterFolderName(const char *name);

// A file that the setup stub puts into its temporary folder: its plug-ins
// ("System.dll", any letter case).
bool isStubPluginFile(const char *name);

// The marker file's text names this toolkit's unpack folder.
bool isUnpackMarkerText(const char *text);

#endif
