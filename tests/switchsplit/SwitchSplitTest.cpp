// Free of Windows: runs in the test build and natively under the sanitizers.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/SwitchSplit.h"

namespace {

struct SplitCase {
    const char *text; // null stands for no text at all
    bool quiet;
    bool properties;
    const char *details;
};

std::ostream &operator<<(std::ostream &out, const SplitCase &c)
{
    return out << "[" << (c.text ? c.text : "(null)") << "]";
}

struct SplitResult {
    bool quiet;
    bool properties;
    std::string details;
};

SplitResult split(const char *text)
{
    std::vector<char> details(detailsCapacityFor(text), 'x');
    Flag quiet = 7, properties = 7;
    splitSwitches(text, &quiet, &properties, details.data(), details.size());
    return {quiet != 0, properties != 0, std::string(details.data())};
}

class SwitchSplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SwitchSplitTable, SplitsAsTheRuleSays)
{
    const SplitCase &c = GetParam();
    SplitResult result = split(c.text);
    EXPECT_EQ(c.quiet, result.quiet);
    EXPECT_EQ(c.properties, result.properties);
    EXPECT_EQ(std::string(c.details), result.details);
}

TEST_P(SwitchSplitTable, WindowStaysHiddenExactlyWhenASwitchIsRecognised)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(c.quiet || c.properties, hasInstallSwitch(c.text) != 0);
}

// The examples every package author relies on.
INSTANTIATE_TEST_SUITE_P(Examples, SwitchSplitTable, ::testing::Values(
    SplitCase{"", false, false, ""},
    SplitCase{"-q", false, false, ""},
    SplitCase{"-q abc", true, false, "abc"},
    SplitCase{"-s \"C:\\My Files\\setup.properties\"", false, true, "C:\\My Files\\setup.properties"},
    SplitCase{"-s \"C:\\setup.properties\"", false, true, "\"C:\\setup.properties\""},
    SplitCase{"a -q b c", true, false, "b"},
    SplitCase{"-q -s p", true, true, "p"}));

INSTANTIATE_TEST_SUITE_P(Switches, SwitchSplitTable, ::testing::Values(
    SplitCase{nullptr, false, false, ""},
    SplitCase{"-s", false, false, ""},
    SplitCase{"x -q", false, false, ""},         // the last token is never a switch
    SplitCase{"-q ", true, false, ""},           // followed by a blank: a switch, no details
    SplitCase{"-s ", false, true, ""},
    SplitCase{"-Q abc", false, false, ""},       // case matters
    SplitCase{"-qq abc", false, false, ""},
    SplitCase{"--q abc", false, false, ""},
    SplitCase{"-q\tabc", false, false, ""},      // a tab is no separator
    SplitCase{"-q\t abc", false, false, ""},
    SplitCase{"-s a -q", false, true, "a"},
    SplitCase{"-q a b -s c", true, true, "a"},   // a later switch still counts
    SplitCase{"-q -q x", true, false, "x"}));

INSTANTIATE_TEST_SUITE_P(Tokens, SwitchSplitTable, ::testing::Values(
    SplitCase{"before -s after", false, true, "after"},
    SplitCase{"\"a b\" -q c", true, false, "c"}, // tokens before the switch are ignored
    SplitCase{"-q  abc", true, false, "abc"},    // an empty token leaves the details empty
    SplitCase{" -q x", true, false, "x"},
    SplitCase{"-q a b c", true, false, "a"},     // unquoted tokens after the details: ignored
    SplitCase{"-q a\tb c", true, false, "a\tb"},
    SplitCase{"   ", false, false, ""},          // only blanks
    SplitCase{"-q   ", true, false, ""}));

INSTANTIATE_TEST_SUITE_P(Quotes, SwitchSplitTable, ::testing::Values(
    SplitCase{"-s \"a  b\"", false, true, "a  b"},        // two blanks stay two blanks
    SplitCase{"-s \"a b c\"", false, true, "a b c"},
    SplitCase{"-s \"abc\" x", false, true, "abc\" x"},    // only the opening quote goes
    SplitCase{"-s \"abc\" x y", false, true, "abc\" x y"},
    SplitCase{"-s \"a b\" c d", false, true, "a b"},      // closed: later tokens ignored
    SplitCase{"-s \"a b\"tail", false, true, "a b"},      // cut at the closing quote
    SplitCase{"-s \"a b\" -q c", true, true, "a b"},
    SplitCase{"-s pre\"a b\"", false, true, "a b"},       // dropped up to the first quote
    SplitCase{"-s \"a\" \"b\"", false, true, "a\" "},     // quote state stays on, cut at quote
    SplitCase{"-s \"C:\\a b", false, true, "C:\\a b"},    // unbalanced: runs to the end
    SplitCase{"-s \"C:\\a b c", false, true, "C:\\a b c"},
    SplitCase{"-s a\"b c", false, true, "b c"},
    SplitCase{"-s \"", false, true, "\""},                // a lone last token is kept as it is
    SplitCase{"-s \" x", false, true, "x"},
    SplitCase{"-s \"\"\"", false, true, "\"\"\""},
    SplitCase{"-s \"\" x", false, true, "\" x"})); // empty first token: quote stays on

TEST(SwitchSplit, VeryLongCommandLinesSplitWhole)
{
    std::string path(40000, 'p');
    SplitResult plain = split(("-s " + path).c_str());
    EXPECT_TRUE(plain.properties);
    EXPECT_EQ(path, plain.details);

    std::string words;
    while (words.size() < 40000)
        words += words.empty() ? "word" : " word";
    SplitResult quoted = split(("-q \"" + words + "\" trailing").c_str());
    EXPECT_TRUE(quoted.quiet);
    EXPECT_EQ(words, quoted.details);

    SplitResult blanks = split(std::string(40000, ' ').c_str());
    EXPECT_FALSE(blanks.quiet || blanks.properties);
    EXPECT_EQ("", blanks.details);

    // many switches, one blank each
    std::string switches;
    for (int i = 0; i < 10000; i++)
        switches += "-q -s ";
    SplitResult many = split((switches + "end").c_str());
    EXPECT_TRUE(many.quiet && many.properties);
    EXPECT_EQ("end", many.details);
}

TEST(SwitchSplit, SmallDetailsBufferIsCutNeverOverrun)
{
    struct {
        const char *text;
        const char *details;
    } cases[] = {
        {"-s abcdefghijklmnop", "abcdefghi"},
        {"-s \"abc defgh ijkl mnop\"", "abc defgh"},
        {"-s \"abcd efgh ijkl\" x", "abcd efgh"},
        {"-s \"abcdefghijkl mnop", "abcdefghi"},
    };
    for (const auto &c : cases) {
        char buffer[30];
        memset(buffer, '#', sizeof buffer);
        Flag quiet, properties;
        splitSwitches(c.text, &quiet, &properties, buffer + 10, 10);
        EXPECT_STREQ(c.details, buffer + 10) << c.text;
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ('#', buffer[i]) << c.text;
            EXPECT_EQ('#', buffer[20 + i]) << c.text;
        }
    }
}

TEST(SwitchSplit, TextIsLeftUnchanged)
{
    char text[] = "-s \"a b\" c";
    char details[64];
    Flag quiet, properties;
    splitSwitches(text, &quiet, &properties, details, sizeof details);
    EXPECT_STREQ("-s \"a b\" c", text);
    EXPECT_EQ(strlen(text) + DetailsExtraCapacity, detailsCapacityFor(text));
    EXPECT_EQ((size_t)DetailsExtraCapacity, detailsCapacityFor(nullptr));
}

} // namespace
