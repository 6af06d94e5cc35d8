// Whether two 8-bit names reach the same file or folder on disk, whatever
// the spelling (letter case, a short or a long form, "..", a trailing back
// slash): by volume serial number and file index, not by text.
#ifndef TAVRIX_UTIL_FILEIDENTITY_H
#define TAVRIX_UTIL_FILEIDENTITY_H

// False when either cannot be opened, or the file system gives no identity.
bool isSameOnDisk(const char *a, const char *b);

#endif
