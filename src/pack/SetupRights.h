// Which rights a setup program asks Windows for ("tavrix-pack --run-as"):
//   admin   - administrator rights (manifest "requireAdministrator"); the
//             default, and the setup program as it always was;
//   user    - no elevation ("asInvoker"): a package that needs no
//             administrator installs for the user who starts it;
//   highest - the most the user has ("highestAvailable"): elevated for an
//             administrator, as the user for anyone else.
// Platform-free.
#ifndef TAVRIX_PACK_SETUPRIGHTS_H
#define TAVRIX_PACK_SETUPRIGHTS_H

#include <string>

enum PackRunAs { RunAsAdmin, RunAsUser, RunAsHighest };

// "admin", "user" or "highest"; false for any other text.
bool runAsOf(const std::string &text, PackRunAs *runAs);
const char *runAsName(PackRunAs runAs);

// The level as NSIS's RequestExecutionLevel takes it ("admin", "user",
// "highest") and as the program's manifest then says it
// ("requireAdministrator", "asInvoker", "highestAvailable").
const char *nsisExecutionLevel(PackRunAs runAs);
const char *manifestExecutionLevel(PackRunAs runAs);

// The unpack folder's security descriptor, by the rights asked for and
// those the run has (elevated: see elevationScript). admin: always
// UnpackFolderSddl (SYSTEM and the Administrators alone), as it always was.
// user and highest: the same when the run is elevated (an administrator's
// or SYSTEM's run, whose files nobody else may change), and only without
// elevation the same with full control for the folder's owner as well
// ("OW"), the standard user who made it, so that this user can unpack into
// it.
std::string unpackFolderSddlFor(PackRunAs runAs, bool elevated);

// The script lines that put the unpack folder's descriptor into $9: the
// one descriptor of an admin program, or the choice between the two of a
// user or highest program by $elevated, made as the program runs.
std::string unpackFolderSddlScript(PackRunAs runAs);

// The script function decideElevated, which sets $elevated to 1 when the
// setup program runs elevated and to 0 otherwise: the token's own answer
// (TokenElevation: an administrator through UAC, SYSTEM, an administrator
// with UAC off), and where the system has no such answer (before Vista,
// where an administrator's programs always run with all its rights)
// membership of the Administrators (NSIS's UserInfo plug-in), as
// installer.exe decides its own (util/RunRights.h); a token that cannot be
// read counts as elevated. Called first in .onInit, before anything that
// depends on it.
std::string elevationScript();

// installer.exe (and cleanup.exe) ask for administrator rights in their
// manifests; a setup program that runs without elevation starts them with
// its own rights instead of failing: the environment variable
// __COMPAT_LAYER=RunAsInvoker, set for the children of user and highest
// setup programs only. Empty for admin.
const char *childCompatLayer(PackRunAs runAs);

#endif
