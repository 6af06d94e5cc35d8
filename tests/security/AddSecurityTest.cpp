/*
 * Runs Security::addSecurity over a test's own Java and user homes, with the current folder as the
 * unpacked package. The call takes a system policy, a user policy and a keystore template, and an
 * empty template skips its step. The result is that of the last step that ran, not a combination
 * of them. A home whose folders cannot be made is only traced for the policies but fails the
 * keystore. With the backup flag, files already at a destination are kept under a numbered name
 * and recorded in changes.txt.
 */
#include "SecurityFixture.h"

namespace {

// Templates use placeholders and forward slashes, while the resolved destinations use back
// slashes: with a Java home of C:\j this one becomes C:\j\lib\security\java.policy.
const char SystemPolicy[] = "${java.home}/lib/security/java.policy";
const char UserPolicy[] = "${user.home}/.java.policy";

class AddSecurityTest : public SecurityTest {
protected:
    // Builds a new Security for each call, so no state passes from one call to the next. Tests
    // that need an unusable home call Security directly instead.
    Flag addSecurity(const char *system, const char *user, const char *keystore, Flag backup)
    {
        Security security;
        return security.addSecurity(system, user, keystore, javaHome.c_str(), userHome.c_str(), backup);
    }
    std::string systemDestination() const { return javaHome + "\\lib\\security\\java.policy"; }
};

TEST_F(AddSecurityTest, NothingAskedIsSuccess)
{
    // The backup flag alone asks for nothing: no folder and no change log may appear.
    EXPECT_TRUE(addSecurity("", "", "", 1));
    EXPECT_FALSE(fileExists(javaHome + "\\lib"));
    EXPECT_FALSE(fileExists("changes.txt"));
}

TEST_F(AddSecurityTest, SystemPolicyNeedsItsTemplateAsAPathInTheUnpackFolder)
{
    writeFileText("java.policy", "system policy");
    // The policy file is in the package, yet the step is skipped with success, because the unpack
    // folder holds no path spelled like the template.
    EXPECT_TRUE(addSecurity(SystemPolicy, "", "", 0));
    EXPECT_FALSE(fileExists(systemDestination()));
    EXPECT_FALSE(isFolder(javaHome + "\\lib")) << "not even its folders are made";

    // Creates a folder literally named "${java.home}" and the levels below it. That this path
    // exists is enough to switch the step on; the content still comes from the plain java.policy.
    makeFolders(folder->file("${java.home}\\lib\\security\\java.policy"));
    EXPECT_TRUE(addSecurity(SystemPolicy, "", "", 0));
    EXPECT_EQ("system policy", readFileText(systemDestination()));
}

TEST_F(AddSecurityTest, SystemPolicyWithoutDestinationIsTracedAndNotAFailure)
{
    traceOn();
    writeFileText("java.policy", "system policy");
    makeFolders(folder->file("${java.home}\\lib\\security\\java.policy"));
    // a Java home below a plain file: its folders cannot be made
    writeFileText("plain", "");
    Security security;
    std::string badHome = folder->file("plain");
    EXPECT_TRUE(security.addSecurity(SystemPolicy, "", "", badHome.c_str(), userHome.c_str(), 1));
    EXPECT_EQ(1, traced(std::string("unable to get destination ") + SystemPolicy));
    EXPECT_EQ(1, traced("unable to create security directory"));

    // without the file in the package there is nothing to trace
    DeleteFileA("java.policy");
    EXPECT_TRUE(security.addSecurity(SystemPolicy, "", "", badHome.c_str(), userHome.c_str(), 1));
    // The trace file is not cleared in between, so a count that is still 1 shows that the second
    // call added no line.
    EXPECT_EQ(1, traced("unable to get destination"));

    // a Java home template without a slash resolves to no destination:
    // present in the unpack folder, it fails
    writeFileText("java.policy", "system policy");
    makeFolders(folder->file("${java.home}java.policy"));
    EXPECT_FALSE(addSecurity("${java.home}java.policy", "", "", 0));
}

TEST_F(AddSecurityTest, UserPolicyGoesIntoTheUserHome)
{
    traceOn();
    EXPECT_TRUE(addSecurity("", UserPolicy, "", 0));
    EXPECT_FALSE(fileExists(userHome + "\\.java.policy"));
    EXPECT_EQ(0, traced("unable")) << "a file the package lacks is no failure and no trace";

    writeFileText(".java.policy", "user policy");
    EXPECT_TRUE(addSecurity("", UserPolicy, "", 0));
    EXPECT_EQ("user policy", readFileText(userHome + "\\.java.policy"));
}

TEST_F(AddSecurityTest, UserHomeThatCannotHoldFilesIsTraced)
{
    traceOn();
    writeFileText(".java.policy", "user policy");
    writeFileText("plain", "");
    // The parent of this home is a plain file, so the folder cannot be created whatever rights the
    // test runs with.
    std::string badHome = folder->file("plain") + "\\home";
    Security security;
    EXPECT_TRUE(security.addSecurity("", UserPolicy, "", javaHome.c_str(), badHome.c_str(), 1));
    EXPECT_EQ(1, traced("unable to create security directory " + badHome));
    // the keystore has no such leniency
    writeFileText("identitydb.obj", "keys");
    // Both policies are left empty, so the keystore step alone decides the result.
    EXPECT_FALSE(security.addSecurity("", "", "${user.home}/identitydb.obj", javaHome.c_str(), badHome.c_str(), 1));
    EXPECT_EQ(1, traced(std::string("unable to get destination ${user.home}/identitydb.obj")));
}

TEST_F(AddSecurityTest, ResultIsThatOfTheLastStep)
{
    writeFileText(".java.policy", "user policy");
    // the user policy fails (its destination is a folder), nothing after it
    makeFolders(userHome + "\\.java.policy");
    EXPECT_FALSE(addSecurity("", UserPolicy, "", 0));
    // a keystore step after it decides
    writeFileText("identitydb.obj", "keys");
    // A keystore directly in the user home is also copied to the profile of the logon name.
    // Without a name that step would fail, and the last check could not succeed.
    setLogonNameNT("UserName", "alice");
    // The user policy fails here just as before, but the later keystore success replaces its
    // result.
    EXPECT_TRUE(addSecurity("", UserPolicy, "${user.home}/identitydb.obj", 0));
}

TEST_F(AddSecurityTest, PluginInstallBacksUpAllThreeAndRecordsThem)
{
    setLocale("spanish");
    setLogonNameNT("UserName", "alice");
    // Without this path the system policy step would be skipped and its old file would stay.
    makeFolders(folder->file("${java.home}\\lib\\security\\java.policy"));
    writeFileText("java.policy", "new system");
    writeFileText(".java.policy", "new user");
    writeFileText("identitydb.obj", "new keys");
    makeFolders(javaHome + "\\lib\\security");
    makeFolders(userHome + "\\profiles\\alice");
    // Each of the four destinations gets an old file with its own text, so a mixed-up backup would
    // show in the comparisons below.
    writeFileText(systemDestination(), "old system");
    writeFileText(userHome + "\\.java.policy", "old user");
    writeFileText(userHome + "\\identitydb.obj", "old keys");
    writeFileText(userHome + "\\profiles\\alice\\identitydb.obj", "old profile keys");

    EXPECT_TRUE(addSecurity(SystemPolicy, UserPolicy, "${user.home}/identitydb.obj", 1));

    EXPECT_EQ("new system", readFileText(systemDestination()));
    EXPECT_EQ("old system", readFileText(javaHome + "\\lib\\security\\java.001"));
    EXPECT_EQ("new user", readFileText(userHome + "\\.java.policy"));
    EXPECT_EQ("old user", readFileText(userHome + "\\.java.001"));
    EXPECT_EQ("new keys", readFileText(userHome + "\\identitydb.obj"));
    EXPECT_EQ("old keys", readFileText(userHome + "\\identitydb.001"));
    EXPECT_EQ("new keys", readFileText(userHome + "\\profiles\\alice\\identitydb.obj"));
    EXPECT_EQ("old profile keys", readFileText(userHome + "\\profiles\\alice\\identitydb.001"));

    std::vector<std::string> lines = splitLines(readFileText("changes.txt"));
    // Three templates give four lines, because the keystore is replaced both in the user home and
    // in the profile.
    ASSERT_EQ(4u, lines.size());
    // The closing "identitydb.001" is a fixed part of the line, not the name of the backup, which
    // is java.001 for this file.
    EXPECT_EQ("Reagrupado  a " + systemDestination() + " identitydb.001", lines[0]);
    EXPECT_EQ("Reagrupado  a " + userHome + "\\.java.policy identitydb.001", lines[1]);
    EXPECT_EQ("Reagrupado  a " + userHome + "\\identitydb.obj identitydb.001", lines[2]);
    EXPECT_EQ("Reagrupado  a " + userHome + "\\profiles\\alice\\identitydb.obj identitydb.001", lines[3]);
}

} // namespace
