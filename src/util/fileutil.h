// File and folder helpers on 8-bit, NUL-terminated path names (relative names
// resolve against the current folder). They keep no state and log nothing.
#ifndef TAVRIX_UTIL_FILEUTIL_H
#define TAVRIX_UTIL_FILEUTIL_H

#include <cstdio>

#include "util/text.h"

extern const char DIR_END[]; // "\\"

enum {
    CopyChunkCapacity = 30001,   // one chunk buffer
    CopyChunkRead = 30000,       // bytes read into a chunk at most
    CopyChunkLimit = 20,         // chunks held at most
};

// Copies the rest of an open binary source into an open binary destination
// in rounds of up to 20 chunks. True when the destination ends at the
// source's size.
Flag copyStream(FILE *source, FILE *destination);
// True when path exists and is a folder.
Flag isDir(const char *path);
// Appends a file to another (created when absent).
Flag appendFile(const char *source, const char *destination);
// Copies a file; a failed copy leaves no destination behind.
Flag copyFile(const char *source, const char *destination);
// The search path ("path", "PATH" or "Path"), or null. Not to be changed.
const char *getPathPtr();
// The current folder without a trailing back slash; "." when it does not fit.
void getCurrentDir(char *buffer, int size);
// Deletes everything inside the folder (absolute path), then the folder.
// True when all contents went; stops at the first file that cannot be
// deleted. The current folder is the same afterwards.
Flag delDirTree(const char *folder);

#endif
