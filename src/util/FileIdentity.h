// Whether two 8-bit names reach the same file or folder on disk, whatever
// the spelling (letter case, a short or a long form, "..", a trailing back
// slash): by volume serial number and file index, not by text.
#ifndef TAVRIX_UTIL_FILEIDENTITY_H
#define TAVRIX_UTIL_FILEIDENTITY_H

// False when either cannot be opened, or the file system gives no identity.
bool isSameOnDisk(const char *a, const char *b);

// The identity of one file or folder: its volume's serial number and its
// index there. All zero: none known.
struct FileKey {
    unsigned long volume;
    unsigned long indexHigh;
    unsigned long indexLow;
};

// The identity of what the name itself is (a link is not followed at the
// end); false when it cannot be opened or the file system gives none.
bool fileKeyOf(const char *path, FileKey *key);

#endif
