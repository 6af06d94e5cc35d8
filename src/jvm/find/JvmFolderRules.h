// Where "jvmSearchFolders=vendors" looks for JVMs that no registry entry
// names: the folders the common vendors' installers and zips use, each of
// which holds one folder per JVM ("jdk-17.0.9+9", "jdk-21.0.1.12-hotspot",
// "zulu-17", "jdk1.8.0_392", ...). The same vendor folders under each
// Program Files folder and, in a standard user's run only, under the user's
// own "%LOCALAPPDATA%\Programs".
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_JVM_FIND_JVMFOLDERRULES_H
#define TAVRIX_JVM_FIND_JVMFOLDERRULES_H

#include "util/text.h"

struct JvmVendorFolder {
    const char *name;   // below a programs folder: "Eclipse Adoptium"
    const char *prefix; // only the JVM folders whose names begin so (no case); null: every folder
};
enum { JvmVendorFolderCount = 5 };
extern const JvmVendorFolder JvmVendorFolders[JvmVendorFolderCount];

// True when the folder name (one level below a vendor folder) may be a JVM
// of the vendor: not "." or "..", and beginning with the vendor's prefix.
bool jvmFolderNameFits(const JvmVendorFolder *vendor, const char *name);

// Sorts JVM folder names (char *, count of them) highest version first: by
// the numbers the names hold (NumericVersionRule.h: "jdk-17.0.9+9" reads
// 17.0.9.9, "jdk1.8.0_392" 8.0.392), whatever the package's version rule;
// the version names of a folder are no registry names, and "jdk-8" must
// not come before "jdk-17".
void sortJvmFolderNames(char **names, size_t count);

// The folder a JAVA_HOME value names, into home (capacity bytes): blanks
// and one pair of quotes around it and trailing back slashes dropped
// ("C:\" stays whole). False, with home empty, when nothing is left or it
// does not fit.
bool javaHomeFolder(const char *value, char *home, size_t capacity);

#endif
