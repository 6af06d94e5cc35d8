// Deleting the unpack folder with everything in it, and saying what stayed.
#ifndef TAVRIX_CLEANUP_FOLDERREMOVAL_H
#define TAVRIX_CLEANUP_FOLDERREMOVAL_H

#include "cleanup/RemovalRules.h"
#include "util/text.h"

enum {
    LeftoverListLimit = 20,  // entries named in the log line; the rest counted
    RemovalRetryMs = 5000,   // a file that another process still holds (the clean-up program's budget)
};

// What a removal could not delete: files, and folders that stayed although
// everything in them went. The folder itself is not counted.
struct RemovalLeftovers {
    unsigned long count;
    char *names[LeftoverListLimit]; // "path (error N)", malloc'd
    unsigned long lastError;        // the error of the last entry that stayed
    RemovalStart start;             // not RemovalStartChecked: nothing was deleted, and why
};

void clearLeftovers(RemovalLeftovers *left);

// Deletes everything inside folder, then folder, except the file keep (a
// full path; may be null), through handles reached from the folder that
// was checked: folder (its full path) is opened once, not following a
// link, and only when that handle has the identity checked (volume and
// file index, cleanup/RemovalRules) is anything deleted; otherwise
// left->start says why nothing was. Its entries are listed from that
// handle and each is opened by its name inside it, never by a full path
// looked up again (cleanup/RemovalCalls). Read-only files lose that
// attribute first; a link (a junction, a mounted folder, a symbolic link)
// is removed itself, never entered, never what it leads to. Goes on past
// failures. True when folder is gone (or was already).
Flag removeFolderTree(const char *folder, const FileKey *checked, const char *keep, RemovalLeftovers *left);

// removeFolderTree again, in short steps for up to retryMs, while what stays
// was refused for a reason that passes by itself (a file another process is
// closing: util/PatientRemoval); left tells what stayed after the last
// round. Every round confirms the folder's identity first; a link is
// removed itself in every round, never entered.
Flag removeFolderPatiently(const char *folder, const FileKey *checked, const char *keep, unsigned long retryMs,
                           RemovalLeftovers *left);

// The log line for leftovers: 'N entries could not be deleted: a (error 32); ...'
// or, for a folder that was not the one checked, 'nothing deleted: the
// folder was replaced after its check: ...' (malloc'd).
char *leftoverText(const RemovalLeftovers *left);

#endif
