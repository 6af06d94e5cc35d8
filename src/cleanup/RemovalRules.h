// What the removal of a checked folder does with each thing it meets: the
// rule, free of <windows.h>. The platform side (cleanup/FolderRemoval) opens
// the checked folder once, lists its entries from that handle, opens each
// entry by its name inside that folder (never by a full path looked up
// again), reads these facts off the handles and asks here.
#ifndef TAVRIX_CLEANUP_REMOVALRULES_H
#define TAVRIX_CLEANUP_REMOVALRULES_H

#include "util/FileIdentity.h"

enum {
    RemovalDepthLimit = 64, // folders below the checked one that the removal enters
};

// What opening the folder's name once more showed, against its check.
struct RemovalStartFacts {
    bool opened;      // the name could be opened (without following a link)
    bool missing;     // it could not, because nothing has that name now
    bool folder;      // the handle shows a folder
    bool link;        // the handle shows a reparse point (a junction, a link)
    FileKey found;    // the handle's identity
    FileKey checked;  // the identity the check saw
};

enum RemovalStart {
    RemovalStartChecked = 0, // the very folder that was checked: remove it
    RemovalStartGone,        // nothing by that name any more: nothing to do
    RemovalStartReplaced,    // another folder or file has its name now
    RemovalStartLinked,      // its name is a link now
    RemovalStartUnknown,     // it cannot be opened, or has no identity to compare
};

RemovalStart judgeRemovalStart(const RemovalStartFacts *facts);

// The verdict as a short text for a log ("the folder was replaced after
// its check (...)").
const char *removalStartText(RemovalStart start);

// One entry of a folder being removed: what its folder's listing says, and
// what the handle opened by its name inside that folder says.
struct RemovalEntryFacts {
    bool dotEntry;       // "." or ".."
    bool kept;           // the file the removal keeps (the running program's own)
    bool listedLink;     // the listing shows a reparse point
    bool opened;         // the handle could be had
    bool openedFolder;   // the handle shows a folder
    bool openedLink;     // the handle shows a reparse point: the link itself
    bool openedElsewhere; // the handle's own path is not the entry's: the system followed a link
    unsigned depth;      // folders between the checked folder and this entry's folder (0: in it)
};

enum RemovalEntryAction {
    RemovalPassOver = 0, // "." and "..": not an entry
    RemovalKeep,         // left on purpose: its folder stays
    RemovalEnter,        // a real folder: its entries first, then itself by its handle
    RemovalDeleteLink,   // a link: the link itself goes by its handle, never what it leads to
    RemovalDeleteFile,   // a plain file: by its handle
    RemovalLeaveLink,    // a link the system opened through: deleting by that handle would delete what it leads to
    RemovalLeaveUnopened, // no handle: nothing can be done with it (its error is noted)
    RemovalTooDeep,      // below RemovalDepthLimit: left, and said
};

RemovalEntryAction decideRemovalEntry(const RemovalEntryFacts *facts);

#endif
