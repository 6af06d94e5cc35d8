// The rule by which the environment set-up recognises the Windows folder in
// the search path. Free of Windows: runs in the test build and natively
// under the sanitizers.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install/Install.h"
#include "install/SearchPathMatch.h"

namespace {

TEST(SearchPathRule, EntriesMatchOnlyWhenTheNameEndsThem)
{
    struct Case {
        const char *path;
        const char *name;
        const char *found; // null: none
    } cases[] = {
        {"C:\\WINDOWS", "windows", "c:\\windows"},
        {"C:\\WINDOWS\\", "windows", NULL},
        {"C:\\WINDOWS\\system32", "windows", NULL},
        {"D:\\windows\\old\\windows", "windows", NULL},
        {"C:\\bin;;;C:\\WINDOWS;", "WINDOWS", "c:\\windows"},
        {"C:\\gone\\windows;C:\\WINDOWS", "windows", "c:\\windows"},
        {";;;", "windows", NULL},
        {"", "windows", NULL},
        {"C:\\WINDOWS", "", NULL},
        {"C:\\WINNT;C:\\WINDOWS", "winnt", "c:\\winnt"},
        {"windows", "windows", "windows"},
        {"C:\\mywindows", "windows", "c:\\mywindows"},
    };
    // what exists on this imagined machine
    PathEntryExists exists = [](const char *entry) { return strstr(entry, "gone") == NULL; };
    for (const Case &c : cases) {
        char output[PathCapacity] = "before";
        Flag result = findDirInSearchPath(c.path, c.name, exists, output, sizeof output);
        EXPECT_EQ(c.found != NULL, result != 0) << c.path;
        EXPECT_STREQ(c.found ? c.found : "before", output) << c.path;
    }
    char output[PathCapacity] = "before";
    EXPECT_FALSE(findDirInSearchPath(NULL, "windows", exists, output, sizeof output));

    // a matching entry longer than the output is cut to fit
    std::string longEntry = "C:\\" + std::string(6000, 'x') + "\\windows";
    std::vector<char> small(PathCapacity + 16, '#');
    EXPECT_TRUE(findDirInSearchPath(longEntry.c_str(), "windows", exists, &small[0], PathCapacity));
    EXPECT_EQ(PathCapacity - 1, strlen(&small[0]));
    EXPECT_EQ(std::string(16, '#'), std::string(&small[PathCapacity], 16));
}

} // namespace
