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

// The unpack folder's security descriptor. admin: UnpackFolderSddl
// (SYSTEM and the Administrators alone). user and highest: the same with
// full control for the folder's owner as well ("OW"), which is the user
// who made it, so a standard user can unpack into it; an elevated or SYSTEM
// run owns it as the Administrators or SYSTEM, so it stays theirs alone.
std::string unpackFolderSddlFor(PackRunAs runAs);

// installer.exe (and cleanup.exe) ask for administrator rights in their
// manifests; a setup program that runs without elevation starts them with
// its own rights instead of failing: the environment variable
// __COMPAT_LAYER=RunAsInvoker, set for the children of user and highest
// setup programs only. Empty for admin.
const char *childCompatLayer(PackRunAs runAs);

#endif
