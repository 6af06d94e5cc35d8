#include "util/text.h"

#include "language/LanguageRows.h"
#include "security/BackupText.h"

bool backupFileName(const char *path, int number, char *backupName, size_t capacity)
{
    if (capacity == 0)
        return false;
    backupName[0] = '\0';
    if (!path || number < FirstBackupNumber || number > LastBackupNumber)
        return false;
    size_t keep = strlen(path);
    const char *lastBackslash = strrchr(path, '\\');
    if (lastBackslash) {
        const char *dot = strrchr(lastBackslash + 1, '.');
        if (dot)
            keep = (size_t)(dot - path);
    }
    // ".NNN" adds four characters
    if (keep + 4 >= capacity)
        return false;
    memcpy(backupName, path, keep);
    textFormat(backupName + keep, capacity - keep, ".%03d", number);
    return true;
}

void backupWords(const char *language, const char **first, const char **second)
{
    const LanguageRow &row = languageRow(language);
    *first = row.backupRenamed;
    *second = row.backupTo;
}

char *backupLine(const char *first, const char *second, const char *path)
{
    // the line names "identitydb.001" whatever file was backed up
    return textAllocFormat("%s %s %s identitydb.001", first, second, path ? path : "");
}
