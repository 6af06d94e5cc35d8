/*
 * Checks where Security::addCertificate puts the package's keystore. An identity.database entry in
 * the JVM's java.security overrides a template in the user home: a usable value inside that JVM's
 * home becomes the only destination, and an unusable one means that nothing is installed. Without
 * an entry the template decides, and a keystore directly in the user home is also copied to the
 * profile folder of the logon name. That name is read from the registry, which the tests fill
 * themselves. Lines in the trace file tell which step gave up.
 */
#include "SecurityFixture.h"

#include "LinuxCommand.h"

namespace {

// Names a file directly in the user home, the one form in these tests that also calls for a copy
// under "profiles".
const char Keystore[] = "${user.home}/identitydb.obj";

class KeystoreTest : public SecurityTest {
protected:
    void SetUp() override
    {
        SecurityTest::SetUp();
        // Traces go only into a file that exists, so tracing has to be on before the calls whose
        // lines are counted.
        traceOn();
        writeFileText("identitydb.obj", "keys");
    }
    // Runs one installation with a new Security and the fixture's homes. The destination buffer is
    // not kept: there can be two destinations, so the tests look at the disk instead.
    Flag addCertificate(const char *keystore, Flag backup = 0)
    {
        char filename[SecurityPathCapacity];
        char destination[SecurityPathCapacity];
        Security security;
        Flag result = security.addCertificate(keystore, javaHome.c_str(), userHome.c_str(), filename, destination,
                                              backup);
        // Taken whatever the result, so addCertificate must leave a terminated string in the
        // buffer on failure too.
        lastSource = filename;
        return result;
    }
    std::string inHome() const { return userHome + "\\identitydb.obj"; }
    std::string inProfile(const std::string &name) const
    {
        return userHome + "\\profiles\\" + name + "\\identitydb.obj";
    }
    std::string lastSource;
};

TEST_F(KeystoreTest, IdentityDatabaseOfTheJvmIsTheOnlyDestination)
{
    // A logon name is available on purpose: the missing profile folder below is then due to the
    // identity database and not to a missing name.
    setLogonNameNT("UserName", "alice");
    writeJavaSecurity("security.provider.1=sun.security.provider.Sun\n"
                      "identity.database=" + javaHome + "/keys/identitydb.obj\n");
    EXPECT_TRUE(addCertificate(Keystore));
    EXPECT_EQ("keys", readFileText(javaHome + "\\keys\\identitydb.obj"));
    EXPECT_FALSE(fileExists(inHome()));
    EXPECT_FALSE(fileExists(userHome + "\\profiles"));
    EXPECT_EQ(folder->file("identitydb.obj"), lastSource) << "the source is named by its full path";
}

TEST_F(KeystoreTest, WithoutIdentityDatabaseBothUserHomePlaces)
{
    setLogonNameNT("UserName", "alice");
    // The second name shows that DefaultUserName is not used while UserName holds a text.
    setLogonNameNT("DefaultUserName", "bob");
    writeJavaSecurity("security.provider.1=sun.security.provider.Sun\n");
    EXPECT_TRUE(addCertificate(Keystore));
    EXPECT_EQ("keys", readFileText(inHome()));
    EXPECT_EQ("keys", readFileText(inProfile("alice")));
    EXPECT_FALSE(fileExists(userHome + "\\profiles\\bob"));
}

TEST_F(KeystoreTest, LogonNameSources)
{
    // On NT, UserName comes first and DefaultUserName steps in when it is missing or empty; the 95
    // value is not consulted. On the 95 family only the 95 value counts, even when both NT values
    // are set.
    const struct {
        const char *name;
        bool windows95;
        const char *userName;        // NT "UserName", null: not set
        const char *defaultUserName; // NT "DefaultUserName"
        const char *logonName;       // 95 "Network\Logon" "username"
        const char *profile;         // expected profile folder, null: none
    } cases[] = {
        {"NT UserName", false, "alice", "bob", "carol", "alice"},
        {"NT empty UserName", false, "", "bob", "carol", "bob"},
        {"NT missing UserName", false, NULL, "bob", "carol", "bob"},
        {"NT only the 95 key", false, NULL, NULL, "carol", NULL},
        {"95 family", true, "alice", "bob", "carol", "carol"},
        {"95 family only NT keys", true, "alice", "bob", NULL, NULL},
        {"nothing anywhere", false, NULL, NULL, NULL, NULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a registry sandbox under its own name, so values set for an earlier case
        // cannot supply a logon name here.
        delete registry;
        registry = new RegistrySandbox(std::string("KeystoreTest.LogonNameSources.") + c.name);
        removeTree(userHome);
        makeFolders(userHome);
        // Traces accumulate over calls; starting a new file makes the counts below belong to this
        // case alone.
        DeleteFileA("jinstall.log");
        traceOn();
        // Undoes the pretence of an earlier case: the last row expects NT again after two rows of
        // the 95 family.
        useRealWindowsVersion();
        if (c.windows95)
            pretendWindows95Family();
        if (c.userName)
            setLogonNameNT("UserName", c.userName);
        if (c.defaultUserName)
            setLogonNameNT("DefaultUserName", c.defaultUserName);
        if (c.logonName)
            setLogonName95(c.logonName);

        // Without a logon name the call as a whole fails, although its first copy has already been
        // made and is not taken back.
        EXPECT_EQ(c.profile != NULL, addCertificate(Keystore) != 0);
        EXPECT_EQ("keys", readFileText(inHome())) << "the first copy stays in every case";
        if (c.profile) {
            EXPECT_EQ("keys", readFileText(inProfile(c.profile)));
            EXPECT_EQ(0, traced("unable to find login name"));
        } else {
            EXPECT_FALSE(fileExists(userHome + "\\profiles"));
            // A single call without a name leaves this line twice.
            EXPECT_EQ(2, traced("unable to find login name in registry"));
        }
    }
}

TEST_F(KeystoreTest, UnusableLogonNames)
{
    // The long names are acceptable as names and fail only when their folder is to be made. Names
    // with slashes, or "..", are refused before any folder is tried.
    const struct {
        const char *name;
        std::string logonName;
        const char *trace;
    } cases[] = {
        {"300 characters", std::string(300, 'n'), "unable to create security directory"},
        {"4,990 characters", std::string(4990, 'n'), "unable to create security directory"},
        {"climbs out", "..", "login name in registry is no folder name"},
        {"nested", "a/b", "login name in registry is no folder name"},
        {"back slashes", "..\\..\\x", "login name in registry is no folder name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An existing keystore is left alone without the backup flag, so a copy from the previous
        // case would satisfy the check in the user home by itself.
        removeTree(userHome);
        makeFolders(userHome);
        DeleteFileA("jinstall.log");
        traceOn();
        setLogonNameNT("UserName", c.logonName);
        EXPECT_FALSE(addCertificate(Keystore));
        EXPECT_EQ("keys", readFileText(inHome()));
        EXPECT_EQ(1, traced(c.trace));
        // Seen from userHome\profiles, the name "..\..\x" leads to an x beside the user home.
        EXPECT_FALSE(fileExists(folder->file("x")));
        EXPECT_FALSE(fileExists(userHome + "\\profiles\\a"));
    }

    // a value that is no text counts as no name
    DWORD number = 7;
    registry->setValue(HKEY_LOCAL_MACHINE, WinNtLogonKey, "UserName", REG_DWORD, &number, sizeof number);
    removeTree(userHome);
    makeFolders(userHome);
    EXPECT_FALSE(addCertificate(Keystore));
    EXPECT_FALSE(fileExists(userHome + "\\profiles"));

    // one longer than 5,000 characters too
    setLogonNameNT("UserName", std::string(5001, 'n'));
    EXPECT_FALSE(addCertificate(Keystore));
    EXPECT_FALSE(fileExists(userHome + "\\profiles"));
}

TEST_F(KeystoreTest, KeystoreInAFolderOfTheUserHomeGoesThereOnly)
{
    // No logon name is set, yet the call succeeds: a keystore in a subfolder needs no profile
    // copy, so the name is not missed.
    EXPECT_TRUE(addCertificate("${user.home}/keys/identitydb.obj"));
    EXPECT_EQ("keys", readFileText(userHome + "\\keys\\identitydb.obj"));
    EXPECT_FALSE(fileExists(userHome + "\\profiles"));
    EXPECT_EQ(0, traced("unable to find login name"));
}

TEST_F(KeystoreTest, KeystoreInTheJavaHome)
{
    setLogonNameNT("UserName", "alice");
    // Here a logon name is set, and still no profile folder appears, because the template lies
    // outside the user home.
    EXPECT_TRUE(addCertificate("${java.home}/lib/security/identitydb.obj"));
    EXPECT_EQ("keys", readFileText(javaHome + "\\lib\\security\\identitydb.obj"));
    EXPECT_FALSE(fileExists(userHome + "\\profiles"));
}

TEST_F(KeystoreTest, UnusableIdentityDatabaseInstallsNothing)
{
    setLogonNameNT("UserName", "alice");
    // An empty value still counts as an entry and so blocks the way back to the user home; "C:/"
    // names a place outside the JVM's home. The last slot is filled below with a value too long
    // for one read.
    const char *values[] = {"///", "", "C:/", nullptr};
    std::string tooLong = "C:/" + std::string(5000, 'v');
    values[3] = tooLong.c_str();
    for (const char *value : values) {
        // Shortens the label so that the 5,003-character value does not flood a failure message.
        SCOPED_TRACE(std::string(value).substr(0, 20));
        writeJavaSecurity(std::string("identity.database=") + value + "\n");
        EXPECT_FALSE(addCertificate(Keystore));
        EXPECT_FALSE(fileExists(inHome()));
        EXPECT_FALSE(fileExists(userHome + "\\profiles"));
    }
}

// A JVM whose settings name a keystore outside its home (a file of the
// user's, another program's): nothing is written there and, with the
// backup flag, nothing there is copied away or deleted; the keystore goes
// nowhere else instead.
TEST_F(KeystoreTest, IdentityDatabaseOutsideTheHomeIsNotFollowed)
{
    setLogonNameNT("UserName", "alice");
    std::string theirs = folder->file("elsewhere\\identitydb.obj");
    makeFolders(folder->file("elsewhere"));
    writeFileText(theirs, "their keys");
    // Both settings are tried because a backup would move the existing file away, a second way to
    // disturb it besides overwriting.
    for (Flag backup : {(Flag)0, (Flag)1}) {
        writeJavaSecurity("identity.database=" + theirs + "\n");
        EXPECT_FALSE(addCertificate(Keystore, backup)) << (int)backup;
        EXPECT_EQ("their keys", readFileText(theirs)) << (int)backup;
        EXPECT_FALSE(fileExists(theirs + ".001")) << (int)backup;
        EXPECT_FALSE(fileExists(inHome())) << (int)backup;
        EXPECT_FALSE(fileExists("changes.txt")) << (int)backup;
    }
    // One line for each of the two rounds, as the trace file is not cleared between them.
    EXPECT_EQ(2, traced("identity database outside the JVM home not followed " + theirs));
}

// No security file is written through a junction or link on its way: a
// folder of the user home that leads elsewhere receives nothing.
TEST_F(KeystoreTest, NothingIsWrittenThroughALink)
{
    makeFolders(folder->file("target"));
    std::string output;
    // The link has to exist before the call: with an ordinary or missing "keys" folder this same
    // template succeeds, as an earlier test shows.
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(folder->file("target")), unixPathOf(userHome) + "/keys"},
                                 &output))
        << output;
    EXPECT_FALSE(addCertificate("${user.home}/keys/identitydb.obj"));
    EXPECT_FALSE(fileExists(folder->file("target\\identitydb.obj")));
    EXPECT_EQ(1, traced("security file not written through a link or junction " + userHome + "\\keys\\identitydb.obj"));
    // Removes the link itself and leaves the folder it points to.
    runLinuxCommand({"/bin/rm", "-f", unixPathOf(userHome) + "/keys"}, &output);
}

TEST_F(KeystoreTest, FailuresBeforeAnyCopy)
{
    // not in the package
    DeleteFileA("identitydb.obj");
    // A keystore the package lacks is a failure without a trace, whereas a missing policy file
    // counts as success.
    EXPECT_FALSE(addCertificate(Keystore));
    EXPECT_EQ(0, traced("unable to get destination"));
    // in the package, but the template names no home
    writeFileText("identitydb.obj", "keys");
    // The template has no home placeholder, so no destination can be formed, and it is not taken
    // as relative to the current folder.
    EXPECT_FALSE(addCertificate("keys/identitydb.obj"));
    EXPECT_EQ(1, traced("unable to get destination keys/identitydb.obj"));
    EXPECT_FALSE(isFolder("keys"));
    EXPECT_FALSE(fileExists(inHome()));
}

TEST_F(KeystoreTest, ExistingKeystoresStayWithoutBackup)
{
    setLogonNameNT("UserName", "alice");
    writeFileText(inHome(), "old keys");
    // The profile folder exists but holds no keystore, so this destination is still open.
    makeFolders(userHome + "\\profiles\\alice");
    // The old keystore in the user home counts as success for the first place and does not stop
    // the copy to the second.
    EXPECT_TRUE(addCertificate(Keystore));
    EXPECT_EQ("old keys", readFileText(inHome()));
    EXPECT_EQ("keys", readFileText(inProfile("alice")));
    EXPECT_FALSE(fileExists("changes.txt"));
}

} // namespace
