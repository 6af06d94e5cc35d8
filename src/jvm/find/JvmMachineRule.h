// Which machines' JVMs the search takes ("jvmMachine"), and in which order.
// The search makes one pass per machine in the order given here; in a pass
// a launcher whose header names another machine is passed over before any
// test run. "any" (the default) makes one pass that reads no header: the
// search as it always was.
//
// The order of "native": the system's own machine, then the ones it
// emulates, as Windows prefers them: ARM64 takes arm64, x64 (where the
// system emulates it: Windows 11) and x86; x64 takes x64, x86; x86 takes
// x86. A listed machine the system cannot run (x64 on Windows 10 on ARM,
// arm64 anywhere but ARM64, x64 on 32-bit Windows) gets no pass, whatever
// the list says.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_JVM_FIND_JVMMACHINERULE_H
#define TAVRIX_JVM_FIND_JVMMACHINERULE_H

#include "util/text.h"

#include "control/JvmSearchSettings.h"
#include "util/SystemMachine.h"

// True when programs of the machine run on the system.
bool systemRunsMachine(const SystemMachine *system, unsigned machine);

// The machines of the passes in order into passes (JvmMachineListCapacity
// entries); their count. For "any": one pass of MachineUnknown, which takes
// every launcher unread.
unsigned jvmMachinePasses(const JvmMachineSetting *setting, const SystemMachine *system, unsigned *passes);

enum JvmMachineVerdict {
    JvmMachineTaken,   // the pass's machine: on to the test run
    JvmMachineOther,   // another machine's launcher (or no readable header): passed over
};

// A launcher of launcherMachine (from its header) in the pass for
// passMachine; a pass of MachineUnknown takes every launcher.
JvmMachineVerdict jvmMachineVerdict(unsigned passMachine, unsigned launcherMachine);

// The kinds of Windows a package may meet, for the checker: which of them a
// setting leaves without any pass.
struct JvmMachineSystemKind {
    SystemMachine system;
    const char *name; // "Windows 10 on ARM", ...
};
enum { JvmMachineSystemKindCount = 4 };
extern const JvmMachineSystemKind JvmMachineSystemKinds[JvmMachineSystemKindCount];

#endif
