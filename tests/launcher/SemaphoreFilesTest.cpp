#include "TestSupport.h"

#include "launcher/SemaphoreFiles.h"

namespace {

class SemaphoreFilesTest : public SandboxTest {};

TEST_F(SemaphoreFilesTest, PathIsFolderBackSlashName)
{
    char path[SemaphorePathCapacity];
    EXPECT_TRUE(buildSemaphorePath(path, sizeof path, "C:\\pkg", "__qivinstall.sem"));
    EXPECT_STREQ("C:\\pkg\\__qivinstall.sem", path);
}

TEST_F(SemaphoreFilesTest, PathThatDoesNotFitIsLeftEmptyNotCut)
{
    // A cut path could name another file, which the worker would then delete.
    std::string folder = "C:\\" + std::string(40, 'f');
    std::string whole = folder + "\\__qivshow.sem";
    std::vector<char> path(whole.size() + 1);
    EXPECT_TRUE(buildSemaphorePath(path.data(), path.size(), folder.c_str(), "__qivshow.sem"));
    EXPECT_EQ(whole, path.data());
    path.assign(whole.size(), '#');
    EXPECT_FALSE(buildSemaphorePath(path.data(), path.size(), folder.c_str(), "__qivshow.sem"));
    EXPECT_STREQ("", path.data());

    std::string huge(6000, 'h');
    char buffer[SemaphorePathCapacity];
    EXPECT_FALSE(buildSemaphorePath(buffer, sizeof buffer, huge.c_str(), "__qivinstall.sem"));
    EXPECT_STREQ("", buffer);
}

TEST_F(SemaphoreFilesTest, WritesOkInTextModeAndTruncates)
{
    std::string path = folder->file("__qivinstall.sem");
    writeFileText(path, "an older and longer content\r\n");
    EXPECT_TRUE(writeSemaphoreFile(path.c_str()));
    EXPECT_EQ("ok\r\n", readFileText(path));
    EXPECT_TRUE(semaphoreExists(path.c_str()));
    remove(path.c_str());
    EXPECT_FALSE(semaphoreExists(path.c_str()));
}

TEST_F(SemaphoreFilesTest, FileThatCannotBeWrittenIsAbsent)
{
    std::string inMissingFolder = folder->file("missing\\__qivshow.sem");
    EXPECT_FALSE(writeSemaphoreFile(inMissingFolder.c_str()));
    EXPECT_FALSE(semaphoreExists(inMissingFolder.c_str()));
    EXPECT_FALSE(writeSemaphoreFile(""));
    EXPECT_FALSE(semaphoreExists(""));
    EXPECT_FALSE(semaphoreExists(nullptr));
}

} // namespace
