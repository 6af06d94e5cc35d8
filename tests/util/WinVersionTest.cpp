/*
 * Checks that WinVersion tells the NT family from the others by the version word, asks for that
 * word once per object, and traces a bad version only when jinstall.log is already there. The
 * fixture swaps the static pointer WinVersion::getVersionWord for a fake that returns a word set
 * by the test, and puts the old pointer back afterwards. The last test leaves the pointer alone
 * and so gets the platform's own answer.
 */
#include "TestSupport.h"

#include "util/WinVersion.h"

namespace {

// Puts a chosen version word in place of the platform's and counts the asks.
class WinVersionTest : public SandboxTest {
protected:
    static unsigned long word;
    static int asks;
    static unsigned long fakeVersionWord()
    {
        asks++;
        return word;
    }
    void SetUp() override
    {
        SandboxTest::SetUp();
        saved = WinVersion::getVersionWord;
        WinVersion::getVersionWord = fakeVersionWord;
        asks = 0;
    }
    void TearDown() override
    {
        WinVersion::getVersionWord = saved;
        SandboxTest::TearDown();
    }
    unsigned long (*saved)();
};
unsigned long WinVersionTest::word;
int WinVersionTest::asks;

TEST_F(WinVersionTest, VersionWordDecidesTheFamilyAndIsAskedOnce)
{
    // A clear top bit means NT. With it set, the low byte decides the trace: 0xC0000A04 has 4
    // there and stays quiet, 0x80000A03 has 3 and is traced.
    struct Case {
        unsigned long word;
        const char *host;
        bool nt;
        bool traced;
    } cases[] = {
        {0x1DB10106UL, "Windows 7", true, false},
        {0x0A280105UL, "Windows XP", true, false},
        {0x05650004UL, "Windows NT 4.0", true, false},
        {0x00000003UL, "NT 3.51 (top bit clear)", true, false},
        {0xC0000004UL, "Windows 95", false, false},
        {0xC0000A04UL, "Windows 98", false, false},
        {0xC0005A04UL, "Windows Me", false, false},
        {0x80000A03UL, "Win32s on Windows 3.1", false, true},
        {0x80000000UL, "major 0 with top bit", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        // Emptied for each case, so that a line traced by an earlier one is not counted again.
        ASSERT_TRUE(writeFileText("jinstall.log", ""));
        word = c.word;
        asks = 0;
        WinVersion version;
        EXPECT_EQ(c.nt, version.winNT() != 0);
        word ^= 0x80000000UL; // a second ask would now give the other family
        EXPECT_EQ(c.nt, version.winNT() != 0);
        EXPECT_EQ(1, asks);

        std::vector<std::string> lines = splitLines(readFileText("jinstall.log"));
        if (c.traced) {
            ASSERT_EQ(1u, lines.size());
            ASSERT_GE(lines[0].size(), 25u);
            EXPECT_EQ("Bad version of windows", lines[0].substr(25));
        } else {
            EXPECT_EQ(0u, lines.size());
        }
    }
}

TEST_F(WinVersionTest, BadVersionWithoutTraceFileWritesNothing)
{
    word = 0x80000003UL;
    WinVersion version;
    EXPECT_FALSE(version.winNT());
    EXPECT_FALSE(fileExists("jinstall.log"));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST(WinVersionPlatform, WineReportsTheNtFamily)
{
    WinVersion version;
    EXPECT_TRUE(version.winNT());
    EXPECT_TRUE(version.winNT());
}

} // namespace
