#include "CleanupRuns.h"
#include "TestSupport.h"
#include "UnicodeFolders.h"

#include <algorithm>

#include "launcher/CleanupStart.h"

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    return text;
}

std::string argumentFor(const char *folder)
{
    char *argument = cleanupArgument(folder);
    std::string result = argument ? argument : "(null)";
    free(argument);
    return result;
}

TEST(CleanupArgument, QuotedOnlyWhenTheFolderHoldsABlankOrATab)
{
    EXPECT_EQ("C:\\pkg", argumentFor("C:\\pkg"));
    EXPECT_EQ("C:\\pkg\\", argumentFor("C:\\pkg\\"));
    EXPECT_EQ("\"C:\\Documents and Settings\\me\\Temp\\pkg\"",
              argumentFor("C:\\Documents and Settings\\me\\Temp\\pkg"));
    EXPECT_EQ("\"C:\\a\tb\"", argumentFor("C:\\a\tb"));
    EXPECT_EQ("\"C:\\a b\\\\\"", argumentFor("C:\\a b\\")); // the quote is not escaped
    EXPECT_EQ("", argumentFor(""));
    EXPECT_EQ("", argumentFor(nullptr));
}

class CleanupStartTest : public SandboxTest {
protected:
    void plant(const std::string &unpack)
    {
        ASSERT_TRUE(CopyFileA(fakeCleanupProgram().c_str(), (unpack + "\\__cleanup.exe").c_str(), FALSE));
        ASSERT_TRUE(writeFileText(unpack + "\\cleanup.exe", "the package's clean-up program"));
    }
};

TEST_F(CleanupStartTest, SameFolderInOtherLetterCaseDeletesBothPrograms)
{
    plant(folder->path());
    EXPECT_FALSE(startOrRemoveCleanup(folder->path().c_str(), upper(folder->path()).c_str()));
    EXPECT_FALSE(fileExists("__cleanup.exe"));
    EXPECT_FALSE(fileExists("cleanup.exe"));
    EXPECT_TRUE(readCleanupRuns(folder->path()).empty());
}

// The start folder under another spelling of the unpack folder itself (its
// short form, a name beyond the code page by its short form, a trailing back
// slash, a detour through "..") is the folder the user started from: the
// clean-up program, which would delete it, is never started.
TEST_F(CleanupStartTest, SameFolderUnderAnotherSpellingIsNeverHandedOn)
{
    std::wstring base = wideOf(folder->path());
    struct Case {
        const wchar_t *name;
    } cases[] = {{L"Unpack Folder With A Long Name"}, {UnicodeProfileName}};
    for (const Case &c : cases) {
        std::wstring wide = base + L"\\" + c.name;
        ASSERT_TRUE(CreateDirectoryW(wide.c_str(), NULL));
        wchar_t shortWide[MAX_PATH];
        ASSERT_GT(GetShortPathNameW(wide.c_str(), shortWide, MAX_PATH), 0u);
        char shortForm[MAX_PATH];
        ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, shortWide, -1, shortForm, MAX_PATH, NULL, NULL), 0);
        std::string unpack = shortForm;
        ASSERT_TRUE(SetCurrentDirectoryA(unpack.c_str())) << unpack;
        // the folder as the 8-bit program names it after the move, and spellings of it
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        std::string leaf = unpack.substr(unpack.find_last_of('\\') + 1);
        char longAnsi[MAX_PATH];
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, longAnsi, MAX_PATH, NULL, NULL);
        bool ansiLongWorks = GetFileAttributesA(longAnsi) != INVALID_FILE_ATTRIBUTES;
        std::vector<std::string> spellings = {unpack, unpack + "\\", unpack + "\\..\\" + leaf};
        if (ansiLongWorks)
            spellings.push_back(longAnsi);
        for (const std::string &start : spellings) {
            plant(current);
            EXPECT_FALSE(startOrRemoveCleanup(current, start.c_str())) << current << " / " << start;
            EXPECT_FALSE(fileExists(std::string(current) + "\\__cleanup.exe")) << start;
            EXPECT_TRUE(readCleanupRuns(current).empty()) << start;
        }
        SetCurrentDirectoryA(folder->path().c_str());
    }
}

TEST_F(CleanupStartTest, EmptyStartFolderDeletesBothPrograms)
{
    plant(folder->path());
    EXPECT_FALSE(startOrRemoveCleanup(folder->path().c_str(), ""));
    EXPECT_FALSE(fileExists("__cleanup.exe"));
    EXPECT_FALSE(fileExists("cleanup.exe"));
}

TEST_F(CleanupStartTest, OtherStartFolderStartsTheCopyWithTheUnpackFolder)
{
    plant(folder->path());
    // the worker may have left the process elsewhere: the program is found by full path
    TempFolder elsewhere("elsewhere");
    EXPECT_TRUE(startOrRemoveCleanup(folder->path().c_str(), "C:\\Users\\me\\Downloads"));
    std::vector<CleanupRun> runs = waitForCleanupRuns(folder->path(), 10000);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(folder->file("__cleanup.exe"), runs[0].program);
    ASSERT_EQ(2u, runs[0].args.size());
    EXPECT_EQ("__cleanup.exe", runs[0].args[0]);
    EXPECT_EQ(folder->path(), runs[0].args[1]);
    EXPECT_TRUE(fileExists(folder->file("cleanup.exe")));
}

TEST(CleanupStartBlank, UnpackFolderWithABlankArrivesAsOneArgument)
{
    TempFolder unpack("unpack with blanks");
    ASSERT_NE(std::string::npos, unpack.path().find(' '));
    ASSERT_TRUE(CopyFileA(fakeCleanupProgram().c_str(), unpack.file("__cleanup.exe").c_str(), FALSE));
    EXPECT_TRUE(startOrRemoveCleanup(unpack.path().c_str(), "C:\\start"));
    std::vector<CleanupRun> runs = waitForCleanupRuns(unpack.path(), 10000);
    ASSERT_EQ(1u, runs.size());
    ASSERT_EQ(2u, runs[0].args.size()) << runs[0].cmdline;
    EXPECT_EQ(unpack.path(), runs[0].args[1]);
}

TEST_F(CleanupStartTest, MissingCopyIsNotStartedAndNothingElseHappens)
{
    writeFileText("cleanup.exe", "kept");
    EXPECT_FALSE(startOrRemoveCleanup(folder->path().c_str(), "C:\\start"));
    EXPECT_TRUE(fileExists("cleanup.exe"));
}

} // namespace
