// The installed JVMs as the JavaSoft keys of HKEY_LOCAL_MACHINE list them:
// every subkey of a product key is one installed version, named by its
// version text, with "JavaHome" (or "Home") naming its Java home and
// "MicroVersion" completing its version. The search walks the product keys
// in a fixed order, tries each key's versions from the highest name to the
// lowest and stops at the first that JvmOk accepts.
#ifndef TAVRIX_JVM_FIND_JVMWIN_H
#define TAVRIX_JVM_FIND_JVMWIN_H

#include "util/platform.h"

#include "control/JvmSearchSettings.h"
#include "jvm/find/RegistryLayouts.h"
#include "install/PackageFileNames.h"
#include "report/Trace.h"

// The product keys, under HKEY_LOCAL_MACHINE (spelled in install/PackageFileNames.h).
static const char *const JreEntry = JavaSoftJreKey;
static const char *const JdkEntry = JavaSoftJdkKey;
static const char *const PluginEntry = JavaSoftPluginKey;

// Subkey names and the values of a version subkey are read as 8-bit text of
// up to this many characters.
enum { JvmRegistryTextLength = 5000 };
// A version buffer holds a subkey name, a dot and a micro part.
enum { JvmEntryVersionSize = 2 * JvmRegistryTextLength + 2 };

// The version subkey names of one product key.
struct JvmVersionList {
    char **names;      // each allocated to its length
    unsigned capacity; // room for this many names
};

class JvmWin : public Trace {
public:
    JvmWin() : hwnd(NULL), view(0), layout(NULL) { defaultJvmSearchSettings(&settings); }
    ~JvmWin() {}

    void setHwnd(HWND window) { hwnd = window; }
    // The JVM search settings (copied; null gives the defaults, the search
    // as it always was).
    void setSearchSettings(const JvmSearchSettings *searchSettings);

    // The whole search. A JVM type of "Java Plug-in" (any case) searches the
    // plug-in key only; every other type the JRE, JDK and plug-in keys in
    // that order. With modern keys in the settings the keys of
    // ModernRegistryLayouts follow, in their order; with both views the
    // whole search is made in the program's own registry view, then in the
    // other one. The command name and executable path are the caller's
    // buffers of at least JvmCommandNameSize and JvmExecutablePathSize
    // bytes. On failure the command name is as it was on entry.
    Flag searchWindowsForJvm(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                             const char *jvmType, char *commandName, char *executablePath);
    // One product key.
    Flag searchRegistryForJvm(const char *productKey, const char *requiredVersion, const char *minVersion,
                              const char *maxVersion, char *commandName, char *executablePath);
    // Number of subkeys of an open key.
    unsigned getJvmEntryCount(HKEY key);
    // Fills the list with the subkey names (no more than its capacity) and
    // returns their number; the caller releases them with releaseVersions.
    unsigned getAvailableVersions(HKEY key, JvmVersionList *list);
    // Tries the sorted names from the last to the first.
    Flag findMostRecentJvm(char **list, unsigned count, const char *productKey, const char *requiredVersion,
                           const char *minVersion, const char *maxVersion, char *commandName,
                           char *executablePath);
    // Reads one version subkey and tests it. The version buffer (at least
    // JvmEntryVersionSize bytes) is extended in place with the micro part;
    // the home directory (at least JvmRegistryTextLength + 1 bytes)
    // receives the entry's Java home.
    Flag lookUpRegistryEntryForJvm(const char *productKey, const char *requiredVersion, const char *minVersion,
                                   const char *maxVersion, char *version, char *commandName,
                                   char *homeDirectory, char *executablePath);

private:
    // The classic keys and, when asked for, the modern ones, in one view.
    Flag searchView(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                    const char *jvmType, char *commandName, const char *copy, char *executablePath);
    // A version subkey of a vendor's key: its home from the layout's value.
    Flag lookUpVendorEntry(const char *productKey, const char *requiredVersion, const char *minVersion,
                           const char *maxVersion, const char *name, char *commandName, char *homeDirectory,
                           char *executablePath);

    HWND hwnd;
    JvmSearchSettings settings;
    REGSAM view;                     // added to every open: 0 is the program's own view
    const JvmRegistryLayout *layout; // the modern key being searched; null for a classic one
};

// Releases the names of a list filled by getAvailableVersions.
void releaseVersions(JvmVersionList *list, unsigned count);

// The sort of the version names: plain byte order (qsort comparison on two
// char * elements).
int compareStrings(const void *first, const void *second);

#endif
