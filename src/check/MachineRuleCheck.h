// What the checker says of "jvmMachine": a note on the rule, and a warning
// where a list leaves a 64-bit Windows without any JVM ("x64" alone: Windows
// 10 on ARM runs no x64 program; "arm64" alone: every x64 Windows). A list
// that leaves out only 32-bit Windows is a package's plain choice of 64-bit
// JVMs and goes unremarked. Free of <windows.h>.
#ifndef TAVRIX_CHECK_MACHINERULECHECK_H
#define TAVRIX_CHECK_MACHINERULECHECK_H

#include "util/text.h"

#include "check/Findings.h"
#include "control/JvmSearchSettings.h"

// The short remark on the rule's effective value.
const char *jvmMachineNote(const JvmMachineSetting *setting);

// The warning, on the key's line (0 when not given), when one is due.
void checkJvmMachineRule(PackageCheck *check, const JvmMachineSetting *setting, unsigned line);

#endif
