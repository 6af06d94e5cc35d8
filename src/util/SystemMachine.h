// The machine of the system the program runs on, whatever machine the
// program itself is built for: the shipped 32-bit program runs emulated on
// x64 and on ARM64 Windows, where GetNativeSystemInfo answers x64 to a
// 32-bit process; only IsWow64Process2 (Windows 10 1709 and later) tells
// ARM64. Also whether the system runs x64 programs: Windows 11 on ARM
// emulates x64, Windows 10 on ARM does not (it emulates x86 alone).
//
// Read once per run and kept. Wine has no ARM64, so tests set the answer.
#ifndef TAVRIX_UTIL_SYSTEMMACHINE_H
#define TAVRIX_UTIL_SYSTEMMACHINE_H

#include "util/ProgramMachine.h"

struct SystemMachine {
    unsigned native; // MachineX86, MachineX64 or MachineArm64 (util/ProgramMachine.h)
    bool runsX64;    // x64 programs run here: natively, or emulated on ARM64
    const char *how;    // where the native machine came from, for the trace
    const char *x64How; // where the x64 answer came from
};

// How the answer is found:
//   - the native machine from IsWow64Process2 (kernel32, looked up at run
//     time), else from GetNativeSystemInfo; an architecture neither names
//     counts as x86;
//   - x64 programs: yes on x64, no on x86; on ARM64 the answer of
//     GetMachineTypeAttributes for x64 (Windows 11 and later) where kernel32
//     has it, else the build number (22000, Windows 11, and later; from
//     ntdll's RtlGetVersion, which no compatibility layer changes).
SystemMachine systemMachine();

// For tests only: from now on systemMachine answers these, until
// restoreSystemMachine. Product code never calls either.
void overrideSystemMachineForTest(unsigned native, bool runsX64);
void restoreSystemMachine();

// For tests only: the stand-in for the test run of an arm64 launcher, which
// no Wine starts. While set (a full path; null clears it), a test run of a
// launcher whose header says arm64 starts the stand-in instead, with the
// same arguments (the launcher's own name first). Product code never sets it.
void overrideArm64TestRunForTest(const char *standIn);
// The stand-in, or null (always null outside tests).
const char *arm64TestRunStandIn();

#endif
