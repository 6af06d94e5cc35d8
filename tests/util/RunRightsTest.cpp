#include <windows.h>

#include "gtest/gtest.h"

#include "util/RunRights.h"

// Wine runs every process with an administrator's full token, so the token's
// own answer here is "administrator"; the override is how tests reach the
// standard user's and SYSTEM's paths.
TEST(RunRightsTest, TheTokenOfAWineProcessIsAnElevatedAdministrator)
{
    restoreRunRightsFromToken();
    EXPECT_EQ(RunRightsAdministrator, currentRunRights());
    EXPECT_TRUE(runIsElevated());
}

TEST(RunRightsTest, TheOverrideDecidesUntilTheTokenIsReadAgain)
{
    struct Case {
        RunRights rights;
        bool elevated;
        const char *name;
    } cases[] = {
        {RunRightsStandardUser, false, "standard user"},
        {RunRightsAdministrator, true, "administrator"},
        {RunRightsSystem, true, "SYSTEM"},
    };
    for (const Case &c : cases) {
        overrideRunRightsForTest(c.rights);
        EXPECT_EQ(c.rights, currentRunRights()) << c.name;
        EXPECT_EQ(c.elevated, runIsElevated()) << c.name;
        EXPECT_STREQ(c.name, runRightsName(currentRunRights()));
    }
    restoreRunRightsFromToken();
    EXPECT_EQ(RunRightsAdministrator, currentRunRights());
}
