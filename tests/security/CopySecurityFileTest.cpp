/*
 * Checks Security::copySecurityFile, which puts one package file at one destination. A destination
 * that already exists counts as success and stays as it is without the backup flag; with the flag
 * it is first moved to a numbered backup and then replaced. If the backup or the copy fails, the
 * user's original must be in place afterwards with no stray backup beside it. The package's
 * java.policy is written before each test, so tests of an absent source name another file.
 */
#include "SecurityFixture.h"

namespace {

class CopySecurityFileTest : public SecurityTest {
protected:
    void SetUp() override
    {
        SecurityTest::SetUp();
        // This text differs from "the user's own", so later comparisons tell which of the two
        // files ended up at the destination.
        writeFileText("java.policy", "from the package");
    }
    std::string destination() const { return userHome + "\\java.policy"; }
    std::string backup(int number) const
    {
        char suffix[8];
        snprintf(suffix, sizeof suffix, ".%03d", number);
        return userHome + "\\java" + suffix;
    }
};

TEST_F(CopySecurityFileTest, NewDestinationGetsTheFile)
{
    Security security;
    EXPECT_TRUE(security.copySecurityFile("java.policy", destination().c_str(), 0));
    EXPECT_EQ("from the package", readFileText(destination()));
    EXPECT_FALSE(fileExists("changes.txt"));
}

TEST_F(CopySecurityFileTest, ExistingDestinationWithoutBackupIsLeftAlone)
{
    writeFileText(destination(), "the user's own");
    Security security;
    // Success here does not mean that the file was copied, only that the destination holds a file.
    EXPECT_TRUE(security.copySecurityFile("java.policy", destination().c_str(), 0));
    EXPECT_EQ("the user's own", readFileText(destination()));
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_FALSE(fileExists("changes.txt"));
}

TEST_F(CopySecurityFileTest, ExistingDestinationWithBackupIsBackedUpAndReplaced)
{
    writeFileText(destination(), "the user's own");
    Security security;
    EXPECT_TRUE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    EXPECT_EQ("from the package", readFileText(destination()));
    EXPECT_EQ("the user's own", readFileText(backup(1)));
    EXPECT_EQ(1, countLinesContaining("changes.txt", "Renamed to " + destination() + " identitydb.001"));
}

TEST_F(CopySecurityFileTest, SecondInstallKeepsTheFirstBackup)
{
    writeFileText(destination(), "the user's own");
    Security security;
    EXPECT_TRUE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    writeFileText("java.policy", "from the second package");
    // By now the destination holds the first package's file, so that is what goes to .002, while
    // .001 keeps the user's own.
    EXPECT_TRUE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    EXPECT_EQ("from the second package", readFileText(destination()));
    EXPECT_EQ("the user's own", readFileText(backup(1)));
    EXPECT_EQ("from the package", readFileText(backup(2)));
    EXPECT_EQ(2, countLinesContaining("changes.txt", "Renamed to"));
}

TEST_F(CopySecurityFileTest, FailedBackupCopiesNothingOverTheOriginal)
{
    traceOn();
    writeFileText(destination(), "the user's own");
    Security security;
    {
        // Refuses readers, so the backup fails at its copy. The hold ends with the block, because
        // the comparison after it has to read the file.
        HeldFile held(destination(), FILE_SHARE_DELETE); // its backup copy cannot read it
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    }
    EXPECT_EQ("the user's own", readFileText(destination()));
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_FALSE(fileExists("changes.txt"));

    {
        // Lets the backup be copied but not the original removed; the new .001 must then disappear
        // again.
        HeldFile held(destination(), FILE_SHARE_READ); // copied, but cannot go
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    }
    EXPECT_EQ("the user's own", readFileText(destination()));
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_FALSE(fileExists("changes.txt"));
}

TEST_F(CopySecurityFileTest, NoBackupWithoutTheSourceFile)
{
    writeFileText(destination(), "the user's own");
    Security security;
    // With the source missing, the existing destination still makes this a success, and it is not
    // moved away for a replacement that could not come.
    EXPECT_TRUE(security.copySecurityFile("missing.policy", destination().c_str(), 1));
    EXPECT_EQ("the user's own", readFileText(destination()));
    EXPECT_FALSE(fileExists(backup(1)));
}

TEST_F(CopySecurityFileTest, FailuresLeaveNothingBehind)
{
    traceOn();
    Security security;
    EXPECT_FALSE(security.copySecurityFile("java.policy", "", 1));
    // The same missing source is a failure here, since there is no destination file either.
    EXPECT_FALSE(security.copySecurityFile("missing.policy", destination().c_str(), 1));
    EXPECT_FALSE(fileExists(destination()));
    std::string inMissingFolder = userHome + "\\nowhere\\java.policy";
    // A missing parent folder is not created by this method, so the copy fails.
    EXPECT_FALSE(security.copySecurityFile("java.policy", inMissingFolder.c_str(), 1));
    EXPECT_FALSE(fileExists(inMissingFolder));

    // a folder names no file: nothing is reported installed there
    EXPECT_FALSE(security.copySecurityFile("java.policy", userHome.c_str(), 1));
    EXPECT_FALSE(security.copySecurityFile("java.policy", (userHome + "\\").c_str(), 1));
    EXPECT_FALSE(security.copySecurityFile("java.policy", "\\", 1));
    // Accounts for exactly the three folder spellings above: plain, with a closing back slash, and
    // the root. The earlier failures add no such line.
    EXPECT_EQ(3, traced("security destination is a folder"));
    EXPECT_FALSE(fileExists(userHome + ".001"));
}

TEST_F(CopySecurityFileTest, FailedCopyAfterTheBackupPutsTheOriginalBack)
{
    traceOn();
    writeFileText(destination(), "the user's own");
    // the package's file cannot be read: the backup is made, the copy fails
    HeldFile held("java.policy", FILE_SHARE_DELETE);
    ASSERT_TRUE(held.held());
    Security security;
    EXPECT_FALSE(security.copySecurityFile("java.policy", destination().c_str(), 1));
    EXPECT_EQ("the user's own", readFileText(destination()));
    // The backup was moved back to the destination, so its number is free again.
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_EQ(1, traced("security file restored " + destination()));
}

} // namespace
