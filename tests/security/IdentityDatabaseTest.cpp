#include "SecurityFixture.h"

#include "security/IdentityDatabase.h"

namespace {

class IdentityDatabaseTest : public SecurityTest {};

struct JavaSecurityCase {
    const char *name;
    std::string text;
    bool found;
    std::string path; // <T> expanded
};

TEST_F(IdentityDatabaseTest, ReadsTheFirstLineThatBeginsWithTheKey)
{
    std::string longLine(3000, 'x');
    std::string onePiece(IdentityLineCapacity - 1, 'x'); // the key would start the next read
    const JavaSecurityCase cases[] = {
        {"plain", "identity.database=<T>/keys/identitydb.obj\n", true, "<T>\\keys\\identitydb.obj"},
        {"CR LF and blanks", "a=b\r\nidentity.database=<T>/keys/id.obj  \r\nc=d\r\n", true, "<T>\\keys\\id.obj"},
        {"first of two", "identity.database=<T>/one.obj\nidentity.database=<T>/two.obj\n", true, "<T>\\one.obj"},
        {"no final line ending", "a=b\nidentity.database=<T>/keys/last.obj", true, "<T>\\keys\\last.obj"},
        {"only slashes", "identity.database=///\n", true, "\\"},
        {"empty value", "identity.database=\n", true, ""},
        {"not expanded", "identity.database=${java.home}/identitydb.obj\n", true, "${java.home}\\identitydb.obj"},
        {"indented", " identity.database=<T>/x.obj\n", false, ""},
        {"other case", "Identity.Database=<T>/x.obj\n", false, ""},
        {"blank before =", "identity.database =<T>/x.obj\n", false, ""},
        {"empty file", "", false, ""},
        // the tail of a long line is no line of its own
        {"key inside a long line", onePiece + "identity.database=<T>/evil.obj\n", false, ""},
        {"key after a long line", longLine + "\nidentity.database=<T>/keys/after.obj\n", true,
         "<T>\\keys\\after.obj"},
        // a value longer than one read is named but cannot be used
        {"5,000-character value", "identity.database=C:/" + std::string(5000, 'v') + "\n", true, ""},
        {"1,981-character value", "identity.database=" + std::string(1981, 'v') + "\n", true,
         std::string(1981, 'v')},
    };
    for (const JavaSecurityCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // the java.security file names the unpack folder with forward slashes
        std::string slashed = folder->path();
        for (char &ch : slashed)
            if (ch == '\\')
                ch = '/';
        replace(text, "<T>", slashed);
        writeJavaSecurity(text);
        char path[SecurityPathCapacity] = "junk";
        Security security;
        EXPECT_EQ(c.found, security.getIdentityIdFilename(javaHome.c_str(), path) != 0);
        EXPECT_EQ(expand(c.path), path);
    }
    // the folder of a found path is made when its parent exists
    EXPECT_TRUE(isFolder("keys"));
}

TEST_F(IdentityDatabaseTest, NoFileNoPath)
{
    char path[SecurityPathCapacity] = "junk";
    Security security;
    EXPECT_FALSE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_STREQ("", path);
    std::string longHome(5000, 'j');
    EXPECT_FALSE(security.getIdentityIdFilename(longHome.c_str(), path));
    // a folder where the file should be cannot be read as one
    makeFolders(javaHome + "\\lib\\security\\java.security");
    EXPECT_FALSE(security.getIdentityIdFilename(javaHome.c_str(), path));
}

TEST_F(IdentityDatabaseTest, FolderOfTheValueIsMadeInOneStep)
{
    traceOn();
    Security security;
    char path[SecurityPathCapacity];

    writeJavaSecurity("identity.database=" + folder->file("db") + "\\identitydb.obj\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_TRUE(isFolder("db"));

    // two missing levels: the value is still told, its folder is not made
    writeJavaSecurity("identity.database=" + folder->file("a") + "/b/identitydb.obj\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_EQ(folder->file("a") + "\\b\\identitydb.obj", path);
    EXPECT_FALSE(isFolder("a"));
    EXPECT_EQ(1, traced("unable to create security directory " + folder->file("a") + "\\b"));

    writeJavaSecurity("identity.database=C:/" + std::string(5000, 'v') + "\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_STREQ("", path);
    EXPECT_EQ(1, traced("identity database line too long in"));
}

} // namespace
