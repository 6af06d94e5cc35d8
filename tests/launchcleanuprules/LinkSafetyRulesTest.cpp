// The rules behind every write of an elevated run into a folder others can
// change, and behind a deletion that waits for a closing process. Free of
// Windows: these also run natively under the sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "util/LinkSafety.h"
#include "util/RemovalPatience.h"

namespace {

struct OpenedCase {
    const char *name;
    unsigned long links;
    bool reparse;
    bool directory;
    const char *finalPath; // null: the system cannot tell
    const char *meantPath;
    LinkVerdict verdict;
};

TEST(LinkSafetyRules, OnlyAPlainFileReachedByThePathMeantIsWritten)
{
    const char *meant = "C:\\Users\\bob\\Downloads\\errors.log";
    const OpenedCase cases[] = {
        {"plain, same path", 1, false, false, "\\\\?\\C:\\Users\\bob\\Downloads\\errors.log", meant, LinkSafe},
        {"plain, other letter case", 1, false, false, "\\\\?\\c:\\users\\BOB\\downloads\\ERRORS.LOG", meant, LinkSafe},
        {"plain, no device prefix", 1, false, false, "C:\\Users\\bob\\Downloads\\errors.log", meant, LinkSafe},
        {"plain, system without final paths", 1, false, false, nullptr, meant, LinkSafe},
        {"hard link", 2, false, false, "\\\\?\\C:\\Users\\bob\\Downloads\\errors.log", meant, LinkSeveralNames},
        {"hard link, no final path", 3, false, false, nullptr, meant, LinkSeveralNames},
        {"no name at all", 0, false, false, nullptr, meant, LinkSeveralNames},
        {"symbolic link opened as itself", 1, true, false, "\\\\?\\C:\\Users\\bob\\Downloads\\errors.log", meant,
         LinkReparsePoint},
        {"a folder", 1, false, true, "\\\\?\\C:\\Users\\bob\\Downloads\\errors.log", meant, LinkNotAFile},
        {"symbolic link followed", 1, false, false, "\\\\?\\C:\\Windows\\win.ini", meant, LinkElsewhere},
        {"junction on the way", 1, false, false, "\\\\?\\C:\\Windows\\errors.log", meant, LinkElsewhere},
        {"object-manager link", 1, false, false, "\\\\?\\C:\\Windows\\System32\\drivers\\etc\\hosts", meant,
         LinkElsewhere},
        {"same folder, other name", 1, false, false, "\\\\?\\C:\\Users\\bob\\Downloads\\errors.log2", meant,
         LinkElsewhere},
        {"a path the system could not give", 1, false, false, "?", meant, LinkElsewhere},
        {"share", 1, false, false, "\\\\?\\UNC\\srv\\share\\dl\\errors.log", "\\\\srv\\share\\dl\\errors.log", LinkSafe},
        {"share, other server", 1, false, false, "\\\\?\\UNC\\evil\\share\\dl\\errors.log",
         "\\\\srv\\share\\dl\\errors.log", LinkElsewhere},
        {"nothing meant", 1, false, false, "\\\\?\\C:\\x", "", LinkNoPath},
    };
    for (const OpenedCase &c : cases) {
        SCOPED_TRACE(c.name);
        OpenedFileFacts facts = {c.links, c.reparse, c.directory, c.finalPath, c.meantPath};
        EXPECT_EQ(c.verdict, judgeOpenedFile(&facts));
        EXPECT_NE(std::string(""), linkVerdictText(judgeOpenedFile(&facts)));
    }
}

TEST(LinkSafetyRules, DevicePrefixAndItsLimits)
{
    char out[32];
    EXPECT_STREQ("C:\\x", withoutDevicePrefix("\\\\?\\C:\\x", out, sizeof out));
    EXPECT_STREQ("C:\\x", withoutDevicePrefix("\\\\.\\C:\\x", out, sizeof out));
    EXPECT_STREQ("C:\\x", withoutDevicePrefix("C:\\x", out, sizeof out));
    EXPECT_STREQ("\\\\srv\\s", withoutDevicePrefix("\\\\?\\unc\\srv\\s", out, sizeof out));
    EXPECT_STREQ("\\\\srv\\s", withoutDevicePrefix("\\\\srv\\s", out, sizeof out));
    // a share path cut to fit would name another path: none then
    EXPECT_EQ(nullptr, withoutDevicePrefix(("\\\\?\\UNC\\srv\\" + std::string(40, 'x')).c_str(), out, sizeof out));
    EXPECT_EQ(nullptr, withoutDevicePrefix(nullptr, out, sizeof out));
}

TEST(LinkSafetyRules, OwnFileNamesBesideTheName)
{
    struct Case {
        const char *name;
        unsigned number;
        const char *own;
    } cases[] = {
        {"errors.log", 1, "errors-1.log"},  {"wizard.log", 12, "wizard-12.log"},
        {"tavrix-cleanup.log", 2, "tavrix-cleanup-2.log"}, {"__qivtest.zos", 1, "__qivtest-1.zos"},
        {"README", 3, "README-3"},          {".log", 1, ".log-1"},
        {"a.b.log", 1, "a.b-1.log"},
    };
    for (const Case &c : cases) {
        char out[64];
        ASSERT_TRUE(ownFileName(c.name, c.number, out, sizeof out)) << c.name;
        EXPECT_STREQ(c.own, out);
    }
    char small[12];
    EXPECT_FALSE(ownFileName("errors.log", 1, small, 12)) << "\"errors-1.log\" needs 13 bytes";
    char fits[13];
    EXPECT_TRUE(ownFileName("errors.log", 1, fits, sizeof fits));
    EXPECT_FALSE(ownFileName("", 1, fits, sizeof fits));
    EXPECT_FALSE(ownFileName(nullptr, 1, fits, sizeof fits));
}

TEST(RemovalPatienceRules, OnlyRefusalsThatPassAreWaitedFor)
{
    struct Case {
        unsigned long error;
        bool passing;
    } cases[] = {
        {5, true},    // access denied: a file pending deletion
        {32, true},   // sharing violation
        {33, true},   // lock violation
        {145, true},  // folder not yet empty
        {303, true},  // delete pending
        {0, false},   {2, false},  // not found
        {3, false},   // path not found
        {19, false},  // write protected
        {123, false}, // bad name
        {4390, false}, // not a reparse point
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.passing, isPassingRemovalError(c.error)) << c.error;
    EXPECT_TRUE(patienceLeft(0, RemovalPatienceMs));
    EXPECT_TRUE(patienceLeft(RemovalPatienceMs - 1, RemovalPatienceMs));
    EXPECT_FALSE(patienceLeft(RemovalPatienceMs, RemovalPatienceMs));
    EXPECT_FALSE(patienceLeft(0, 0));
    EXPECT_LE(RemovalPatienceStepMs * 10, RemovalPatienceMs) << "short steps";
}

} // namespace
