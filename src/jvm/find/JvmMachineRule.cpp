#include "util/text.h"

#include "jvm/find/JvmMachineRule.h"

bool systemRunsMachine(const SystemMachine *system, unsigned machine)
{
    switch (machine) {
    case MachineX86:
        return true; // every Windows that runs this program runs x86
    case MachineX64:
        return system->native == MachineX64 || (system->native == MachineArm64 && system->runsX64);
    case MachineArm64:
        return system->native == MachineArm64;
    default:
        return false;
    }
}

unsigned jvmMachinePasses(const JvmMachineSetting *setting, const SystemMachine *system, unsigned *passes)
{
    if (!setting || setting->choice == JvmMachineAny) {
        passes[0] = MachineUnknown;
        return 1;
    }
    static const unsigned Preference[] = {MachineArm64, MachineX64, MachineX86};
    const unsigned *wanted = setting->machines;
    unsigned wantedCount = setting->count;
    if (setting->choice == JvmMachineNative) {
        // the preference from the native machine down
        unsigned from = 0;
        while (from < 3 && Preference[from] != system->native)
            from++;
        if (from == 3)
            from = 2; // a machine this rule does not know runs x86
        wanted = Preference + from;
        wantedCount = 3 - from;
    }
    unsigned count = 0;
    for (unsigned i = 0; i < wantedCount && i < JvmMachineListCapacity; i++)
        if (systemRunsMachine(system, wanted[i]))
            passes[count++] = wanted[i];
    return count;
}

JvmMachineVerdict jvmMachineVerdict(unsigned passMachine, unsigned launcherMachine)
{
    if (passMachine == MachineUnknown || passMachine == launcherMachine)
        return JvmMachineTaken;
    return JvmMachineOther;
}

const JvmMachineSystemKind JvmMachineSystemKinds[JvmMachineSystemKindCount] = {
    {{MachineX86, false, "", ""}, "32-bit Windows (x86)"},
    {{MachineX64, true, "", ""}, "Windows on x64"},
    {{MachineArm64, true, "", ""}, "Windows 11 on ARM"},
    {{MachineArm64, false, "", ""}, "Windows 10 on ARM"},
};
