// File and folder helpers on 8-bit, NUL-terminated path names (relative names
// resolve against the current folder). They keep no state and log nothing.
#ifndef TAVRIX_UTIL_FILEUTIL_H
#define TAVRIX_UTIL_FILEUTIL_H

#include <cstdio>

#include "util/text.h"

extern const char DIR_END[]; // "\\"

enum {
    CopyChunkRead = 30000, // bytes of one chunk
    CopyChunkLimit = 20,   // chunks held at most: 600,000 bytes
};

// Chunks a copy of `size` bytes uses: size / 30000 + 1, at most 20.
int copyChunkCount(long size);

// Copies the whole of an open binary source (from its start) to an open
// binary destination, in rounds of up to 20 chunks of 30000 bytes held in
// one block (one read and one write per round). True when the source was
// read to its end and the destination received exactly its size in bytes.
// Both streams stay open.
Flag copyStream(FILE *source, FILE *destination);
// True when a file or folder exists at path; false for null or empty.
Flag pathExists(const char *path);
// True when path exists and is a folder.
Flag isDir(const char *path);
// Appends a file to another (created when absent). False without touching
// anything when the source is missing, a folder or the destination itself.
Flag appendFile(const char *source, const char *destination);
// Copies a file; a failed copy leaves no destination behind. False without
// touching anything when the source is missing, a folder or the destination
// itself.
Flag copyFile(const char *source, const char *destination);
// The search path ("path", "PATH" or "Path"), or null. Not to be changed.
const char *getPathPtr();
// The current folder without a trailing back slash (a drive root comes back
// as "C:"); "." when it does not fit.
void getCurrentDir(char *buffer, int size);
// Deletes everything inside the folder, then the folder. True when all
// contents went; stops at the first entry that cannot be deleted. A link to
// a folder (a junction, a mount point, a symbolic link), the folder itself
// or one inside, is removed itself and never entered. Nothing is
// deleted when the folder cannot be entered. The current folder is the same
// afterwards.
Flag delDirTree(const char *folder);

#endif
