// Folders for SYSTEM and the Administrators alone, made in one step, on the
// real file system under Wine: what a new name gives, what every kind of
// taken name gives, and what the pin holds.
#include "TestSupport.h"

#include "FolderSecurity.h"
#include "LinuxCommand.h"
#include "util/ProtectedFolder.h"

namespace {

class ProtectedFolderTest : public SandboxTest {};

TEST_F(ProtectedFolderTest, NewNameOnlyAndEveryTakenFormRefused)
{
    std::string here = currentFolder();
    makeFolders(here + "\\a folder");
    writeFileText(here + "\\a folder\\theirs.txt", "theirs");
    writeFileText(here + "\\a file", "theirs");
    makeFolders(here + "\\elsewhere");
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(here + "\\elsewhere"), unixPathOf(here) + "/a link"},
                                 &output))
        << output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(here) + "/nowhere", unixPathOf(here) + "/a dangling link"},
                                 &output))
        << output;
    struct Case {
        const char *name;
        ProtectedFolderResult expected;
    } cases[] = {
        {"new", ProtectedFolderCreated},
        {"a folder", ProtectedFolderTaken},
        {"a file", ProtectedFolderTaken},
        {"a link", ProtectedFolderTaken},
        {"a dangling link", ProtectedFolderTaken},
        {"missing\\below", ProtectedFolderFailed},
    };
    for (const Case &c : cases) {
        HANDLE pin = INVALID_HANDLE_VALUE;
        std::string path = here + "\\" + c.name;
        EXPECT_EQ(c.expected, createProtectedFolder(path.c_str(), 0, &pin)) << c.name;
        EXPECT_EQ(c.expected == ProtectedFolderCreated, pin != INVALID_HANDLE_VALUE) << c.name;
        if (pin != INVALID_HANDLE_VALUE)
            CloseHandle(pin);
    }
    // nothing of theirs changed, nothing written through the links
    EXPECT_EQ("theirs", readFileText(here + "\\a folder\\theirs.txt"));
    EXPECT_EQ("theirs", readFileText(here + "\\a file"));
    EXPECT_FALSE(fileExists(here + "\\nowhere"));
    EXPECT_TRUE(isFolder(here + "\\elsewhere"));
    // only the new folder is for SYSTEM and the Administrators alone
    std::string made = securityText(here + "\\new");
    EXPECT_EQ(std::vector<std::string>{}, grantsBeyondSystemAndAdministrators(made)) << made;
    if (!runningUnderWine()) {
        EXPECT_TRUE(isProtectedDacl(made)) << made;
    }
    std::string theirs = securityText(here + "\\a folder");
    EXPECT_NE(std::vector<std::string>{}, grantsBeyondSystemAndAdministrators(theirs)) << theirs;
    runLinuxCommand({"/bin/rm", "-f", unixPathOf(here) + "/a link", unixPathOf(here) + "/a dangling link"}, &output);
}

// While pinned, the folder cannot be renamed away (and another put in its
// place); a pin made to go with the folder removes it, once empty, when its
// last handle closes.
TEST_F(ProtectedFolderTest, PinHoldsTheFolderAndCanTakeItAlong)
{
    std::string here = currentFolder();
    struct Case {
        const char *name;
        Flag removeWhenClosed;
    } cases[] = {{"stays", 0}, {"goes", 1}};
    for (const Case &c : cases) {
        std::string path = here + "\\" + c.name;
        HANDLE pin = INVALID_HANDLE_VALUE;
        ASSERT_EQ(ProtectedFolderCreated, createProtectedFolder(path.c_str(), c.removeWhenClosed, &pin));
        EXPECT_FALSE(MoveFileA(path.c_str(), (path + " moved").c_str())) << c.name;
        EXPECT_FALSE(RemoveDirectoryA(path.c_str())) << c.name;
        EXPECT_TRUE(writeFileText(path + "\\inside.txt", "x")) << c.name;
        EXPECT_TRUE(DeleteFileA((path + "\\inside.txt").c_str())) << c.name;
        CloseHandle(pin);
        EXPECT_EQ(!c.removeWhenClosed, isFolder(path)) << c.name;
        EXPECT_FALSE(isFolder(path + " moved")) << c.name;
    }
}

} // namespace
