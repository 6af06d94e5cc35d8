#include "util/platform.h"

#include "language/Language.h"
#include "security/BackupText.h"
#include "security/Security.h"
#include "util/fileutil.h"
#include "util/wide.h"
#include "package/PackageFileNames.h"

enum { LanguageBufferCapacity = 1000 };

Flag Security::backupFile(const char *path)
{
    char backupName[SecurityPathCapacity];
    return backupFile(path, backupName);
}

Flag Security::backupFile(const char *path, char *backupName)
{
    backupName[0] = '\0';
    if (!path || !*path)
        return 0;

    // ".001" when it is free, otherwise the next free number: an earlier
    // backup holds the user's original and is never replaced.
    bool found = false;
    for (int number = FirstBackupNumber; number <= LastBackupNumber; number++) {
        if (!backupFileName(path, number, backupName, SecurityPathCapacity))
            break;
        if (_access(backupName, 0) != 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        backupName[0] = '\0';
        trace("no free backup name for", path);
        return 0;
    }

    if (!copyFile(path, backupName)) {
        backupName[0] = '\0';
        trace("unable to back up", path);
        return 0;
    }
    if (remove(path) != 0) {
        // the file stays in use where it is; the copy just made goes again
        remove(backupName);
        backupName[0] = '\0';
        trace("unable to remove backed-up file", path);
        return 0;
    }

    char language[LanguageBufferCapacity];
    getLanguage(language);
    const char *first;
    const char *second;
    backupWords(language, &first, &second);
    // "changes.txt" is 8-bit text that people read, like the paths it
    // names, so the words of the catalogue (UTF-8) go in the ANSI code page.
    char *firstAnsi = ansiFromUtf8(first);
    char *secondAnsi = ansiFromUtf8(second);
    char *line = backupLine(firstAnsi ? firstAnsi : first, secondAnsi ? secondAnsi : second, path);
    if (line)
        logSystemChange(line);
    free(line);
    free(firstAnsi);
    free(secondAnsi);
    return 1;
}

Flag Security::logSystemChange(const char *line)
{
    FILE *file = fopen(SystemLogFilename, "at");
    if (!file)
        return 0;
    Flag written = textPrint(file, "%s\n", line ? line : "") >= 0;
    if (fclose(file) != 0)
        written = 0;
    return written;
}
