/*
 * Checks Security::backupFile and the change log it writes through. A backup copies the file to a
 * free name from .001 to .999, removes the original and records the change in changes.txt. If no
 * number is free, or the copy or the removal fails, the original stays and neither a new backup
 * nor a line is left. The tests provoke the last two failures with HeldFile, whose share mode
 * decides what others may still do with the file.
 */
#include "SecurityFixture.h"

#include "security/BackupText.h"

namespace {

class BackupFileTest : public SecurityTest {
protected:
    std::string policy() const { return userHome + "\\java.policy"; }
    // Gives the backup name expected for policy(): the number takes the place of ".policy", so
    // backup(7) ends in "\java.007".
    std::string backup(int number) const
    {
        char suffix[8];
        snprintf(suffix, sizeof suffix, ".%03d", number);
        return userHome + "\\java" + suffix;
    }
};

TEST_F(BackupFileTest, CopiesRemovesAndRecords)
{
    writeFileText(policy(), "original");
    Security security;
    EXPECT_TRUE(security.backupFile(policy().c_str()));
    EXPECT_EQ("original", readFileText(backup(1)));
    EXPECT_FALSE(fileExists(policy()));
    // Comparing the whole file also proves that exactly one line was written, ending in CR LF.
    EXPECT_EQ("Renamed to " + policy() + " identitydb.001\r\n", readFileText("changes.txt"));
}

TEST_F(BackupFileTest, AnEarlierBackupIsNeverReplaced)
{
    writeFileText(backup(1), "the user's first original");
    writeFileText(backup(2), "an older one");
    writeFileText(policy(), "current");
    Security security;
    EXPECT_TRUE(security.backupFile(policy().c_str()));
    EXPECT_EQ("the user's first original", readFileText(backup(1)));
    EXPECT_EQ("an older one", readFileText(backup(2)));
    // Numbers 1 and 2 are taken, so the current file goes to 3 and both older backups keep their
    // text.
    EXPECT_EQ("current", readFileText(backup(3)));
    EXPECT_FALSE(fileExists(policy()));

    // a folder of a backup's name is not free either
    makeFolders(backup(4));
    writeFileText(policy(), "next");
    EXPECT_TRUE(security.backupFile(policy().c_str()));
    EXPECT_EQ("next", readFileText(backup(5)));
    EXPECT_EQ(2, countLinesContaining("changes.txt", "Renamed to " + policy()));
}

TEST_F(BackupFileTest, NoFreeNumberLeavesTheFile)
{
    traceOn();
    // Uses up the whole range; there is no four-digit name to fall back on.
    for (int number = 1; number <= 999; number++)
        writeFileText(backup(number), "");
    writeFileText(policy(), "original");
    Security security;
    EXPECT_FALSE(security.backupFile(policy().c_str()));
    EXPECT_EQ("original", readFileText(policy()));
    EXPECT_FALSE(fileExists("changes.txt"));
    EXPECT_EQ(1, traced("no free backup name for " + policy()));
}

TEST_F(BackupFileTest, FailedCopyLeavesTheFileAndNoBackup)
{
    traceOn();
    writeFileText(policy(), "original");
    // This share mode permits deletion but not reading, so the failure comes at the copy, before
    // anything is removed.
    HeldFile held(policy(), FILE_SHARE_DELETE); // nobody may read it
    ASSERT_TRUE(held.held());
    Security security;
    EXPECT_FALSE(security.backupFile(policy().c_str()));
    // Only existence can be checked here, as the held handle still refuses readers.
    EXPECT_TRUE(fileExists(policy()));
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_FALSE(fileExists("changes.txt"));
    EXPECT_EQ(1, traced("unable to back up " + policy()));
}

TEST_F(BackupFileTest, FileThatCannotBeRemovedStaysAndItsCopyGoes)
{
    traceOn();
    writeFileText(policy(), "original");
    // The copy to .001 succeeds and the removal then fails, so backupFile has to take its fresh
    // copy away again.
    HeldFile held(policy(), FILE_SHARE_READ); // readable, not removable
    ASSERT_TRUE(held.held());
    Security security;
    EXPECT_FALSE(security.backupFile(policy().c_str()));
    EXPECT_EQ("original", readFileText(policy()));
    EXPECT_FALSE(fileExists(backup(1)));
    EXPECT_FALSE(fileExists("changes.txt"));
    EXPECT_EQ(1, traced("unable to remove backed-up file " + policy()));
}

TEST_F(BackupFileTest, LineInTheUsersLanguage)
{
    const struct {
        const char *locale;
        std::string words; // UTF-8
    } cases[] = {
        {"spanish", "Reagrupado  a"},
        {"german", "Alt: zu"},
        {"french", "Renomm\xC3\xA9 en"},
        {"portuguese", "Nome modificado Para"},
        {"dutch", "Hernoemd naar"},
        {"japanese", "Renamed to"},
    };
    // One object serves all languages, so the words must be chosen at each call and not once at
    // construction.
    Security security;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        setLocale(c.locale);
        // The check below compares the whole log, so a line left from the previous language would
        // break it.
        DeleteFileA("changes.txt");
        writeFileText(policy(), "x");
        DeleteFileA(backup(1).c_str());
        ASSERT_TRUE(security.backupFile(policy().c_str()));

        // the file is 8-bit text in the ANSI code page
        wchar_t wide[64];
        // The length -1 converts the closing zero too, which leaves both buffers terminated. In
        // code page 1252, for example, the bytes C3 A9 become the single byte E9.
        MultiByteToWideChar(CP_UTF8, 0, c.words.c_str(), -1, wide, 64);
        char ansi[64];
        WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, NULL, NULL);
        EXPECT_EQ(std::string(ansi) + " " + policy() + " identitydb.001\r\n", readFileText("changes.txt"));
    }
}

TEST_F(BackupFileTest, FrenchWordInCodePage1252)
{
    // The expected byte is written out for code page 1252, unlike in the test above, which
    // converts to whatever page is current.
    if (GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << GetACP();
    setLocale("french");
    writeFileText(policy(), "x");
    Security security;
    ASSERT_TRUE(security.backupFile(policy().c_str()));
    EXPECT_EQ("Renomm\xE9 en " + policy() + " identitydb.001\r\n", readFileText("changes.txt"));
}

TEST_F(BackupFileTest, ChangeLogThatCannotBeOpenedDropsTheLine)
{
    Security security;
    EXPECT_TRUE(security.logSystemChange("first"));
    {
        // Share mode 0 refuses the log's open; the block ends the hold before the next line is
        // written.
        HeldFile held("changes.txt", 0);
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(security.logSystemChange("lost"));
    }
    EXPECT_TRUE(security.logSystemChange(std::string(6000, 'l').c_str()));
    std::vector<std::string> lines = splitLines(readFileText("changes.txt"));
    // The refused line is not kept for later, and the 6,000-character line is stored uncut.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("first", lines[0]);
    EXPECT_EQ(6000u, lines[1].size());
}

} // namespace
