#include "util/RemovalPatience.h"

bool isPassingRemovalError(unsigned long error)
{
    switch (error) {
    case 5:   // ERROR_ACCESS_DENIED
    case 32:  // ERROR_SHARING_VIOLATION
    case 33:  // ERROR_LOCK_VIOLATION
    case 145: // ERROR_DIR_NOT_EMPTY
    case 303: // ERROR_DELETE_PENDING
        return true;
    default:
        return false;
    }
}

bool patienceLeft(unsigned long elapsedMs, unsigned long budgetMs)
{
    return elapsedMs < budgetMs;
}
