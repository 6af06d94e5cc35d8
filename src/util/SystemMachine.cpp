/*
 * Answers systemMachine from a file-wide cache: the first call probes the system through
 * nativeMachine and, on ARM64 alone, armRunsX64, and later calls return a copy of the kept result.
 * Each probe tries a newer system call looked up by name and falls back to an older source when
 * that call is absent or fails, recording which one answered. The test override writes into the
 * same cache, so it also replaces a result already probed.
 */
#include "util/platform.h"

#include "util/SystemMachine.h"

static bool machineKnown = false;
static const char *arm64StandIn = NULL;
static SystemMachine knownMachine = {MachineX86, false, "", ""};

enum {
    Windows11Build = 22000,       // the first build that emulates x64 on ARM64
    MachineAttributeUserEnabled = 1, // GetMachineTypeAttributes: user-mode programs run
};

typedef BOOL(WINAPI *IsWow64Process2Call)(HANDLE, USHORT *, USHORT *);
typedef HRESULT(WINAPI *MachineTypeAttributesCall)(USHORT, int *);
typedef LONG(WINAPI *RtlGetVersionCall)(OSVERSIONINFOW *);

static FARPROC kernelProcedure(const char *name)
{
    // kernel32 is already loaded in the process and GetModuleHandleA adds no reference, so nothing
    // is freed here; a null result tells the caller that this Windows lacks the call.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? GetProcAddress(kernel, name) : NULL;
}

static unsigned fromArchitecture(WORD architecture)
{
    switch (architecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return MachineX64;
    case 12: // PROCESSOR_ARCHITECTURE_ARM64, missing from older headers
        return MachineArm64;
    default:
        return MachineX86;
    }
}

static unsigned nativeMachine(const char **how)
{
    IsWow64Process2Call isWow64Process2 = (IsWow64Process2Call)(void *)kernelProcedure("IsWow64Process2");
    USHORT process = 0, native = 0;
    // A native value outside these three falls through to GetNativeSystemInfo instead of reaching
    // callers.
    if (isWow64Process2 && isWow64Process2(GetCurrentProcess(), &process, &native) &&
        (native == MachineX86 || native == MachineX64 || native == MachineArm64)) {
        *how = "IsWow64Process2";
        return native;
    }
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    *how = "GetNativeSystemInfo";
    return fromArchitecture(info.wProcessorArchitecture);
}

static unsigned long systemBuild()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    RtlGetVersionCall rtlGetVersion = ntdll ? (RtlGetVersionCall)(void *)GetProcAddress(ntdll, "RtlGetVersion") : NULL;
    OSVERSIONINFOW version;
    memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    // RtlGetVersion returns 0 on success; the build of 0 given after a failure is below 22000, so
    // armRunsX64 then answers no.
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        return 0;
    return version.dwBuildNumber;
}

static bool armRunsX64(const char **how)
{
    MachineTypeAttributesCall attributes =
        (MachineTypeAttributesCall)(void *)kernelProcedure("GetMachineTypeAttributes");
    int flags = 0;
    if (attributes && SUCCEEDED(attributes(MachineX64, &flags))) {
        *how = "GetMachineTypeAttributes";
        return (flags & MachineAttributeUserEnabled) != 0;
    }
    *how = "the build number";
    return systemBuild() >= Windows11Build;
}

static SystemMachine machineOfSystem()
{
    SystemMachine machine;
    machine.native = nativeMachine(&machine.how);
    machine.runsX64 = machine.native == MachineX64;
    machine.x64How = "the machine";
    if (machine.native == MachineArm64)
        machine.runsX64 = armRunsX64(&machine.x64How);
    return machine;
}

SystemMachine systemMachine()
{
    if (!machineKnown) {
        knownMachine = machineOfSystem();
        machineKnown = true;
    }
    return knownMachine;
}

void overrideSystemMachineForTest(unsigned native, bool runsX64)
{
    knownMachine.native = native;
    knownMachine.runsX64 = runsX64;
    knownMachine.how = "set by a test";
    knownMachine.x64How = "set by a test";
    machineKnown = true;
}

void restoreSystemMachine()
{
    machineKnown = false;
}

void overrideArm64TestRunForTest(const char *standIn)
{
    // Only the pointer is kept, so the string must outlive its use; restoreSystemMachine does not
    // clear it.
    arm64StandIn = standIn;
}

const char *arm64TestRunStandIn()
{
    return arm64StandIn;
}
