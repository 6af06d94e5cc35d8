#include "pack/SetupRights.h"

#include "pack/SetupScript.h"

struct RunAsLevel {
    PackRunAs runAs;
    const char *name;
    const char *nsis;
    const char *manifest;
};

static const RunAsLevel Levels[] = {
    {RunAsAdmin, "admin", "admin", "requireAdministrator"},
    {RunAsUser, "user", "user", "asInvoker"},
    {RunAsHighest, "highest", "highest", "highestAvailable"},
};

static const RunAsLevel &levelOf(PackRunAs runAs)
{
    for (const RunAsLevel &level : Levels)
        if (level.runAs == runAs)
            return level;
    return Levels[0];
}

bool runAsOf(const std::string &text, PackRunAs *runAs)
{
    for (const RunAsLevel &level : Levels)
        if (text == level.name) {
            *runAs = level.runAs;
            return true;
        }
    return false;
}

const char *runAsName(PackRunAs runAs)
{
    return levelOf(runAs).name;
}

const char *nsisExecutionLevel(PackRunAs runAs)
{
    return levelOf(runAs).nsis;
}

const char *manifestExecutionLevel(PackRunAs runAs)
{
    return levelOf(runAs).manifest;
}

std::string unpackFolderSddlFor(PackRunAs runAs)
{
    std::string sddl = UnpackFolderSddl;
    if (runAs != RunAsAdmin)
        sddl += "(A;OICI;FA;;;OW)";
    return sddl;
}

const char *childCompatLayer(PackRunAs runAs)
{
    return runAs == RunAsAdmin ? "" : "RunAsInvoker";
}
