// Deletions that outlast a closing process: the one retry helper of the
// installer and the clean-up program (the rule is util/RemovalPatience).
#ifndef TAVRIX_UTIL_PATIENTREMOVAL_H
#define TAVRIX_UTIL_PATIENTREMOVAL_H

#include "util/RemovalPatience.h"
#include "util/text.h"

// One budget shared by the deletions of one clean-up: once it is spent,
// further refusals are final at once.
struct Patience {
    unsigned long startTick;
    unsigned long budgetMs;
};
void startPatience(Patience *patience, unsigned long budgetMs);

// One try of a deletion: true when it is done; otherwise *error is the
// system's error code of the refusal.
typedef Flag (*RemovalAttempt)(void *context, unsigned long *error);

// Tries attempt until it succeeds, is refused for a reason that does not
// pass by itself, or the patience is spent, RemovalPatienceStepMs apart.
// *error (may be null): the last refusal, 0 on success.
Flag retryRemoval(RemovalAttempt attempt, void *context, Patience *patience, unsigned long *error);

// Deletes a file, patiently. A missing file, a folder or a read-only file
// is not waited for.
Flag deleteFilePatiently(const char *path, Patience *patience, unsigned long *error);

#endif
