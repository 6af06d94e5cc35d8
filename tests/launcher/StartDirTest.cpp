#include "TestSupport.h"

#include <algorithm>

#include "launcher/StartDir.h"

namespace {

class StartDirTest : public SandboxTest {};

std::string startDir()
{
    std::vector<char> output(StartDirCapacity + 100, '#');
    getStartDir(output.data());
    EXPECT_NE(output.end(), std::find(output.begin(), output.begin() + StartDirCapacity, '\0'));
    return std::string(output.data());
}

TEST_F(StartDirTest, FirstLineWithoutTrailingBlanksAndLineEnds)
{
    struct {
        const char *content;
        const char *expected;
    } cases[] = {
        {"C:\\Downloads\r\n", "C:\\Downloads"},
        {"C:\\Downloads", "C:\\Downloads"},
        {"C:\\Downloads   \r\n", "C:\\Downloads"},
        {"C:\\Downloads \r \r\n", "C:\\Downloads"},
        {"C:\\Downloads\r\r\n", "C:\\Downloads"},
        {"C:\\My Downloads\\x\nsecond line\n", "C:\\My Downloads\\x"},
        {"\tC:\\tabs\t\r\n", "\tC:\\tabs\t"}, // tabs are not blanks
        {"  C:\\leading\r\n", "  C:\\leading"},
        {"", ""},
        {"   \r\n", ""},
        {"\r\nC:\\second\r\n", ""},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFileText("startdir.txt", c.content));
        EXPECT_EQ(c.expected, startDir()) << "[" << c.content << "]";
    }
}

TEST_F(StartDirTest, MissingOrUnreadableFileGivesAnEmptyStartFolder)
{
    EXPECT_EQ("", startDir());
    CreateDirectoryA("startdir.txt", NULL); // a folder of that name cannot be read
    EXPECT_EQ("", startDir());
}

TEST_F(StartDirTest, VeryLongLineIsCutTo4999Characters)
{
    std::string line(6000, 'd');
    writeFileText("startdir.txt", "C:\\" + line + "\r\n");
    std::string result = startDir();
    EXPECT_EQ(4999u, result.size());
    EXPECT_EQ("C:\\" + line.substr(0, 4996), result);
}

} // namespace
