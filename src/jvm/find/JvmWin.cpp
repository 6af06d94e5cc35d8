#include "util/platform.h"

#include "jvm/find/JvmWin.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/RuntimeRecordCheck.h"
#include "jvm/find/JvmMachineRule.h"
#include "util/SystemMachine.h"

// What the walk's visits share.
struct SearchVisit {
    JvmWin *search;
    const JvmRequest *request;
    char *executablePath;
};

static Flag visitEntry(void *context, const JvmRegistryEntry *entry)
{
    SearchVisit *visit = (SearchVisit *)context;
    return visit->search->tryRegistryEntry(entry, visit->request, visit->executablePath);
}

// The system's machine, traced at the start of the one search of a run.
static void traceSystemMachine(JvmWin *search, const SystemMachine *system)
{
    char *text = textAllocFormat("system machine: %s (%s), x64 programs: %s (%s)", machineShortName(system->native),
                                 system->how, system->runsX64 ? "run" : "do not run", system->x64How);
    search->trace(text ? text : "system machine");
    free(text);
}

Flag JvmWin::searchWindowsForJvm(const JvmRequest *request, char *executablePath)
{
    char *commandName = request->launcher.commandName;
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;

    Flag found = 0;
    if (request->search.machine.choice == JvmMachineAny) {
        found = searchPass(request, executablePath);
    } else {
        SystemMachine system = systemMachine();
        traceSystemMachine(this, &system);
        unsigned passes[JvmMachineListCapacity];
        unsigned count = jvmMachinePasses(&request->search.machine, &system, passes);
        const JvmMachineSetting *rule = &request->search.machine;
        for (unsigned i = 0; rule->choice == JvmMachineListed && i < rule->count; i++)
            if (!systemRunsMachine(&system, rule->machines[i]))
                trace("no pass for machine, this system does not run it:", machineShortName(rule->machines[i]));
        if (!count)
            trace("no machine of the jvmMachine rule runs on this system");
        for (unsigned i = 0; !found && i < count; i++) {
            trace("searching for JVMs of machine", machineShortName(passes[i]));
            JvmRequest pass = *request;
            pass.passMachine = passes[i];
            found = searchPass(&pass, executablePath);
        }
    }
    if (!found)
        textCopy(commandName, strlen(copy) + 1, copy);
    free(copy);
    return found;
}

Flag JvmWin::searchPass(const JvmRequest *request, char *executablePath)
{
    SearchVisit visit = {this, request, executablePath};
    JvmRegistryWalk walk = {&request->bounds, request->launcher.jvmType, &request->search, this, visitEntry, &visit};
    Flag found = walkJvmRegistry(&walk);
    if (!found && request->search.folders)
        found = searchJvmFolders(request, executablePath);
    return found;
}

Flag JvmWin::tryRegistryEntry(const JvmRegistryEntry *entry, const JvmRequest *request, char *executablePath)
{
    char *version = (char *)malloc(JvmEntryVersionSize);
    char *homeDirectory = (char *)malloc(JvmRegistryTextLength + 1);
    Flag found = 0;
    if (version && homeDirectory &&
        readJvmRegistryEntry(entry, &request->bounds, this, version, homeDirectory) == JvmEntryRead &&
        runtimeRecordAllowsUse(this, homeDirectory)) {
        JvmOk jvmOk;
        jvmOk.setHwnd(hwnd);
        found = jvmOk.jvmCorrectVersion(request, version, homeDirectory, executablePath);
    }
    free(version);
    free(homeDirectory);
    trace("found jvm", found);
    return found;
}
