// The text rules of the JVM search: the version rule, the version line of
// the test class, the version split, the Java home of a launcher, and the
// test run's argument quoting. Plain text, no platform calls.
#include <gtest/gtest.h>

#include <string>

#include "jvm/find/JvmVersion.h"
#include "jvm/find/TestJvmCommand.h"
#include "jvm/find/VersionRule.h"

namespace {

struct RuleCase {
    const char *required;
    const char *minimum;
    const char *maximum;
    const char *found;
    bool accepted;
};

// Bounds match as text over their own length, never as numbers.
const RuleCase ruleCases[] = {
    // no bounds: anything goes, the empty version too
    {"", "", "", "1.4.2_05", true},
    {"", "", "", "", true},
    {"", "", "", "no digits at all", true},
    // a required version accepts exactly what begins with it
    {"1.4", "", "", "1.4", true},
    {"1.4", "", "", "1.4.2_05", true},
    {"1.4", "", "", "1.40", true},
    {"1.4", "", "", "1.3.1", false},
    {"1.4", "", "", "1.5", false},
    {"1.4", "", "", "1", false},
    {"1.4", "", "", "", false},
    {"1.4.2", "", "", "1.4", false},
    // letters compare without regard to case
    {"1.4.2-b1", "", "", "1.4.2-B1", true},
    {"1.4.2-B1", "", "", "1.4.2-b1", true},
    {"1.4.2-b1", "", "", "1.4.2-b2", false},
    // with a required version the minimum and maximum play no part
    {"1.4", "1.5", "1.3", "1.4.2", true},
    {"1.4", "1.3", "1.5", "1.5.0", false},
    // minimum and maximum
    {"", "1.3", "1.4", "1.3.1", true},
    {"", "1.3", "1.4", "1.4.2", true},
    {"", "1.3", "1.4", "1.4", true},
    {"", "1.3", "1.4", "1.3", true},
    {"", "1.3", "1.4", "1.2.2", false},
    {"", "1.3", "1.4", "1.5.0", false},
    {"", "1.3", "1.4", "1.10", false},
    {"", "1.3", "", "1.10.0", false},   // its first three characters, 1.1, are below 1.3
    {"", "1.3", "", "1.9", true},
    {"", "1.3", "", "", false},         // the empty text is below any minimum
    {"", "1.4.2", "", "1.4", false},    // a version that ends first is the smaller
    {"", "", "1.4", "1.4.9_99", true},  // a maximum matches every version that begins with it
    {"", "", "1.4", "1.3", true},
    {"", "", "1.4", "1.5", false},
    {"", "", "1.4.2", "1.4", true},
    {"", "", "1.4", "", true},
    // letters among digits: lower-case letters above digits, '_' below letters
    {"", "1.4.5", "", "1.4.a", true},
    {"", "1.4.5", "", "1.4.A", true},
    {"", "", "1.4.2_a", "1.4.2_B", false}, // b is above a in lower case (B is below a as a byte)
    {"", "", "1.4.2a", "1.4.2_05", true},  // '_' is below 'a' (above 'A')
    {"", "1.4.2-RC", "1.4.2-rc", "1.4.2-rc", true},
};

TEST(VersionRuleTest, DecidesEveryCaseAsText)
{
    for (const RuleCase &c : ruleCases)
        EXPECT_EQ(c.accepted, versionMeetsRule(c.required, c.minimum, c.maximum, c.found) != 0)
            << "required '" << c.required << "' min '" << c.minimum << "' max '" << c.maximum << "' found '"
            << c.found << "'";
}

TEST(VersionRuleTest, NullTextsAreEmpty)
{
    EXPECT_TRUE(versionMeetsRule(NULL, NULL, NULL, NULL));
    EXPECT_FALSE(versionMeetsRule("1.4", NULL, NULL, NULL));
    EXPECT_TRUE(versionMeetsRule(NULL, "1.3", NULL, "1.3.1"));
}

TEST(VersionRuleTest, BoundsLongerThanTheVersionReadNoFurther)
{
    std::string bound(300, '1');
    EXPECT_FALSE(versionMeetsRule(bound.c_str(), "", "", "1"));
    EXPECT_TRUE(versionMeetsRule("", "", bound.c_str(), "1"));
    EXPECT_FALSE(versionMeetsRule("", bound.c_str(), "", "1"));
}

struct LineCase {
    const char *line;
    const char *version;
};

const LineCase lineCases[] = {
    {"1.4.2_05\n", "1.4.2_05"},
    {"1.4.2_05\r\n", "1.4.2_05"},
    {"1.3.0-beta", "1.3.0"},
    {"java version 1.4.2_05 (build b06)\n", "1.4.2_05 (build b06"},
    {"1.8.0_292-b10\n", "1.8.0_292-b10"},
    {"no version here\n", ""},
    {"", ""},
    {"7", "7"},
    {"abc9", "9"},
    {"9abc", "9"},
    {"\x01\xff" "1\xfe", "1"},
    {"v1.7.0 \t\n", "1.7.0"},
};

TEST(VersionLineTest, KeepsTheStretchFromTheFirstDigitToTheLast)
{
    for (const LineCase &c : lineCases) {
        char line[200];
        snprintf(line, sizeof line, "%s", c.line);
        extractVersionText(line);
        EXPECT_STREQ(c.version, line) << "line '" << c.line << "'";
    }
}

TEST(VersionLineTest, ALongLineStaysInItsBuffer)
{
    std::string text = "version " + std::string(997, '5') + " end";
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    extractVersionText(line.data());
    EXPECT_EQ(std::string(997, '5'), std::string(line.data()));
}

struct SplitCase {
    const char *version;
    const char *head;
    const char *micro;
};

const SplitCase splitCases[] = {
    {"1.4", "1.4", "0"},
    {"1.4.2", "1.4", "2"},
    {"1.4.2_05", "1.4", "2_05"},
    {"1.4.2.1", "1.4.2", "1"},
    {"14", "14", "0"},
    {"", "", "0"},
    {"1.", "1.", "0"},
    {"1.4.", "1.4", ""},
    {"..", ".", ""},
    {"1.3.1-beta", "1.3", "1-beta"},
};

TEST(ParseVersionTest, SplitsAtTheLastDotOfAVersionWithTwoDots)
{
    for (const SplitCase &c : splitCases) {
        char head[64];
        char micro[64];
        parseVersion(c.version, head, micro);
        EXPECT_STREQ(c.head, head) << "version '" << c.version << "'";
        EXPECT_STREQ(c.micro, micro) << "version '" << c.version << "'";
    }
}

TEST(ParseVersionTest, SmallBuffersAreCutNotOverrun)
{
    char buffer[16];
    memset(buffer, '#', sizeof buffer);
    char *head = buffer;          // 4 bytes
    char *micro = buffer + 8;     // 3 bytes
    parseVersion("1.4.2_05", head, 4, micro, 3);
    EXPECT_STREQ("1.4", head);
    EXPECT_STREQ("2_", micro);
    for (int i = 4; i < 8; i++)
        EXPECT_EQ('#', buffer[i]);
    for (int i = 11; i < 16; i++)
        EXPECT_EQ('#', buffer[i]);

    std::string longVersion = "1." + std::string(300, '4') + ".2";
    char smallHead[100];
    char smallMicro[100];
    parseVersion(longVersion.c_str(), smallHead, smallMicro);
    EXPECT_EQ(99u, strlen(smallHead));
    EXPECT_STREQ("2", smallMicro);
}

struct MicroCase {
    const char *name;     // the version subkey
    const char *micro;    // its "MicroVersion"; null: none
    const char *required; // the rule
    const char *minimum;
    const char *version;  // as the search tests it
};

const MicroCase microCases[] = {
    {"1.4", "2", "", "", "1.4.2"},
    {"1.4", "", "", "", "1.4."},
    {"1.4", NULL, "1.4.2_05", "1.3.1", "1.4.2_05"}, // the required version's micro part
    {"1.4", NULL, "", "1.3.1", "1.4.1"},            // else the minimum's
    {"1.4", NULL, "1.4", "1.3.1", "1.4.0"},         // a rule with one dot: "0"
    {"1.4", NULL, "", "", "1.4.0"},
    {"1.4", NULL, "..", "", "1.4."},
};

TEST(MicroPartTest, CompletesTheRegistryVersion)
{
    for (const MicroCase &c : microCases) {
        char version[64];
        textCopy(version, sizeof version, c.name);
        if (c.micro)
            appendMicroPart(version, sizeof version, c.micro);
        else
            appendRuleMicroPart(version, sizeof version, c.required, c.minimum);
        EXPECT_STREQ(c.version, version) << c.name << " " << (c.micro ? c.micro : "(none)") << " " << c.required;
    }

    // a full buffer is cut, never overrun
    char buffer[12];
    memset(buffer, '#', sizeof buffer);
    textCopy(buffer, 8, "1.4");
    appendMicroPart(buffer, 8, "2_05_b06");
    EXPECT_STREQ("1.4.2_0", buffer);
    appendRuleMicroPart(buffer, 8, "1.4.2", NULL);
    EXPECT_STREQ("1.4.2_0", buffer);
    for (int i = 8; i < 12; i++)
        EXPECT_EQ('#', buffer[i]);
}

struct HomeCase {
    const char *path;
    const char *home;
};

const HomeCase homeCases[] = {
    {"C:\\Program Files\\Java\\j2re1.4.2\\bin\\java.exe", "C:\\Program Files\\Java\\j2re1.4.2"},
    {"C:\\jdk1.3\\jre\\bin\\javaw.exe", "C:\\jdk1.3\\jre"},
    {"C:\\java\\java.exe", "C:\\java"},
    {"java.exe", "java.exe"},
    {"D:\\robin\\bin\\java.exe", "D:\\robin"},
    {"D:\\cabinet\\java.exe", "D:\\ca"},
    {"D:\\bin\\tools\\bin\\java.exe", "D:\\bin\\tools"},
    {"bin\\java.exe", ""},
    {"C:\\Java\\jre\\BIN\\java.exe", "C:\\Java\\jre\\BIN"}, // "bin" is matched case-sensitively
    {"C:\\binaries\\jre\\java.exe", "C:"},
    {"\\java.exe", ""},
    {"C:\\jre\\bin\\", "C:\\jre"},
    {"", ""},
};

TEST(JavaHomeDirectoryTest, CutsTheLauncherFolderAtItsLastBin)
{
    for (const HomeCase &c : homeCases) {
        char home[200];
        getJavaHomeDirectory(c.path, home);
        EXPECT_STREQ(c.home, home) << "path '" << c.path << "'";
    }
}

TEST(JavaHomeDirectoryTest, ASmallBufferIsCutNotOverrun)
{
    char buffer[12];
    memset(buffer, '#', sizeof buffer);
    getJavaHomeDirectory("C:\\Program Files\\Java\\bin\\java.exe", buffer, 8);
    EXPECT_STREQ("C:\\Prog", buffer);
    for (int i = 8; i < 12; i++)
        EXPECT_EQ('#', buffer[i]);
}

struct QuoteCase {
    const char *argument;
    const char *quoted;
};

const QuoteCase quoteCases[] = {
    {"C:\\pkg", "C:\\pkg"},
    {"", ""},
    {"C:\\Documents and Settings\\u\\Temp\\pkg", "\"C:\\Documents and Settings\\u\\Temp\\pkg\""},
    {"C:\\a b\\", "\"C:\\a b\\\\\""},
    {"a\\\"b c", "\"a\\\\\\\"b c\""},
    {"tab\there", "\"tab\there\""},
};

TEST(TestJvmCommandTest, QuotesAnArgumentWithABlankSoItStaysOne)
{
    for (const QuoteCase &c : quoteCases) {
        char *quoted = quoteTestArgument(c.argument);
        ASSERT_NE(nullptr, quoted);
        EXPECT_STREQ(c.quoted, quoted) << "argument '" << c.argument << "'";
        free(quoted);
    }
}

TEST(TestJvmCommandTest, TheLauncherIsNamedByItsFileName)
{
    EXPECT_STREQ("java.exe", launcherFileName("C:\\jre\\bin\\java.exe"));
    EXPECT_STREQ("java.exe", launcherFileName("java.exe"));
    EXPECT_STREQ("", launcherFileName("C:\\jre\\"));
}

} // namespace
