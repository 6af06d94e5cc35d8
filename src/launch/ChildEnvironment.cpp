#include "launch/ChildEnvironment.h"

#include "util/text.h"

const ChildVariableRule ChildVariableRules[ChildVariableRuleCount] = {
    {"JAVA_TOOL_OPTIONS", true},
    {"_JAVA_OPTIONS", true},
    {"JDK_JAVA_OPTIONS", true},
    {"CLASSPATH", false},
};

bool childEnvironmentLeavesOut(RunRights rights, const char *name)
{
    if (!name)
        return false;
    for (int i = 0; i < ChildVariableRuleCount; i++) {
        if (textCompareNoCase(ChildVariableRules[i].name, name) != 0)
            continue;
        return rights != RunRightsStandardUser || !ChildVariableRules[i].keptForStandardUser;
    }
    return false;
}
