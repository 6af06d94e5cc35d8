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
        // named, but nowhere inside the JVM's home: not followed
        {"only slashes", "identity.database=///\n", true, ""},
        {"empty value", "identity.database=\n", true, ""},
        {"not expanded", "identity.database=${java.home}/identitydb.obj\n", true, ""},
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
        {"1,981-character value", "identity.database=<T>/" + std::string(1900, 'v') + "\n", true,
         "<T>\\" + std::string(1900, 'v')},
    };
    for (const JavaSecurityCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // the java.security file names the JVM's home with forward slashes
        std::string slashed = javaHome;
        for (char &ch : slashed)
            if (ch == '\\')
                ch = '/';
        replace(text, "<T>", slashed);
        writeJavaSecurity(text);
        char path[SecurityPathCapacity] = "junk";
        Security security;
        EXPECT_EQ(c.found, security.getIdentityIdFilename(javaHome.c_str(), path) != 0);
        std::string expected = c.path;
        replace(expected, "<T>", javaHome);
        EXPECT_EQ(expected, path);
    }
    // the folder of a found path is made when its parent exists
    EXPECT_TRUE(isFolder(javaHome + "\\keys"));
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

    writeJavaSecurity("identity.database=" + javaHome + "\\db\\identitydb.obj\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_TRUE(isFolder(javaHome + "\\db"));

    // two missing levels: the value is still told, its folder is not made
    writeJavaSecurity("identity.database=" + javaHome + "/a/b/identitydb.obj\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_EQ(javaHome + "\\a\\b\\identitydb.obj", path);
    EXPECT_FALSE(isFolder(javaHome + "\\a"));
    EXPECT_EQ(1, traced("unable to create security directory " + javaHome + "\\a\\b"));

    writeJavaSecurity("identity.database=C:/" + std::string(5000, 'v') + "\n");
    EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path));
    EXPECT_STREQ("", path);
    EXPECT_EQ(1, traced("identity database line too long in"));
}

// The JVM's own settings may steer the keystore only to a place inside
// that JVM's home: any other place is named but not followed (traced), and
// no folder is made there.
TEST_F(IdentityDatabaseTest, PlacesOutsideTheHomeAreNotFollowed)
{
    traceOn();
    std::string upper = javaHome;
    for (char &ch : upper)
        ch = (char)toupper((unsigned char)ch);
    struct Case {
        std::string value;
        std::string path; // "" when not followed
    } cases[] = {
        {javaHome + "/lib/security/identitydb.obj", javaHome + "\\lib\\security\\identitydb.obj"},
        {upper + "/identitydb.obj", upper + "\\identitydb.obj"}, // letter case does not matter
        {folder->file("elsewhere") + "\\identitydb.obj", ""},
        {javaHome + "/../elsewhere/identitydb.obj", ""},
        {javaHome + "/lib/./identitydb.obj", ""},
        {javaHome + "x/identitydb.obj", ""}, // a sibling whose name begins with the home's
        {javaHome, ""},
        {javaHome + "/", ""},
        {"${user.home}/identitydb.obj", ""},
        {"C:/Windows/identitydb.obj", ""},
        {"\\\\server\\share\\identitydb.obj", ""},
    };
    for (const Case &c : cases) {
        writeJavaSecurity("identity.database=" + c.value + "\n");
        char path[SecurityPathCapacity] = "junk";
        Security security;
        EXPECT_TRUE(security.getIdentityIdFilename(javaHome.c_str(), path)) << c.value;
        EXPECT_EQ(c.path, path) << c.value;
    }
    EXPECT_EQ(9, traced("identity database outside the JVM home not followed"));
    EXPECT_FALSE(isFolder(folder->file("elsewhere")));
}

} // namespace
