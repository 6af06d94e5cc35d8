#include "SecurityFixture.h"

#include "security/SecurityTemplate.h"

namespace {

std::string repeated(char c, size_t count) { return std::string(count, c); }

// getFilenames on real folders: what it resolves, what it creates.
struct FilenamesCase {
    std::string pathTemplate;
    bool packageHasFile; // the file name is present in the unpack folder
    bool result;
    std::string filename;
    std::string destination; // <J>, <U> expanded
    std::string createdFolder;
};

class GetFilenamesTest : public SecurityTest {};

TEST_F(GetFilenamesTest, ResolvesAgainstJavaHomeAndUserHome)
{
    const FilenamesCase cases[] = {
        {"${java.home}/lib/security/java.policy", true, true, "java.policy", "<J>\\lib\\security\\java.policy",
         "<J>\\lib\\security"},
        {"${java.home}/lib/security/java.policy", false, false, "java.policy", "", ""},
        {"${java.home}//lib//security///java.policy", true, true, "java.policy",
         "<J>\\lib\\security\\java.policy", "<J>\\lib\\security"},
        {"${user.home}/.java.policy", true, true, ".java.policy", "<U>\\.java.policy", ""},
        {"${user.home}/.java.policy", false, false, ".java.policy", "", ""},
        // without a slash: the user home takes the name as it is, present or not
        {"${user.home}.java.policy", false, true, ".java.policy", "<U>\\.java.policy", ""},
        // ... and the Java home gives no destination at all
        {"${java.home}java.policy", true, true, "java.policy", "", ""},
        {"${java.home}", false, true, "", "", ""},
        {"${user.home}", false, true, "", "<U>\\", ""},
        // a trailing slash names no file
        {"${java.home}/lib/", false, false, "", "", ""},
        // neither home: nothing is created, not even in the unpack folder
        {"lib/security/java.policy", true, false, "java.policy", "", ""},
        {"java.policy", true, false, "", "", ""},
    };
    for (const FilenamesCase &c : cases) {
        SCOPED_TRACE(c.pathTemplate + (c.packageHasFile ? " (file present)" : " (no file)"));
        removeTree(javaHome + "\\lib");
        if (!c.filename.empty()) {
            if (c.packageHasFile)
                writeFileText(c.filename, "package");
            else
                DeleteFileA(c.filename.c_str());
        }
        char filename[SecurityPathCapacity] = "junk";
        char destination[SecurityPathCapacity] = "junk";
        Security security;
        EXPECT_EQ(c.result, security.getFilenames(c.pathTemplate.c_str(), javaHome.c_str(), userHome.c_str(),
                                                  filename, destination) != 0);
        EXPECT_EQ(c.filename, filename);
        EXPECT_EQ(expand(c.destination), destination);
        if (!c.createdFolder.empty())
            EXPECT_TRUE(isFolder(expand(c.createdFolder)));
        EXPECT_FALSE(isFolder("lib")) << "nothing is created in the unpack folder";
    }
    EXPECT_FALSE(isFolder(javaHome + "\\lib")) << "a failed resolution creates no folder";
}

TEST_F(GetFilenamesTest, OverlongTemplatesAndHomesAreRefusedWhole)
{
    traceOn();
    writeFileText("java.policy", "package");
    Security security;
    char filename[SecurityPathCapacity];
    char destination[SecurityPathCapacity];

    // a folder chain that fits its buffer, but not beneath the Java home
    std::string chain;
    while (chain.size() < 4990)
        chain += "/" + repeated('d', 9);
    std::string longTemplate = "${java.home}" + chain + "/java.policy";
    EXPECT_FALSE(security.getFilenames(longTemplate.c_str(), javaHome.c_str(), userHome.c_str(), filename,
                                       destination));
    EXPECT_STREQ("", destination);
    EXPECT_EQ(1, traced("unable to create security directory"));

    // a user home too long for the destination
    std::string longHome = repeated('h', 4995);
    EXPECT_FALSE(security.getFilenames("${user.home}java.policy", javaHome.c_str(), longHome.c_str(), filename,
                                       destination));
    EXPECT_STREQ("", destination);

    // a file name of 5,000 characters fits the buffer but no folder
    std::string longName = "${user.home}/" + repeated('n', 5000);
    EXPECT_FALSE(security.getFilenames(longName.c_str(), javaHome.c_str(), userHome.c_str(), filename,
                                       destination));
}

TEST_F(GetFilenamesTest, AddDirectoriesBuildsTheChainAndReportsWhatFails)
{
    traceOn();
    Security security;
    char relative[SecurityPathCapacity] = "//a//b/c/";
    EXPECT_TRUE(security.addDirectories(userHome.c_str(), relative));
    EXPECT_EQ(userHome + "\\a\\b\\c", relative);
    EXPECT_TRUE(isFolder(userHome + "\\a\\b\\c"));

    // an empty base builds relative to the current folder
    textCopy(relative, sizeof relative, "x/y");
    EXPECT_TRUE(security.addDirectories("", relative));
    EXPECT_STREQ("x\\y", relative);
    EXPECT_TRUE(isFolder(folder->file("x\\y")));

    // a base below a plain file cannot hold folders
    writeFileText("plain", "file");
    std::string underFile = folder->file("plain");
    textCopy(relative, sizeof relative, "sub");
    EXPECT_FALSE(security.addDirectories(underFile.c_str(), relative));
    EXPECT_STREQ("sub", relative) << "the relative path stays on failure";
    EXPECT_EQ(1, traced("unable to create security directory " + underFile + "\\sub"));
}

} // namespace
