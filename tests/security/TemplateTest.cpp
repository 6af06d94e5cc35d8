#include "SecurityFixture.h"

#include "security/SecurityTemplate.h"

namespace {

struct ResolveCase {
    std::string pathTemplate;
    TemplateForm form;
    TemplateBase base;
    std::string directory;
    std::string filename;
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

TEST(TemplateRules, ResolveReadsHomeFoldersAndFileName)
{
    const ResolveCase cases[] = {
        {"${java.home}/lib/security/java.policy", TemplateWithDirectory, TemplateJavaHome, "/lib/security",
         "java.policy"},
        {"${user.home}/.java.policy", TemplateWithDirectory, TemplateUserHome, "", ".java.policy"},
        {"${user.home}/identitydb.obj", TemplateWithDirectory, TemplateUserHome, "", "identitydb.obj"},
        // text before the prefix is ignored
        {"file:${user.home}/keys/k.obj", TemplateWithDirectory, TemplateUserHome, "/keys", "k.obj"},
        // the Java home is looked for first
        {"${user.home}/${java.home}/x", TemplateWithDirectory, TemplateJavaHome, "", "x"},
        {"${java.home}//lib//security///java.policy", TemplateWithDirectory, TemplateJavaHome,
         "//lib//security//", "java.policy"},
        // a trailing slash leaves no file name
        {"${java.home}/lib/", TemplateWithDirectory, TemplateJavaHome, "/lib", ""},
        // only a prefix, or a prefix and a name without a slash
        {"${java.home}", TemplateFileOnly, TemplateJavaHome, "", ""},
        {"${user.home}", TemplateFileOnly, TemplateUserHome, "", ""},
        {"${user.home}.java.policy", TemplateFileOnly, TemplateUserHome, "", ".java.policy"},
        {"${java.home}java.policy", TemplateFileOnly, TemplateJavaHome, "", "java.policy"},
        // neither home: installed nowhere; with a slash the name is still told
        {"lib/security/java.policy", TemplateUnresolved, TemplateNoBase, "", "java.policy"},
        {"C:/Windows/java.policy", TemplateUnresolved, TemplateNoBase, "", "java.policy"},
        {"java.policy", TemplateUnresolved, TemplateNoBase, "", ""},
        {"", TemplateUnresolved, TemplateNoBase, "", ""},
        // the prefixes are exact
        {"${USER.HOME}/x.obj", TemplateUnresolved, TemplateNoBase, "", "x.obj"},
        {"${java.home/x.obj", TemplateUnresolved, TemplateNoBase, "", "x.obj"},
        // parts too long are refused, never cut
        {"${user.home}/" + repeated('f', 5000), TemplateWithDirectory, TemplateUserHome, "",
         repeated('f', 5000)},
        {"${user.home}/" + repeated('f', 5001), TemplateUnresolved, TemplateUserHome, "", ""},
        {"${user.home}" + repeated('f', 6000), TemplateUnresolved, TemplateUserHome, "", ""},
        {"${java.home}" + repeated('d', 5001) + "/f", TemplateUnresolved, TemplateJavaHome, "", ""},
        {"${java.home}" + repeated('d', 5000) + "/f", TemplateWithDirectory, TemplateJavaHome,
         repeated('d', 5000), "f"},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.pathTemplate.substr(0, 60));
        char directory[SecurityPathCapacity] = "junk";
        char filename[SecurityPathCapacity] = "junk";
        TemplateBase base;
        EXPECT_EQ(c.form, resolveTemplate(c.pathTemplate.c_str(), &base, directory, sizeof directory, filename,
                                          sizeof filename));
        EXPECT_EQ(c.base, base);
        EXPECT_EQ(c.directory, directory);
        EXPECT_EQ(c.filename, filename);
    }
}

TEST(TemplateRules, UserHomeFileTemplate)
{
    EXPECT_TRUE(isUserHomeFileTemplate("${user.home}/identitydb.obj"));
    EXPECT_TRUE(isUserHomeFileTemplate("${USER.Home}/identitydb.obj"));
    EXPECT_TRUE(isUserHomeFileTemplate("${user.home}/"));
    EXPECT_FALSE(isUserHomeFileTemplate("${user.home}/keys/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("x${user.home}/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("${user.home}identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("${java.home}/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate(""));
}

TEST(TemplateRules, PathPartsSkipEmptyOnesAndNeverOverrun)
{
    std::vector<std::string> parts;
    const char *cursor = "//lib///security/x//";
    size_t length;
    const char *part;
    while ((part = nextPathPart(cursor, &length)) != NULL) {
        parts.push_back(std::string(part, length));
        cursor = part + length;
    }
    EXPECT_EQ((std::vector<std::string>{"lib", "security", "x"}), parts);
    EXPECT_EQ(NULL, nextPathPart("///", &length));

    char path[8] = "";
    EXPECT_TRUE(appendPathPart(path, sizeof path, "ab", 2));
    EXPECT_TRUE(appendPathPart(path, sizeof path, "cdef", 4));
    EXPECT_STREQ("ab\\cdef", path);
    EXPECT_FALSE(appendPathPart(path, sizeof path, "g", 1));
    EXPECT_STREQ("ab\\cdef", path);

    char joined[6];
    EXPECT_TRUE(joinSecurityPath(joined, sizeof joined, "C:", "ab"));
    EXPECT_STREQ("C:\\ab", joined);
    EXPECT_FALSE(joinSecurityPath(joined, sizeof joined, "C:", "abc"));
    EXPECT_STREQ("", joined);
}

TEST(TemplateRules, LogonNameMustBeOneFolderName)
{
    EXPECT_TRUE(isSingleFolderName("alice"));
    EXPECT_TRUE(isSingleFolderName("J. Doe"));
    EXPECT_TRUE(isSingleFolderName("..alice"));
    const char *refused[] = {"", ".", "..", "a/b", "..\\..", "DOMAIN\\alice", "C:x"};
    for (const char *name : refused)
        EXPECT_FALSE(isSingleFolderName(name)) << name;
}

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
