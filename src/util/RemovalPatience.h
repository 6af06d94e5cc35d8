// How long a deletion waits for a process that is closing: the rule, free of
// <windows.h>. A program that has just ended (the wizard's JVM) or a virus
// scanner that has just looked at a file holds it for a moment longer; a
// deletion then meets a sharing violation, access denied on a file already
// pending deletion, or a folder whose last entry has not gone yet. Such a
// deletion is tried again in short steps for a bounded time; any other
// refusal is final at once.
#ifndef TAVRIX_UTIL_REMOVALPATIENCE_H
#define TAVRIX_UTIL_REMOVALPATIENCE_H

enum {
    RemovalPatienceMs = 2000,   // the whole wait of one clean-up
    RemovalPatienceStepMs = 50, // between two tries
};

// True for the refusals that pass by themselves: ERROR_ACCESS_DENIED (5, as
// a file pending deletion answers), ERROR_SHARING_VIOLATION (32),
// ERROR_LOCK_VIOLATION (33), ERROR_DIR_NOT_EMPTY (145),
// ERROR_DELETE_PENDING (303).
bool isPassingRemovalError(unsigned long error);

// True while elapsedMs is still within budgetMs and one more step fits.
bool patienceLeft(unsigned long elapsedMs, unsigned long budgetMs);

#endif
