// Which variables the programs an install starts never receive, for each
// kind of rights. Free of Windows: these also run natively under the
// sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "launch/ChildEnvironment.h"

namespace {

struct RuleCase {
    const char *name;
    bool leftOutForStandardUser;
    bool leftOutForAdministrator;
    bool leftOutForSystem;
};

const RuleCase Cases[] = {
    // the Java option variables: each can load an agent into the JVM
    {"JAVA_TOOL_OPTIONS", false, true, true},
    {"_JAVA_OPTIONS", false, true, true},
    {"JDK_JAVA_OPTIONS", false, true, true},
    // Windows compares variable names ignoring case
    {"java_tool_options", false, true, true},
    {"Jdk_Java_Options", false, true, true},
    // the class path is on the wizard's command line, in every run
    {"CLASSPATH", true, true, true},
    {"ClassPath", true, true, true},
    // everything else is handed on, names that merely look alike included
    {"PATH", false, false, false},
    {"JAVA_HOME", false, false, false},
    {"TEMP", false, false, false},
    {"JAVA_TOOL_OPTIONS_X", false, false, false},
    {"JAVA_OPTIONS", false, false, false},
    {"_JAVA_OPTIONS ", false, false, false},
    {"CLASSPATH2", false, false, false},
    {"", false, false, false},
};

TEST(ChildEnvironmentRuleTest, RightsAndVariablesDecideWhatIsLeftOut)
{
    for (const RuleCase &c : Cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(c.leftOutForStandardUser, childEnvironmentLeavesOut(RunRightsStandardUser, c.name));
        EXPECT_EQ(c.leftOutForAdministrator, childEnvironmentLeavesOut(RunRightsAdministrator, c.name));
        EXPECT_EQ(c.leftOutForSystem, childEnvironmentLeavesOut(RunRightsSystem, c.name));
    }
    EXPECT_FALSE(childEnvironmentLeavesOut(RunRightsAdministrator, nullptr));
}

} // namespace
