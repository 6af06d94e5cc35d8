#include "util/platform.h"

#include "util/PatientRemoval.h"

void startPatience(Patience *patience, unsigned long budgetMs)
{
    patience->startTick = GetTickCount();
    patience->budgetMs = budgetMs;
}

Flag retryRemoval(RemovalAttempt attempt, void *context, Patience *patience, unsigned long *error)
{
    for (;;) {
        unsigned long refusal = 0;
        if (attempt(context, &refusal)) {
            if (error)
                *error = 0;
            return 1;
        }
        if (error)
            *error = refusal;
        if (!isPassingRemovalError(refusal) ||
            !patienceLeft(GetTickCount() - patience->startTick, patience->budgetMs))
            return 0;
        Sleep(RemovalPatienceStepMs);
    }
}

static Flag deleteFileOnce(void *path, unsigned long *error)
{
    if (DeleteFileA((const char *)path))
        return 1;
    *error = GetLastError();
    return 0;
}

Flag deleteFilePatiently(const char *path, Patience *patience, unsigned long *error)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        // nothing to wait for: a missing file, a folder, a file kept on purpose
        Flag deleted = DeleteFileA(path) != 0;
        if (error)
            *error = deleted ? 0 : GetLastError();
        return deleted;
    }
    return retryRemoval(deleteFileOnce, (void *)path, patience, error);
}
