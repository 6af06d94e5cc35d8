// The removal of a checked folder below the file layer, in-process (so
// that the x86 lane runs it in its own 32-bit build too): a folder put
// under the checked folder's name after the check is not entered, a link
// inside goes by itself and what it leads to stays, and a package's tree
// goes whole; each by the kernel32 calls (Vista on) and by ntdll's (before
// Vista). Wine cannot make junctions: that a junction inside is removed as
// itself only Windows shows (the same rule serves it, tests/launchcleanuprules).
#include "TestSupport.h"

#include <sstream>

#include "cleanup/FolderRemoval.h"
#include "cleanup/RemovalCalls.h"
#include "launch/TempJvmFolder.h"
#include "FileLinks.h"
#include "UnicodeFolders.h"

namespace {

std::string scratchFolder(const std::string &hint)
{
    static int counter = 0;
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::ostringstream name;
    name << std::string(temp, length) << "tavrix-removal-" << hint << "-" << GetCurrentProcessId() << "-"
         << ++counter;
    return name.str();
}

// A package-like tree: files, a read-only one, nested folders, an empty one.
void makeTree(const std::string &folder)
{
    makeFolders(folder + "\\lib\\deeper");
    makeFolders(folder + "\\empty");
    writeFileText(folder + "\\qiv.control", "jvmMinVersion=1.4\r\n");
    writeFileText(folder + "\\installer.exe", "stands for the installer");
    writeFileText(folder + "\\lib\\deeper\\a b.txt", "deep");
    writeFileText(folder + "\\readonly.txt", "kept by its attribute");
    SetFileAttributesA((folder + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
}

FileKey keyOf(const std::string &folder)
{
    FileKey key;
    EXPECT_TRUE(fileKeyOf(folder.c_str(), &key)) << folder;
    return key;
}

std::string leftText(const RemovalLeftovers &left)
{
    char *text = leftoverText(&left);
    std::string result = text ? text : "";
    free(text);
    return result;
}

// Every test runs once by each call set this system has.
class FolderRemovalTest : public ::testing::TestWithParam<RemovalCallSet> {
protected:
    void SetUp() override
    {
        overrideRemovalCallsForTest(GetParam());
        ASSERT_EQ(GetParam(), removalCallSet()) << "this system lacks the calls";
        memset(&left, 0, sizeof left);
    }
    void TearDown() override
    {
        clearLeftovers(&left);
        restoreRemovalCallsFromSystem();
        for (const std::string &folder : made) {
            SetFileAttributesA((folder + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
            removeTree(folder);
        }
    }
    std::string folder(const std::string &hint)
    {
        made.push_back(scratchFolder(hint));
        return made.back();
    }
    RemovalLeftovers left;
    std::vector<std::string> made;
};

TEST_P(FolderRemovalTest, AFolderPutUnderTheCheckedNameIsNotEntered)
{
    std::string unpack = folder("swapped");
    makeTree(unpack);
    FileKey checked = keyOf(unpack);
    // between the check and the removal: the checked folder renamed away,
    // another folder with a file of someone else's put under its name
    std::string away = folder("away");
    ASSERT_TRUE(MoveFileA(unpack.c_str(), away.c_str()));
    makeFolders(unpack + "\\theirs");
    writeFileText(unpack + "\\theirs\\precious.txt", "not the package's");
    writeFileText(unpack + "\\precious.txt", "not the package's");

    EXPECT_FALSE(removeFolderPatiently(unpack.c_str(), &checked, NULL, 2000, &left));
    EXPECT_TRUE(fileExists(unpack + "\\precious.txt"));
    EXPECT_TRUE(fileExists(unpack + "\\theirs\\precious.txt"));
    EXPECT_EQ(RemovalStartReplaced, left.start);
    EXPECT_NE(std::string::npos, leftText(left).find("nothing deleted: the folder was replaced after its check"))
        << leftText(left);
    // the package, wherever it went, was not touched either
    EXPECT_TRUE(fileExists(away + "\\lib\\deeper\\a b.txt"));

    // and the same for the temporary JVM folder of installer.exe
    std::string jvm = unpack + "\\jvm";
    makeTree(jvm);
    FileKey jvmChecked = keyOf(jvm);
    ASSERT_TRUE(MoveFileA(jvm.c_str(), (unpack + "\\jvm-away").c_str()));
    makeFolders(jvm);
    writeFileText(jvm + "\\precious.txt", "not the package's");
    unsigned long error = 0;
    EXPECT_FALSE(removeTempJvmFolder(jvm.c_str(), &jvmChecked, &error));
    EXPECT_TRUE(fileExists(jvm + "\\precious.txt"));
    EXPECT_EQ((unsigned long)ERROR_FILE_NOT_FOUND, error);
    SetFileAttributesA((unpack + "\\jvm-away\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_P(FolderRemovalTest, ALinkInsideGoesItselfAndWhatItLeadsToStays)
{
    std::string outside = folder("outside");
    makeFolders(outside + "\\folder");
    writeFileText(outside + "\\file.txt", "someone else's file");
    writeFileText(outside + "\\hard.txt", "someone else's file with two names");
    writeFileText(outside + "\\folder\\inside.txt", "someone else's folder");
    std::string unpack = folder("links");
    makeTree(unpack);
    ASSERT_TRUE(makeSymbolicLink(outside + "\\file.txt", unpack + "\\file-link.txt"));
    ASSERT_TRUE(makeSymbolicLink(outside + "\\folder", unpack + "\\lib\\folder-link"));
    ASSERT_TRUE(makeHardLink(outside + "\\hard.txt", unpack + "\\hard-link.txt"));
    FileKey checked = keyOf(unpack);

    removeFolderPatiently(unpack.c_str(), &checked, NULL, 500, &left);

    EXPECT_TRUE(fileExists(outside + "\\file.txt"));
    EXPECT_TRUE(fileExists(outside + "\\hard.txt"));
    EXPECT_TRUE(fileExists(outside + "\\folder\\inside.txt"));
    EXPECT_EQ("someone else's file", readFileText(outside + "\\file.txt"));
    // the package's own files went; a hard link is the package's own name
    EXPECT_FALSE(fileExists(unpack + "\\hard-link.txt"));
    EXPECT_FALSE(fileExists(unpack + "\\qiv.control"));
    EXPECT_FALSE(fileExists(unpack + "\\lib\\deeper\\a b.txt"));
    // Windows opens a symbolic link itself and removes it; Wine 8.0 opens
    // through it (a handle that shows the target's path), and deleting that
    // handle would delete the target: there the link stays, named in the log
    std::string text = leftText(left);
    for (const char *link : {"\\file-link.txt", "\\lib\\folder-link"}) {
        bool gone = GetFileAttributesA((unpack + link).c_str()) == INVALID_FILE_ATTRIBUTES;
        bool named = text.find(unpack + link + " (error 4390)") != std::string::npos;
        EXPECT_TRUE(gone || named) << link << ": " << text;
        if (!gone)
            removeLink(unpack + link);
    }
}

TEST_P(FolderRemovalTest, APackageTreeGoesWholeAndAKeptFileStays)
{
    std::string unpack = folder("whole");
    makeTree(unpack);
    // a name beyond the code page, which the 8-bit search could not delete by
    std::wstring wide = wideOf(unpack) + L"\\\x0141\x00f3d\x017a \x30e6.log";
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    FileKey checked = keyOf(unpack);
    std::string keep = unpack + "\\installer.exe";

    EXPECT_FALSE(removeFolderPatiently(unpack.c_str(), &checked, keep.c_str(), 500, &left));
    EXPECT_EQ(0u, left.count) << leftText(left);
    EXPECT_TRUE(fileExists(keep));
    EXPECT_FALSE(fileExists(unpack + "\\readonly.txt"));
    EXPECT_FALSE(isFolder(unpack + "\\lib"));
    EXPECT_FALSE(isFolder(unpack + "\\empty"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(wide.c_str()));

    EXPECT_TRUE(removeFolderPatiently(unpack.c_str(), &checked, NULL, 500, &left)) << leftText(left);
    EXPECT_FALSE(isFolder(unpack));
    // gone already is done
    EXPECT_TRUE(removeFolderTree(unpack.c_str(), &checked, NULL, &left));
}

TEST_P(FolderRemovalTest, AHeldFileStaysWithItsErrorAndGoesOnceLetGo)
{
    std::string unpack = folder("held");
    makeTree(unpack);
    FileKey checked = keyOf(unpack);
    HANDLE held = CreateFileA((unpack + "\\lib\\deeper\\a b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(removeFolderTree(unpack.c_str(), &checked, NULL, &left));
    EXPECT_NE(std::string::npos, leftText(left).find(unpack + "\\lib\\deeper\\a b.txt (error 32)")) << leftText(left);
    EXPECT_FALSE(fileExists(unpack + "\\qiv.control"));
    CloseHandle(held);
    EXPECT_TRUE(removeFolderPatiently(unpack.c_str(), &checked, NULL, 2000, &left)) << leftText(left);
    EXPECT_FALSE(isFolder(unpack));
}

INSTANTIATE_TEST_SUITE_P(CallSets, FolderRemovalTest, ::testing::Values(RemovalCallsKernel32, RemovalCallsNtdll),
                         [](const ::testing::TestParamInfo<RemovalCallSet> &info) {
                             return std::string(info.param == RemovalCallsKernel32 ? "Kernel32" : "Ntdll");
                         });

} // namespace
