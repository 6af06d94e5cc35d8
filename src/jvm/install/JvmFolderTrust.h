// The folders of the packaged JVM in an elevated run (administrator or
// SYSTEM): whatever such a folder holds runs with the installer's rights,
// and a registered JVM runs with them in every later elevated run. So a
// level of the JVM folder is either made here, in one step, with the
// protected descriptor that leaves the Users read and execute, or it exists
// and only SYSTEM, the Administrators, TrustedInstaller or the installing
// account can change it (FolderTrustRule.h). Every refusal is traced with
// its reason; the selection then takes its next candidate.
//
// A JVM that is already there (registered, kept from an earlier install,
// found in a folder of the fallback chain) is judged the same way before
// an elevated run starts it: its home, the launcher's folder and the
// launcher file itself.
#ifndef TAVRIX_JVM_INSTALL_JVMFOLDERTRUST_H
#define TAVRIX_JVM_INSTALL_JVMFOLDERTRUST_H

#include "util/platform.h"

#include "report/Trace.h"

// True when the existing folder may hold the JVM that an elevated run
// keeps, tests, registers or unpacks into. A drive or share root is never
// used as a JVM folder and is not judged here.
Flag jvmFolderMayBeUsed(Trace *trace, const char *folder);

// One level of a JVM folder for an elevated run: an existing one must pass
// jvmFolderMayBeUsed; a new one is made afresh with the protected
// descriptor, and only inside a folder that passes it (a root excepted).
// False when the level may not be used or cannot be made (the caller
// traces the latter).
Flag claimJvmFolderLevel(Trace *trace, const char *path);

// True when an elevated run may start the launcher of the Java home (the
// launcher is home\name or home\bin\name, and exists): the home and the
// launcher's folder pass jvmFolderMayBeUsed, the launcher file passes the
// same rule for files, no folder on the launcher's way is a junction, mount
// point or link, and none is the shared Documents folder (every interactive
// user may change what lies there, whatever its DACL says). A refusal is
// traced with its reason ("JVM passed over, ...:").
Flag jvmLauncherMayBeRun(Trace *trace, const char *home, const char *launcher);

#endif
