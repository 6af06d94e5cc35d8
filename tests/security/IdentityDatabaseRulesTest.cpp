// The clean-up of the identity database value read from "java.security".
// Free of Windows: runs in the test build and natively under the sanitizers.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "security/IdentityDatabase.h"

namespace {

TEST(IdentityDatabaseRules, ValueIsCleanedAtItsEndAndInItsSlashes)
{
    const struct {
        const char *value;
        const char *cleaned;
    } cases[] = {
        {"C:/jdk/identitydb.obj\n", "C:\\jdk\\identitydb.obj"},
        {"C:/jdk/identitydb.obj \r\n", "C:\\jdk\\identitydb.obj"},
        {"C://jdk\\\\/identitydb.obj", "C:\\jdk\\identitydb.obj"},
        {"  C:/my keys/id.obj  \n", "  C:\\my keys\\id.obj"},
        {"${java.home}/lib/identitydb.obj", "${java.home}\\lib\\identitydb.obj"},
        {"////", "\\"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        char value[100];
        textCopy(value, sizeof value, c.value);
        cleanIdentityDatabaseValue(value);
        EXPECT_STREQ(c.cleaned, value) << c.value;
    }
}

} // namespace
