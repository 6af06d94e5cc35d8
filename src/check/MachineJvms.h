// qivcheck --machine: the installed JVMs that the registry search would
// consider on this machine, in the order it would try them, each with the
// version rule's verdict on its registry version and the launcher the test
// run would start. Nothing is started. The listing itself is Windows-only
// (check/windows/MachineJvmsWin.cpp); its output is platform-free.
#ifndef TAVRIX_CHECK_MACHINEJVMS_H
#define TAVRIX_CHECK_MACHINEJVMS_H

#include "util/text.h"

#include "control/JvmSearchSettings.h"
#include "jvm/find/JvmRequest.h"

// The control file's values the search takes.
struct MachineSearch {
    JvmVersionBounds bounds; // its rule is the settings' version rule
    const char *jvmType;
    const char *jvmCommandName;
    Flag testClass; // the package holds TestJvm.class: each launcher is test-run
    Flag traceMarker; // the package holds "jinstall.sem": a "jre" launcher falls back to javaw.exe
    JvmSearchSettings settings; // which keys, which views, which rule
};

// The JVM search settings from the effective values the checker reports
// ("modern", "both", "numeric").
void machineSearchSettings(const char *searchKeys, const char *registryView, const char *versionRule,
                           JvmSearchSettings *settings);

struct MachineJvm {
    const char *productKey; // the key under HKEY_LOCAL_MACHINE, as the search names it
    const char *view;       // "32-bit" or "64-bit" when both views are searched, else ""
    char *subkey;           // the version subkey's name
    char *version;          // its version as the rule sees it (with the micro part)
    char *home;             // its Java home ("" when none)
    char *launcher;         // the launcher the test run would start ("" when none exists)
    Flag ruleAccepts;       // the version rule's verdict on the registry version
};

struct MachineJvmList {
    MachineJvm *items;
    unsigned count;
    Flag searched;          // false where there is no registry to search
};

// Fills list from the registry (false and an empty list off Windows).
bool listMachineJvms(const MachineSearch *search, MachineJvmList *list);
void releaseMachineJvms(MachineJvmList *list);

void writeMachineText(FILE *out, const MachineSearch *search, const MachineJvmList *list);
// The members ,"jvms":[...] to complete a JSON object.
void writeMachineJson(FILE *out, const MachineSearch *search, const MachineJvmList *list);

#endif
