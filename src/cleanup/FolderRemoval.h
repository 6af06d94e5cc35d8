// Deleting the unpack folder with everything in it, and saying what stayed.
#ifndef TAVRIX_CLEANUP_FOLDERREMOVAL_H
#define TAVRIX_CLEANUP_FOLDERREMOVAL_H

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
};

void clearLeftovers(RemovalLeftovers *left);

// Deletes everything inside folder, then folder, except the file keep (a
// full path; may be null). Read-only files lose that attribute first; a
// link to another folder (a junction, a mounted folder) is removed itself,
// never what it leads to. Goes on past failures. True when folder is gone.
Flag removeFolderTree(const char *folder, const char *keep, RemovalLeftovers *left);

// removeFolderTree again, in short steps for up to retryMs, while what stays
// was refused for a reason that passes by itself (a file another process is
// closing: util/PatientRemoval); left tells what stayed after the last
// round. A link is removed itself in every round, never entered.
Flag removeFolderPatiently(const char *folder, const char *keep, unsigned long retryMs, RemovalLeftovers *left);

// The log line for leftovers: 'N entries could not be deleted: a (error 32); ...'
// (malloc'd).
char *leftoverText(const RemovalLeftovers *left);

#endif
