// Reading the identity database path out of a JVM's "java.security", free of
// platform calls: the first line that begins with "identity.database=" names
// the file where that JVM looks for its keystore.
#ifndef TAVRIX_SECURITY_IDENTITYDATABASE_H
#define TAVRIX_SECURITY_IDENTITYDATABASE_H

#include "util/text.h"

extern const char JavaIdentityDbField[]; // "identity.database="

// Lines are read in pieces of at most this many bytes, terminator included.
enum { IdentityLineCapacity = 2000 };

enum IdentityDatabaseLine {
    IdentityDatabaseAbsent,  // no line begins with "identity.database="
    IdentityDatabaseFound,   // the cleaned value is in the output
    IdentityDatabaseTooLong, // the line is longer than one read: no value is taken
};

// The value as the set-up uses it: blanks, carriage returns and line feeds
// cut from its end, forward slashes turned into back slashes, runs of back
// slashes collapsed into one. Nothing else changes ("${java.home}" stays).
void cleanIdentityDatabaseValue(char *value);

// Reads an open text stream line by line. Only real line starts count: the
// continuation of a line longer than one read is never taken for a line of
// its own, and a last line without a line ending is read like any other.
// The output (capacity bytes, at least IdentityLineCapacity) is empty unless
// the result is IdentityDatabaseFound.
IdentityDatabaseLine readIdentityDatabase(FILE *stream, char *value, size_t capacity);

// True when the cleaned value names a file inside the JVM home: the home
// (compared without regard to letter case, a last back slash not counted),
// a back slash, and a relative path with no "." or ".." element. Anything
// else, another folder, a variable such as "${user.home}", a drive-relative
// name, is outside: the set-up never writes a keystore there on the word of
// a file in that JVM's folder.
Flag identityDatabaseInsideHome(const char *value, const char *javaHome);

#endif
