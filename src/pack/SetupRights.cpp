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

std::string unpackFolderSddlFor(PackRunAs runAs, bool elevated)
{
    std::string sddl = UnpackFolderSddl;
    if (runAs != RunAsAdmin && !elevated)
        sddl += "(A;OICI;FA;;;OW)";
    return sddl;
}

std::string unpackFolderSddlScript(PackRunAs runAs)
{
    std::string elevated = "  StrCpy $9 \"" + unpackFolderSddlFor(runAs, true) + "\"\n";
    if (runAs == RunAsAdmin)
        return elevated;
    return elevated + "  StrCmp $elevated 1 +2\n  StrCpy $9 \"" + unpackFolderSddlFor(runAs, false) + "\"\n";
}

// TOKEN_QUERY (8) on the process's own token; TokenElevation (20) answers
// with one DWORD, TokenIsElevated. Before Vista there is no such class and
// the call fails. As for installer.exe's own rights (util/RunRights.h), a
// token that cannot be read counts as elevated.
static const char ElevationScript[] = R"nsis(
; Whether this run is elevated, as the system says it
Function decideElevated
  StrCpy $elevated 1
  System::Call "kernel32::GetCurrentProcess() p .r1"
  System::Call "advapi32::OpenProcessToken(p r1, i 8, *p .r1) i .r0"
  IntCmp $0 0 done
  System::Call "advapi32::GetTokenInformation(p r1, i 20, *i .r2, i 4, *i .r3) i .r0"
  System::Call "kernel32::CloseHandle(p r1)"
  IntCmp $0 0 membership
  IntCmp $2 0 0 done done
  StrCpy $elevated 0
  Goto done
membership:
  UserInfo::GetAccountType
  Pop $0
  StrCmp $0 "Admin" done
  StrCpy $elevated 0
done:
FunctionEnd
)nsis";

std::string elevationScript()
{
    return ElevationScript;
}

const char *childCompatLayer(PackRunAs runAs)
{
    return runAs == RunAsAdmin ? "" : "RunAsInvoker";
}
