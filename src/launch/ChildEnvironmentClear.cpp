#include "util/platform.h"

#include "launch/ChildEnvironment.h"
#include "launch/ChildEnvironmentClear.h"

enum { PutenvCapacity = 40 };

// Set, even to an empty text (the runtime library cannot make one, Windows can).
static bool variableIsSet(const char *name)
{
    char probe[1];
    SetLastError(ERROR_SUCCESS);
    return GetEnvironmentVariableA(name, probe, sizeof probe) > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

void clearChildEnvironment(Trace *trace)
{
    RunRights rights = currentRunRights();
    for (int i = 0; i < ChildVariableRuleCount; i++) {
        const char *name = ChildVariableRules[i].name;
        if (!childEnvironmentLeavesOut(rights, name) || !variableIsSet(name))
            continue;
        // The spawn calls hand on the runtime library's copy of the
        // environment and CreateProcess the process's own: both lose it.
        char assignment[PutenvCapacity];
        textFormat(assignment, sizeof assignment, "%s=", name);
        _putenv(assignment);
        SetEnvironmentVariableA(name, NULL);
        if (trace)
            trace->trace("left out of the environment of every program started:", name);
    }
}
