#include "util/text.h"

#include "check/MachineRuleCheck.h"
#include "jvm/find/JvmMachineRule.h"
#include "package/PackageFileNames.h"

const char *jvmMachineNote(const JvmMachineSetting *setting)
{
    if (setting->choice == JvmMachineNative)
        return "the system's own machine first, then the ones it emulates";
    if (setting->choice == JvmMachineListed)
        return "only these machines' JVMs, one search per machine in this order";
    return "every machine's JVM, no launcher header read";
}

void checkJvmMachineRule(PackageCheck *check, const JvmMachineSetting *setting, unsigned line)
{
    if (setting->choice != JvmMachineListed)
        return;
    char leftOut[160] = "";
    bool wide = false; // a 64-bit Windows among them
    for (int k = 0; k < JvmMachineSystemKindCount; k++) {
        unsigned passes[JvmMachineListCapacity];
        if (jvmMachinePasses(setting, &JvmMachineSystemKinds[k].system, passes) != 0)
            continue;
        if (leftOut[0])
            textAppend(leftOut, sizeof leftOut, ", ");
        textAppend(leftOut, sizeof leftOut, JvmMachineSystemKinds[k].name);
        wide = wide || JvmMachineSystemKinds[k].system.native != MachineX86;
    }
    if (!wide)
        return;
    char value[32];
    describeJvmMachineSetting(setting, value, sizeof value);
    addFinding(check, KindJvmMachineLeftOut, QivControlFilename, line, "jvmMachine",
               "jvmMachine=%s takes no JVM on %s (Windows 10 on ARM runs no x64 program, only Windows on ARM runs "
               "arm64 ones); add x86, or the machine left out, to the list",
               value, leftOut);
}
