#include "TestSupport.h"

#include <direct.h>
#include <io.h>

#include <algorithm>
#include <climits>

#include "util/fileutil.h"

namespace {

class FileUtilTest : public SandboxTest {};

// Bytes that differ from chunk to chunk, so a chunk written twice, skipped
// or out of order shows.
std::string pattern(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; i++)
        data[i] = (char)((i * 131 + (i >> 9)) & 0xFF);
    return data;
}

std::string cwd()
{
    char buffer[MAX_PATH];
    return _getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Entry names of a folder in the order the platform's search gives them.
std::vector<std::string> entriesInSearchOrder(const std::string &folder)
{
    std::vector<std::string> names;
    struct _finddata_t entry;
    intptr_t search = _findfirst((folder + "\\*.*").c_str(), &entry);
    if (search == -1)
        return names;
    do {
        std::string name = entry.name;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (_findnext(search, &entry) == 0);
    _findclose(search);
    return names;
}

TEST(CopyChunks, CountFollowsTheSizeUpToTwenty)
{
    struct Case {
        long size;
        int chunks;
    } cases[] = {
        {0, 1}, {1, 1}, {29999, 1}, {30000, 2}, {59999, 2}, {60000, 3},
        {569999, 19}, {570000, 20}, {1000000, 20}, {LONG_MAX, 20},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.chunks, copyChunkCount(c.size)) << c.size;
}

TEST_F(FileUtilTest, CopyFileCopiesEverySizeAndReplacesTheDestination)
{
    // 30000 bytes take two chunks, 1,000,000 bytes twenty chunks in two
    // rounds; 1,200,001 bytes end one byte into a third round.
    const size_t sizes[] = {0, 1, 29999, 30000, 30001, 600000, 1000000, 1200001};
    for (size_t size : sizes) {
        std::string data = pattern(size);
        ASSERT_TRUE(writeFileText("source.bin", data));
        ASSERT_TRUE(writeFileText("copy.bin", std::string(700000, 'o')));
        EXPECT_TRUE(copyFile("source.bin", "copy.bin")) << size;
        EXPECT_TRUE(readFileText("copy.bin") == data) << size;
        EXPECT_TRUE(readFileText("source.bin") == data) << size;
    }
}

TEST_F(FileUtilTest, AppendFileAddsTheWholeSourceAtTheEnd)
{
    std::string data = pattern(1000000);
    ASSERT_TRUE(writeFileText("source.bin", data));

    EXPECT_TRUE(appendFile("source.bin", "new.bin")) << "absent destination is created";
    EXPECT_TRUE(readFileText("new.bin") == data);

    ASSERT_TRUE(writeFileText("log.bin", "head\n"));
    EXPECT_TRUE(appendFile("source.bin", "log.bin")) << "success, though the destination was not empty";
    EXPECT_TRUE(readFileText("log.bin") == "head\n" + data);

    ASSERT_TRUE(writeFileText("empty.bin", ""));
    EXPECT_TRUE(appendFile("empty.bin", "log.bin"));
    EXPECT_EQ(5u + data.size(), readFileText("log.bin").size());
}

TEST_F(FileUtilTest, CopyStreamCopiesTheWholeSourceAndLeavesBothOpen)
{
    std::string data = pattern(65000);
    ASSERT_TRUE(writeFileText("source.bin", data));
    FILE *in = fopen("source.bin", "rb");
    FILE *out = fopen("copy.bin", "wb");
    ASSERT_TRUE(in && out);
    fseek(in, 1234, SEEK_SET); // the copy starts from the beginning anyway
    EXPECT_TRUE(copyStream(in, out));
    EXPECT_EQ(0, fseek(in, 0, SEEK_SET)) << "source still open";
    EXPECT_EQ(4u, fwrite("tail", 1, 4, out)) << "destination still open";
    fclose(in);
    fclose(out);
    EXPECT_TRUE(readFileText("copy.bin") == data + "tail");

    EXPECT_FALSE(copyStream(NULL, NULL));
    FILE *only = fopen("source.bin", "rb");
    EXPECT_FALSE(copyStream(only, NULL));
    EXPECT_FALSE(copyStream(NULL, only));
    FILE *readOnly = fopen("copy.bin", "rb"); // every write fails
    EXPECT_FALSE(copyStream(only, readOnly));
    fclose(readOnly);
    fclose(only);
    EXPECT_TRUE(readFileText("copy.bin") == data + "tail");
}

TEST_F(FileUtilTest, MissingOrFolderSourceTouchesNoDestination)
{
    makeFolders(folder->file("folder"));
    const char *sources[] = {"missing.bin", "folder", "folder\\", ""};
    Flag (*const operations[])(const char *, const char *) = {copyFile, appendFile};
    for (auto operation : operations) {
        for (const char *source : sources) {
            ASSERT_TRUE(writeFileText("kept.bin", "keep"));
            EXPECT_FALSE(operation(source, "kept.bin")) << source;
            EXPECT_EQ("keep", readFileText("kept.bin")) << source;
            EXPECT_FALSE(operation(source, "absent.bin")) << source;
            EXPECT_FALSE(fileExists("absent.bin")) << source;
        }
    }
    EXPECT_FALSE(copyFile(NULL, "absent.bin"));
    EXPECT_FALSE(appendFile(NULL, "absent.bin"));
    EXPECT_FALSE(fileExists("absent.bin"));
}

TEST_F(FileUtilTest, CopyIntoMissingFolderLeavesNoDestination)
{
    ASSERT_TRUE(writeFileText("source.bin", pattern(40000)));
    EXPECT_FALSE(copyFile("source.bin", "nowhere\\copy.bin"));
    EXPECT_FALSE(appendFile("source.bin", "nowhere\\copy.bin"));
    EXPECT_FALSE(fileExists("nowhere"));
    EXPECT_FALSE(copyFile("source.bin", NULL));
    EXPECT_EQ(40000u, readFileText("source.bin").size());
}

TEST_F(FileUtilTest, CopyOrAppendOntoItselfKeepsTheFile)
{
    // Opening the destination would truncate the source, or, for an
    // append, keep the source growing ahead of the reads.
    std::string data = pattern(1000000);
    ASSERT_TRUE(writeFileText("self.bin", data));
    std::string names[] = {"self.bin", ".\\self.bin", "SELF.BIN", folder->file("self.bin")};
    for (const std::string &other : names) {
        EXPECT_FALSE(copyFile("self.bin", other.c_str())) << other;
        EXPECT_FALSE(appendFile("self.bin", other.c_str())) << other;
        EXPECT_TRUE(readFileText("self.bin") == data) << other;
    }
}

TEST_F(FileUtilTest, LockedSourceOrDestinationLeavesTheDestinationAsItWas)
{
    ASSERT_TRUE(writeFileText("source.bin", pattern(1000)));
    ASSERT_TRUE(writeFileText("locked.bin", "keep"));
    HANDLE lock = CreateFileA("locked.bin", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_FALSE(copyFile("source.bin", "locked.bin"));
    EXPECT_FALSE(appendFile("source.bin", "locked.bin"));
    CloseHandle(lock);
    EXPECT_EQ("keep", readFileText("locked.bin"));

    // a source that cannot be read is no reason to lose the destination
    ASSERT_TRUE(writeFileText("kept.bin", "keep"));
    lock = CreateFileA("source.bin", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_FALSE(copyFile("source.bin", "kept.bin"));
    EXPECT_FALSE(appendFile("source.bin", "kept.bin"));
    EXPECT_FALSE(copyFile("source.bin", "absent.bin"));
    CloseHandle(lock);
    EXPECT_EQ("keep", readFileText("kept.bin"));
    EXPECT_FALSE(fileExists("absent.bin"));
}

TEST_F(FileUtilTest, IsDirTellsFoldersFromFilesAndNothing)
{
    makeFolders(folder->file("sub"));
    ASSERT_TRUE(writeFileText("file.txt", "x"));
    struct Case {
        std::string path;
        bool folder;
    } cases[] = {
        {".", true}, {"sub", true}, {folder->path(), true}, {folder->file("sub"), true}, {"C:\\", true},
        {"file.txt", false}, {folder->file("file.txt"), false}, {"missing", false}, {"sub\\missing", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.folder, isDir(c.path.c_str()) != 0) << c.path;
    EXPECT_FALSE(isDir(NULL));
}

TEST_F(FileUtilTest, PathPtrIsTheSearchPathOrNull)
{
    char saved[32768];
    DWORD length = GetEnvironmentVariableA("PATH", saved, sizeof saved);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, sizeof saved);

    ASSERT_EQ(0, _putenv("PATH=C:\\one;C:\\two"));
    ASSERT_NE(nullptr, getPathPtr());
    EXPECT_STREQ("C:\\one;C:\\two", getPathPtr());

    ASSERT_EQ(0, _putenv("PATH="));
    EXPECT_EQ(nullptr, getPathPtr());

    ASSERT_EQ(0, _putenv((std::string("PATH=") + saved).c_str()));
    EXPECT_STREQ(saved, getPathPtr());
}

TEST_F(FileUtilTest, CurrentDirHasNoTrailingBackSlash)
{
    char buffer[5000];
    getCurrentDir(buffer, sizeof buffer);
    EXPECT_EQ(folder->path(), buffer);

    ASSERT_EQ(0, _chdir("C:\\"));
    getCurrentDir(buffer, sizeof buffer);
    EXPECT_STREQ("C:", buffer);
    ASSERT_EQ(0, _chdir(folder->path().c_str()));

    char small[4];
    getCurrentDir(small, sizeof small);
    EXPECT_STREQ(".", small) << "does not fit";
}

// A tree of files and folders, some empty, some nested, with attributes.
void makeTree(const std::string &root)
{
    makeFolders(root + "\\a\\b\\c");
    makeFolders(root + "\\empty");
    makeFolders(root + "\\hidden");
    writeFileText(root + "\\top.txt", "top");
    writeFileText(root + "\\a\\one.txt", "1");
    writeFileText(root + "\\a\\b\\two.txt", "2");
    writeFileText(root + "\\a\\b\\c\\three.txt", "3");
    writeFileText(root + "\\hidden\\inside.txt", "h");
    writeFileText(root + "\\archived.txt", "a");
    for (int i = 0; i < 120; i++)
        writeFileText(root + "\\a\\many" + std::to_string(i) + ".txt", "m");
    SetFileAttributesA((root + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    SetFileAttributesA((root + "\\archived.txt").c_str(), FILE_ATTRIBUTE_ARCHIVE);
    SetFileAttributesA((root + "\\a\\b").c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileUtilTest, DelDirTreeRemovesTheWholeTree)
{
    ASSERT_TRUE(writeFileText("beside.txt", "stays"));
    // absolute, relative, and with a trailing back slash
    std::string names[] = {folder->file("tree"), "tree", folder->file("tree") + "\\"};
    for (const std::string &name : names) {
        makeTree(folder->file("tree"));
        EXPECT_TRUE(delDirTree(name.c_str())) << name;
        EXPECT_FALSE(fileExists("tree")) << name;
        EXPECT_EQ(folder->path(), cwd()) << name;
        EXPECT_EQ("stays", readFileText("beside.txt")) << name;
    }
}

TEST_F(FileUtilTest, DelDirTreeOfARelativeNameDeletesWithinThatFolderOnly)
{
    // Inside "sub", the name "sub\x.txt" means sub\sub\x.txt: the walk must
    // not reach entries through names relative to the folder it stands in.
    makeFolders(folder->file("sub\\sub"));
    ASSERT_TRUE(writeFileText("sub\\x.txt", "outer"));
    ASSERT_TRUE(writeFileText("sub\\sub\\x.txt", "inner"));
    ASSERT_TRUE(writeFileText("x.txt", "beside"));
    EXPECT_TRUE(delDirTree("sub"));
    EXPECT_FALSE(fileExists("sub"));
    EXPECT_EQ("beside", readFileText("x.txt"));
}

TEST_F(FileUtilTest, DelDirTreeStopsAtAFileThatCannotBeDeleted)
{
    enum Blocker { ReadOnly, HeldOpen };
    for (Blocker blocker : {ReadOnly, HeldOpen}) {
        SCOPED_TRACE(blocker == ReadOnly ? "read-only file" : "file held open without sharing");
        std::string tree = folder->file("tree");
        makeFolders(tree);
        for (int i = 0; i < 20; i++)
            ASSERT_TRUE(writeFileText(tree + "\\f" + std::to_string(i), "x"));
        makeFolders(tree + "\\deep\\er");
        ASSERT_TRUE(writeFileText(tree + "\\deep\\er\\blocker.txt", "b"));
        std::string blocked = tree + "\\deep\\er\\blocker.txt";
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (blocker == ReadOnly)
            ASSERT_TRUE(SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            ASSERT_NE(INVALID_HANDLE_VALUE,
                      lock = CreateFileA(blocked.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));

        std::vector<std::string> order = entriesInSearchOrder(tree);
        ASSERT_EQ(21u, order.size());
        size_t stop = std::find(order.begin(), order.end(), "deep") - order.begin();

        EXPECT_FALSE(delDirTree(tree.c_str()));
        EXPECT_EQ(folder->path(), cwd()) << "current folder restored";
        EXPECT_TRUE(fileExists(blocked));
        EXPECT_TRUE(fileExists(tree + "\\deep"));
        for (size_t i = 0; i < order.size(); i++)
            EXPECT_EQ(i >= stop, fileExists(tree + "\\" + order[i])) << order[i] << " at " << i << ", stop at " << stop;

        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        removeTree(tree);
        ASSERT_FALSE(fileExists(tree));
    }
}

TEST_F(FileUtilTest, DelDirTreeOfAMissingFolderDeletesNothing)
{
    makeTree(folder->path());
    std::vector<std::string> before = entriesInSearchOrder(folder->path());
    const std::string names[] = {folder->file("missing"), "missing", "missing\\deeper", folder->file("top.txt"), ""};
    for (const std::string &name : names) {
        EXPECT_FALSE(delDirTree(name.c_str())) << name;
        EXPECT_EQ(folder->path(), cwd()) << name;
        EXPECT_EQ(before, entriesInSearchOrder(folder->path())) << name;
        EXPECT_EQ(122u, entriesInSearchOrder(folder->file("a")).size()) << name;
    }
    EXPECT_FALSE(delDirTree(NULL));
}

TEST_F(FileUtilTest, DelDirTreeFromADriveRootReturnsToTheRoot)
{
    // "C:" alone names the drive's current folder, which during the walk is
    // the folder being deleted; the root has to come back as "C:\".
    makeTree(folder->file("tree"));
    ASSERT_EQ(0, _chdir("C:\\"));
    Flag result = delDirTree(folder->file("tree").c_str());
    std::string after = cwd();
    _chdir(folder->path().c_str());
    EXPECT_TRUE(result);
    EXPECT_EQ("C:\\", after);
    EXPECT_FALSE(fileExists(folder->file("tree")));
}

} // namespace
