// Before the packaged JVM's installation changes anything: does this run
// lack the rights a step of it needs? A run without administrator rights
// (runIsElevated, the one place that decides it) that would register the
// JVM under HKEY_LOCAL_MACHINE, copy launchers into the Windows folder or
// install under Program Files or the Windows folder stops here, so that it
// leaves nothing half done. An elevated run (an administrator, SYSTEM)
// never stops here.
#ifndef TAVRIX_INSTALL_ADMINCHECK_H
#define TAVRIX_INSTALL_ADMINCHECK_H

#include "install/AdminSteps.h"

// The AdminStep bits that this run cannot do (0 when elevated, or when the
// plan needs no administrator), with this machine's folders.
unsigned stepsBeyondThisRun(const char *predefinedJvmInstallDir, Flag configureRegistry);

#endif
