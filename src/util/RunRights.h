// With which rights the running process works on the machine. Every decision
// that differs between a standard user's run and an elevated one (an
// administrator's full token, or SYSTEM, as deployment tools start setup
// programs) asks here, so the answer has one home and a test can play
// either side: Wine runs every process as an administrator.
#ifndef TAVRIX_UTIL_RUNRIGHTS_H
#define TAVRIX_UTIL_RUNRIGHTS_H

enum RunRights {
    RunRightsStandardUser, // a filtered token, or no administrator at all
    RunRightsAdministrator, // an administrator's full (elevated) token
    RunRightsSystem,        // the LocalSystem account
};

// The rights of this process, read from its token once and kept. A token
// that cannot be read counts as elevated: every safe form that an elevated
// run takes is also right for a standard one.
RunRights currentRunRights();

// True for an administrator's full token and for SYSTEM.
bool runIsElevated();

// For tests only: from now on currentRunRights answers rights, until
// restoreRunRightsFromToken. Product code never calls either.
void overrideRunRightsForTest(RunRights rights);
void restoreRunRightsFromToken();

// The name of a rights value for traces ("standard user", "administrator", "SYSTEM").
const char *runRightsName(RunRights rights);

#endif
