// The texts of a security file's backup, free of platform calls: the backup
// name and the localised words of the line recorded in "changes.txt".
#ifndef TAVRIX_SECURITY_BACKUPTEXT_H
#define TAVRIX_SECURITY_BACKUPTEXT_H

#include "util/text.h"

// Backups are numbered ".001" to ".999"; an earlier backup is never replaced.
enum { FirstBackupNumber = 1, LastBackupNumber = 999 };

// The backup name with the given number: when the path holds a back slash
// and the name after the last one has a dot, the name's extension is cut at
// its last dot; then ".NNN" is appended. C:\j\lib\security\java.policy
// becomes C:\j\lib\security\java.001; "java.policy" (no back slash) becomes
// "java.policy.001". False, with the buffer empty, when the number is out of
// range or the name does not fit.
bool backupFileName(const char *path, int number, char *backupName, size_t capacity);

// The two words of the backup line from the row of a language name (exact
// comparison; any other name gets the english words), in UTF-8.
void backupWords(const char *language, const char **first, const char **second);

// The backup line "first second path identitydb.001" (malloc'd; null when
// memory runs out). The words are given in the encoding the line is written in.
char *backupLine(const char *first, const char *second, const char *path);

#endif
