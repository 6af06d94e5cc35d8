// The bytes of the files in a folder and every folder below it: what the
// first window and the status window's bar measure while files are written.
#ifndef TAVRIX_UTIL_FOLDERBYTES_H
#define TAVRIX_UTIL_FOLDERBYTES_H

#include <wchar.h>

// Sums the sizes of the files below the folder (a full path, at most 32,767
// characters with the names below it). Links and mount points are not
// entered: nothing that writes a package makes them, and a link may lead
// anywhere, back into the folder too. 0 for a folder that cannot be read.
unsigned long long bytesInFolderTree(const wchar_t *folder);

// The files below the folder and their bytes, walked as bytesInFolderTree
// walks. False (with 0 and 0) when the folder is not there.
struct FolderTally {
    unsigned long long files;
    unsigned long long bytes;
};
bool tallyFolderTree(const wchar_t *folder, FolderTally *tally);

#endif
