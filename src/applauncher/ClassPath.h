// The launcher's class path: the settings' ";"-separated entries, each
// relative to the launcher's folder unless it is a full path ("C:\...",
// "\\server\..."), blanks around an entry dropped and blanks inside kept,
// "/" read as "\". An entry "folder\*" (or "*") stands for every jar of
// that folder (".jar" in any case), in byte order of their names, so the
// order is the same on every start and every JVM. Also "$APPDIR" in the
// JVM options.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_APPLAUNCHER_CLASSPATH_H
#define TAVRIX_APPLAUNCHER_CLASSPATH_H

#include "util/text.h"

// Lists the file names (not folders) of folder, one call of found per name;
// false when the folder cannot be read.
typedef Flag (*FolderNameCall)(void *sink, const char *name);
typedef Flag (*FolderLister)(void *context, const char *folder, FolderNameCall found, void *sink);

// A growing text (malloc); failed after memory ran out.
struct GrowingText {
    char *data;
    size_t length;
    size_t capacity;
    Flag failed;
};
void growingTextInit(GrowingText *text);
void growingTextFree(GrowingText *text);
Flag growingTextAppend(GrowingText *text, const char *part, size_t length);
Flag growingTextAppend(GrowingText *text, const char *part);

// The class path of the entries, with the main jar first when mainJar is
// not empty, into out (emptied first). A folder that cannot be listed, or
// holds no jar, adds nothing. False when memory runs out.
Flag expandClassPath(const char *appDir, const char *mainJar, const char *entries, FolderLister lister,
                     void *context, GrowingText *out);

// The full path of one entry (relative to appDir unless full), into out.
Flag appendAppPath(const char *appDir, const char *entry, size_t length, GrowingText *out);

// text with every "$APPDIR" replaced by appDir, into out (emptied first).
Flag substituteAppDir(const char *text, const char *appDir, GrowingText *out);

#endif
