#include <gtest/gtest.h>

#include <string>

#include "util/text.h"

namespace {

TEST(BoundedText, CopiesAndAppendsAreCutToCapacity)
{
    char buffer[8];
    EXPECT_EQ(7u, textCopy(buffer, sizeof buffer, "abcdefghijk"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_EQ(3u, textCopy(buffer, sizeof buffer, "abc"));
    EXPECT_EQ(7u, textAppend(buffer, sizeof buffer, "defghij"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_EQ(0u, textCopy(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(2u, textCopyN(buffer, sizeof buffer, "abcdef", 2));
    EXPECT_STREQ("ab", buffer);
    EXPECT_EQ(7u, textFormat(buffer, sizeof buffer, "%s-%d", "value", 12345));
    EXPECT_STREQ("value-1", buffer);

    // a capacity of one holds only the terminator
    char one[1] = {'x'};
    EXPECT_EQ(0u, textAppend(one, sizeof one, "abc"));
    EXPECT_EQ('\0', one[0]);
}

TEST(BoundedText, AppendTerminatesATextThatWasNotTerminated)
{
    char buffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(3u, textAppend(buffer, sizeof buffer, "xyz"));
    EXPECT_STREQ("abc", buffer);
}

TEST(BoundedText, CaseRulesTouchOnlyAsciiLetters)
{
    char text[] = "ABC\xC3\x89z-Q";
    textLowerAscii(text);
    EXPECT_STREQ("abc\xC3\x89z-q", text);
    EXPECT_EQ(0, textCompareNoCase("Java Plug-in", "JAVA PLUG-IN"));
    EXPECT_NE(0, textCompareNoCase("Java", "Javaw"));
    EXPECT_TRUE(textStartsWith("configureWinRegistry=true", "configureWinRegistry"));
    EXPECT_FALSE(textStartsWith("config", "configureWinRegistry"));

    char line[] = "C:\\Start Folder  \r\n";
    textTrimLineEnd(line);
    EXPECT_STREQ("C:\\Start Folder", line);
}

TEST(BoundedText, AllocFormatSizesFromItsInputs)
{
    std::string big(100000, 'x');
    char *text = textAllocFormat("%s|%s", big.c_str(), "end");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(big.size() + 4, strlen(text));
    free(text);
}

} // namespace
