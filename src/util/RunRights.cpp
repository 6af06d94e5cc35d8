#include "util/platform.h"

#include "util/RunRights.h"

static bool rightsKnown = false;
static RunRights knownRights = RunRightsAdministrator;

// SYSTEM is the well-known SID S-1-5-18.
static bool tokenIsLocalSystem(HANDLE token)
{
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
        return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
    PSID system = NULL;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system))
        return false;
    bool same = EqualSid(((TOKEN_USER *)buffer)->User.Sid, system) != 0;
    FreeSid(system);
    return same;
}

// Windows Vista and later say whether the token is elevated; before that an
// administrator's token is always the full one, so membership of the
// Administrators group decides.
static bool tokenIsElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation;
    DWORD size = 0;
    if (GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
        return elevation.TokenIsElevated != 0;
    SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
    PSID administrators = NULL;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return true;
    BOOL member = TRUE;
    if (!CheckTokenMembership(NULL, administrators, &member))
        member = TRUE;
    FreeSid(administrators);
    return member != 0;
}

static RunRights rightsFromToken()
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return RunRightsAdministrator;
    RunRights rights = RunRightsStandardUser;
    if (tokenIsLocalSystem(token))
        rights = RunRightsSystem;
    else if (tokenIsElevated(token))
        rights = RunRightsAdministrator;
    CloseHandle(token);
    return rights;
}

RunRights currentRunRights()
{
    if (!rightsKnown) {
        knownRights = rightsFromToken();
        rightsKnown = true;
    }
    return knownRights;
}

bool runIsElevated()
{
    return currentRunRights() != RunRightsStandardUser;
}

void overrideRunRightsForTest(RunRights rights)
{
    knownRights = rights;
    rightsKnown = true;
}

void restoreRunRightsFromToken()
{
    rightsKnown = false;
}

const char *runRightsName(RunRights rights)
{
    switch (rights) {
    case RunRightsStandardUser:
        return "standard user";
    case RunRightsSystem:
        return "SYSTEM";
    default:
        return "administrator";
    }
}
