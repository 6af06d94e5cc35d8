#include "util/platform.h"

#include "jvm/find/JvmWin.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/RuntimeRecordCheck.h"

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

Flag JvmWin::searchWindowsForJvm(const JvmRequest *request, char *executablePath)
{
    char *commandName = request->launcher.commandName;
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;

    SearchVisit visit = {this, request, executablePath};
    JvmRegistryWalk walk = {&request->bounds, request->launcher.jvmType, &request->search, this, visitEntry, &visit};
    Flag found = walkJvmRegistry(&walk);
    if (!found)
        textCopy(commandName, strlen(copy) + 1, copy);
    free(copy);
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
