// The argument vector of the test run: the launcher's file name, "-cp", ".",
// the test class and the folder where the test class writes its results.
// Free of <windows.h>.
#ifndef TAVRIX_JVM_FIND_TESTJVMCOMMAND_H
#define TAVRIX_JVM_FIND_TESTJVMCOMMAND_H

#include "util/text.h"

// The file-name part of a path: the text after its last back slash, or the
// whole path when it has none.
const char *launcherFileName(const char *path);

// The spawn call joins the arguments with blanks and quotes nothing, so an
// argument that holds a blank or a tab would reach the child as several
// words. This returns the argument as the child's runtime library must see
// it to parse it back as one: unchanged when it holds neither, otherwise in
// double quotes, with the back slashes before a quote (the closing one
// included) doubled and inner quotes escaped. Allocated; the caller frees
// it. Null only when memory runs out.
char *quoteTestArgument(const char *argument);

#endif
