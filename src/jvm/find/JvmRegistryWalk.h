// The one walk over the installed JVMs that HKEY_LOCAL_MACHINE lists, in
// the order the JVM search tries them. The bootstrapper's search (JvmWin)
// tests each entry and stops at the first it accepts; qivcheck --machine
// lists every entry and starts nothing.
//
// The order:
//   - the program's own registry view; with both views in the settings the
//     other view afterwards (none on a 32-bit Windows);
//   - in each view the JavaSoft keys JRE, JDK, plug-in (a launcher choice of
//     "Java Plug-in" takes the plug-in key alone); with modern keys in the
//     settings the keys of ModernRegistryLayouts follow, in their order;
//   - in each key its version subkeys sorted by the bounds' order and tried
//     from the last to the first.
// With a trace the walk writes the search's own trace lines; without one it
// is silent.
#ifndef TAVRIX_JVM_FIND_JVMREGISTRYWALK_H
#define TAVRIX_JVM_FIND_JVMREGISTRYWALK_H

#include "util/platform.h"

#include "control/JvmSearchSettings.h"
#include "package/PackageFileNames.h"
#include "jvm/find/JvmRequest.h"
#include "jvm/find/RegistryLayouts.h"
#include "report/Trace.h"

// The product keys, under HKEY_LOCAL_MACHINE (spelled in package/PackageFileNames.h).
static const char *const JreEntry = JavaSoftJreKey;
static const char *const JdkEntry = JavaSoftJdkKey;
static const char *const PluginEntry = JavaSoftPluginKey;

// Subkey names and the values of a version subkey are read as 8-bit text of
// up to this many characters.
enum { JvmRegistryTextLength = 5000 };
// A version buffer holds a subkey name, a dot and a micro part.
enum { JvmEntryVersionSize = 2 * JvmRegistryTextLength + 2 };

// One candidate: a version subkey of a product key.
struct JvmRegistryEntry {
    REGSAM view;                     // added to every open: 0 is the program's own view
    const JvmRegistryLayout *layout; // the modern key's layout; null for a classic key
    const char *productKey;
    const char *subkey;              // the version subkey's name
};

// Called on each entry in turn; true stops the walk.
typedef Flag (*JvmEntryVisit)(void *context, const JvmRegistryEntry *entry);

struct JvmRegistryWalk {
    const JvmVersionBounds *bounds;    // the sort of the version names; a plug-in's micro part
    const char *jvmType;               // the launcher choice's kind: "Java Plug-in" takes the plug-in key alone
    const JvmSearchSettings *settings; // which keys, which views
    Trace *trace;                      // the search's trace lines; null: none
    JvmEntryVisit visit;
    void *context;
};

// Walks the entries. True when a visit stopped the walk.
Flag walkJvmRegistry(const JvmRegistryWalk *walk);

enum JvmEntryReading {
    JvmEntryUnread,   // the JavaSoft-form subkey does not open (or memory ran out)
    JvmEntryHomeless, // a vendor's entry names no home
    JvmEntryRead,     // version and home read (a JavaSoft-form home may be empty)
};

// Reads one entry as the search sees it. version (JvmEntryVersionSize
// bytes) receives the version the rule is applied to: the subkey name with
// a dot and its "MicroVersion"; a plug-in without one takes the micro part
// of the bounds' required version (else the minimum); a vendor's entry the
// version its name carries ("zulu-17" gives 17). home (JvmRegistryTextLength
// + 1 bytes) receives the Java home: "JavaHome" (without a "MicroVersion"
// also "Home") in the 8-bit form that names the folder, or a vendor's value
// without its trailing back slash. The trace (null: none) gets the search's
// lines on a missing subkey, a plug-in's missing micro part and a missing
// home.
JvmEntryReading readJvmRegistryEntry(const JvmRegistryEntry *entry, const JvmVersionBounds *bounds, Trace *trace,
                                     char *version, char *home);

#endif
