#include "TestSupport.h"

#include <algorithm>

#include "FileLinks.h"
#include "launcher/StartDir.h"
#include "util/RunRights.h"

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

// A run that cannot name its unpack folder (exit code 8) hands its reason to
// the start folder itself; setup.exe copies nothing there. Elevated, a link
// under the name is left alone.
TEST_F(StartDirTest, ErrorsLogOfAnUnusableFolderReachesTheStartFolderNeverThroughALink)
{
    std::string start = folder->path() + "-start";
    std::string theirs = folder->path() + "-theirs";
    makeFolders(start);
    makeFolders(theirs);
    writeFileText(theirs + "\\system.ini", "system file\n");
    writeFileText("errors.log", "no usable name\n");
    writeFileText("startdir.txt", start + "\r\n");

    overrideRunRightsForTest(RunRightsSystem);
    EXPECT_TRUE(saveErrorsLogToStartFolder());
    EXPECT_EQ("no usable name\n", readFileText(start + "\\errors.log"));
    DeleteFileA((start + "\\errors.log").c_str());
    ASSERT_TRUE(makeHardLink(theirs + "\\system.ini", start + "\\errors.log"));
    EXPECT_TRUE(saveErrorsLogToStartFolder());
    EXPECT_EQ("system file\n", readFileText(theirs + "\\system.ini"));
    EXPECT_EQ("no usable name\n", readFileText(start + "\\errors-1.log"));
    restoreRunRightsFromToken();

    DeleteFileA("startdir.txt");
    EXPECT_FALSE(saveErrorsLogToStartFolder()) << "no start folder named";
    removeTree(start);
    removeTree(theirs);
}

} // namespace
