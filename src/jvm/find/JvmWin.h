// The installed JVMs as the JavaSoft keys of HKEY_LOCAL_MACHINE list them
// (and, when the control file asks, the folders of JvmFolderRules.h):
// every subkey of a product key is one installed version, named by its
// version text, with "JavaHome" (or "Home") naming its Java home and
// "MicroVersion" completing its version. The search walks the product keys
// in a fixed order (JvmRegistryWalk.h), tries each key's versions from the
// highest name to the lowest and stops at the first that JvmOk accepts.
// With "jvmMachine" the search is made once per machine of the rule
// (JvmMachineRule.h), each pass taking only that machine's launchers.
#ifndef TAVRIX_JVM_FIND_JVMWIN_H
#define TAVRIX_JVM_FIND_JVMWIN_H

#include "util/platform.h"

#include "jvm/find/JvmRegistryWalk.h"
#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

class JvmWin : public Trace {
public:
    JvmWin() : hwnd(NULL) {}
    ~JvmWin() {}

    void setHwnd(HWND window) { hwnd = window; }

    // The whole search for the request: its launcher choice's kind picks
    // the keys, its settings add the modern keys and the other view, its
    // bounds decide. The executable path is a buffer of at least
    // JvmExecutablePathSize bytes. True with the accepted launcher's full
    // path there and its name in the request's command name; on failure the
    // command name is as it was on entry.
    Flag searchWindowsForJvm(const JvmRequest *request, char *executablePath);

    // One entry of the walk, read and tested; traces "found jvm".
    Flag tryRegistryEntry(const JvmRegistryEntry *entry, const JvmRequest *request, char *executablePath);

    // The JVMs no registry entry names ("jvmSearchFolders", JvmFolderSearch.cpp):
    // the vendors' folders, then JAVA_HOME, each home tested as a registered
    // one is. True with the accepted launcher in the executable path.
    Flag searchJvmFolders(const JvmRequest *request, char *executablePath);
    // One home found outside the registry, tested; traces "found jvm".
    Flag tryFolderHome(const JvmRequest *request, const char *home, char *executablePath);

private:
    // One pass: the registry walk, then the folders the settings add.
    Flag searchPass(const JvmRequest *request, char *executablePath);

    HWND hwnd;
};

#endif
