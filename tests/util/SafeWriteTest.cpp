// Writes into a folder that others can change, on the real file system
// under Wine: an elevated run never writes through a hard link or a
// symbolic link (made from Linux, as Wine opens through them the way Windows
// does), still hands over what it meant to write in a file of its own, and
// a standard user's run writes as it always has.
#include "TestSupport.h"

#include "FileLinks.h"
#include "util/RunRights.h"
#include "util/SafeWrite.h"

namespace {

class SafeWriteTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        overrideRunRightsForTest(RunRightsSystem);
        theirs = folder->path() + "-theirs";
        makeFolders(theirs);
        writeFileText(theirs + "\\system.ini", "system file\n");
        makeFolders(folder->file("start"));
        start = folder->file("start");
    }
    void TearDown() override
    {
        restoreRunRightsFromToken();
        removeTree(theirs);
        SandboxTest::TearDown();
    }
    // what one kind of link left in the start folder goes before the next kind
    void clearStart(std::initializer_list<const char *> links, std::initializer_list<const char *> files)
    {
        for (const char *link : links)
            removeLink(start + "\\" + link);
        for (const char *file : files)
            DeleteFileA((start + "\\" + file).c_str());
    }
    std::string theirs;
    std::string start;
};

std::string appendLine(const std::string &folder, const char *name, SafeTarget *target)
{
    FILE *file = openAppendSafely(folder.c_str(), name, 1, target);
    if (!file)
        return "";
    fputs("the run's line\n", file); // a text file: the line ends in CR LF
    fclose(file);
    return target->path;
}

TEST_F(SafeWriteTest, PlainFileIsAppendedAndAMissingOneCreated)
{
    writeFileText(start + "\\errors.log", "earlier\n");
    SafeTarget target;
    EXPECT_EQ(start + "\\errors.log", appendLine(start, "errors.log", &target));
    EXPECT_EQ(LinkSafe, target.refused);
    EXPECT_FALSE(target.ownFile);
    EXPECT_EQ("earlier\nthe run's line\r\n", readFileText(start + "\\errors.log"));

    EXPECT_EQ(start + "\\new.log", appendLine(start, "new.log", &target));
    EXPECT_EQ(LinkSafe, target.refused);
    EXPECT_EQ("the run's line\r\n", readFileText(start + "\\new.log"));
}

TEST_F(SafeWriteTest, LinkedNameIsLeftAloneAndTheLineGoesToAFileOfItsOwn)
{
    for (LinkKind kind : EveryLinkKind) {
        SCOPED_TRACE(linkKindName(kind));
        ASSERT_TRUE(makeLink(kind, theirs + "\\system.ini", start + "\\errors.log"));
        // a file of that name is there already: the next free one is taken
        writeFileText(start + "\\errors-1.log", "someone's\n");
        SafeTarget target;
        EXPECT_EQ(start + "\\errors-2.log", appendLine(start, "errors.log", &target));
        EXPECT_NE(LinkSafe, target.refused);
        EXPECT_TRUE(target.ownFile);
        EXPECT_STREQ("errors-2.log", target.name);
        EXPECT_EQ("system file\n", readFileText(theirs + "\\system.ini")) << "the file behind the link";
        EXPECT_EQ("the run's line\r\n", readFileText(start + "\\errors-2.log"));
        EXPECT_EQ("someone's\n", readFileText(start + "\\errors-1.log"));

        // appending a whole file goes the same way
        writeFileText(folder->file("wizard.log"), "wizard\n");
        ASSERT_TRUE(makeLink(kind, theirs + "\\system.ini", start + "\\wizard.log"));
        EXPECT_TRUE(appendFileSafely(folder->file("wizard.log").c_str(), start.c_str(), "wizard.log", &target));
        EXPECT_EQ(start + "\\wizard-1.log", std::string(target.path));
        EXPECT_EQ("wizard\n", readFileText(start + "\\wizard-1.log"));
        EXPECT_EQ("system file\n", readFileText(theirs + "\\system.ini"));

        clearStart({"errors.log", "wizard.log"}, {"errors-1.log", "errors-2.log", "wizard-1.log"});
    }
}

TEST_F(SafeWriteTest, DanglingLinkAndLinkedFolderOnTheWayAreNotFollowed)
{
    // a link to a name that does not exist yet: opening it would create it there
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\created.ini", start + "\\errors.log"));
    SafeTarget target;
    EXPECT_EQ(start + "\\errors-1.log", appendLine(start, "errors.log", &target));
    EXPECT_FALSE(fileExists(theirs + "\\created.ini"));

    // the folder itself leads elsewhere: a file there is not the file meant,
    // and a new one there would be made through the link too
    ASSERT_TRUE(makeSymbolicLink(theirs, folder->file("linked")));
    writeFileText(theirs + "\\errors.log", "theirs\n");
    EXPECT_EQ("", appendLine(folder->file("linked"), "errors.log", &target));
    EXPECT_EQ(LinkElsewhere, target.refused);
    EXPECT_EQ("theirs\n", readFileText(theirs + "\\errors.log"));
    EXPECT_FALSE(fileExists(theirs + "\\errors-1.log")) << "a file made through the link goes again";
    removeLink(folder->file("linked"));
}

TEST_F(SafeWriteTest, StandardUserWritesAsBefore)
{
    overrideRunRightsForTest(RunRightsStandardUser);
    ASSERT_TRUE(makeHardLink(theirs + "\\system.ini", start + "\\errors.log"));
    SafeTarget target;
    EXPECT_EQ(start + "\\errors.log", appendLine(start, "errors.log", &target));
    EXPECT_EQ(LinkSafe, target.refused);
    EXPECT_EQ("system file\nthe run's line\r\n", readFileText(theirs + "\\system.ini"));
}

TEST_F(SafeWriteTest, WriteTestNeverTouchesANameThatIsThere)
{
    for (LinkKind kind : EveryLinkKind) {
        SCOPED_TRACE(linkKindName(kind));
        ASSERT_TRUE(makeLink(kind, theirs + "\\system.ini", start + "\\__qivtest.zos"));
        EXPECT_TRUE(folderTakesNewFiles(start.c_str(), "__qivtest.zos"));
        EXPECT_EQ("system file\n", readFileText(theirs + "\\system.ini"));
        EXPECT_TRUE(fileExists(start + "\\__qivtest.zos")) << "the link stays";
        EXPECT_FALSE(fileExists(start + "\\__qivtest-1.zos")) << "the probe went with its handle";
        clearStart({"__qivtest.zos"}, {});
    }
    EXPECT_TRUE(folderTakesNewFiles(start.c_str(), "__qivtest.zos"));
    EXPECT_FALSE(fileExists(start + "\\__qivtest.zos"));
    EXPECT_FALSE(folderTakesNewFiles((start + "-missing").c_str(), "__qivtest.zos"));
    EXPECT_FALSE(folderTakesNewFiles("Z:\\sys", "__qivtest.zos")) << "takes no new files, even from root";
    EXPECT_FALSE(folderTakesNewFiles("", "__qivtest.zos"));
}

} // namespace
