#include "util/text.h"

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

struct BackupWordPair {
    const char *language;
    const char *first;  // UTF-8
    const char *second; // UTF-8
};

static const BackupWordPair BackupWordPairs[] = {
    {"english", "Renamed", "to"},
    {"french", "Renomm\xC3\xA9", "en"},
    {"german", "Alt:", "zu"},
    {"spanish", "Reagrupado ", "a"}, // the blank is part of the word
    {"polish", "Zmieniono", "na"},
    {"italian", "Rinominato", "a"},
    {"portuguese", "Nome modificado", "Para"},
    {"japanese", "Renamed", "to"},
    {"dutch", "Hernoemd", "naar"},
};

void backupWords(const char *language, const char **first, const char **second)
{
    const BackupWordPair *pair = &BackupWordPairs[0];
    for (size_t i = 0; language && i < sizeof BackupWordPairs / sizeof BackupWordPairs[0]; i++)
        if (strcmp(language, BackupWordPairs[i].language) == 0)
            pair = &BackupWordPairs[i];
    *first = pair->first;
    *second = pair->second;
}

char *backupLine(const char *first, const char *second, const char *path)
{
    // the line names "identitydb.001" whatever file was backed up
    return textAllocFormat("%s %s %s identitydb.001", first, second, path ? path : "");
}
