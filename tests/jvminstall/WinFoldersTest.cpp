// The Windows folder lookup against the sandboxed registry and Wine's shell
// folder service. (The Windows XP side of the Vista rule runs in a probe
// process: tests/jvminstallwin.)
#include <gtest/gtest.h>

#include <string>

#include "JvmInstallSupport.h"
#include "TestSupport.h"
#include "jvm/install/InstallJvm.h"
#include "jvm/install/WinFolders.h"
#include "util/RunRights.h"
#include "util/WinVersion.h"

static const char NtKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
static const char NtSetupKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SETUP";
static const char WinKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
static const char WinSetupKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SETUP";

static unsigned long windows98VersionWord()
{
    return 0xC0000A04UL; // top bit set, major version 4
}

class WinFolders : public SandboxTest {
protected:
    void TearDown() override
    {
        restoreRunRightsFromToken();
        WinVersion::getVersionWord = savedVersionWord;
        SandboxTest::TearDown();
    }
    unsigned long (*savedVersionWord)() = WinVersion::getVersionWord;
};

TEST_F(WinFolders, WindowsFolderTakesTheFirstSourceThatGivesText)
{
    struct Value {
        const char *key;
        const char *name;
        const char *data;
    };
    struct Case {
        std::vector<Value> values;
        bool nt;
        const char *expected; // null: no folder
    } cases[] = {
        {{{NtKey, "SystemRoot", "C:\\SR"}, {NtKey, "WinDir", "C:\\WD"}, {WinSetupKey, "WinDir", "C:\\95"}}, true,
         "C:\\SR"},
        {{{NtKey, "SystemRoot", ""}, {NtKey, "PathName", "C:\\PN"}, {NtKey, "WinDir", "C:\\WD"}}, true, "C:\\PN"},
        {{{NtKey, "WinDir", "C:\\WD"}, {NtSetupKey, "WinDir", "C:\\NS"}}, true, "C:\\WD"},
        {{{NtSetupKey, "WinDir", "C:\\NS"}, {WinSetupKey, "WinDir", "C:\\95"}}, true, "C:\\NS"},
        {{{WinSetupKey, "WinDir", "C:\\95"}}, true, "C:\\95"},
        // the Windows 95 family reads only the Windows SETUP key
        {{{NtKey, "SystemRoot", "C:\\SR"}, {WinSetupKey, "WinDir", "C:\\95"}}, false, "C:\\95"},
        {{{NtKey, "SystemRoot", "C:\\SR"}}, false, nullptr},
        {{}, true, nullptr},
    };
    int index = 0;
    for (const Case &c : cases) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft");
        index++;
        for (const Value &v : c.values)
            RegistrySandbox::setString(HKEY_LOCAL_MACHINE, v.key, v.name, v.data);
        WinVersion::getVersionWord = c.nt ? savedVersionWord : windows98VersionWord;
        EXPECT_EQ(c.nt, isWinNT() != 0);
        char folder[WinFolderCapacity];
        strcpy(folder, "old");
        Flag found = getWindowsDirectory(folder);
        EXPECT_EQ(c.expected != nullptr, found != 0) << index;
        EXPECT_STREQ(c.expected ? c.expected : "", folder) << index;
        WinVersion::getVersionWord = savedVersionWord;
    }
}

TEST_F(WinFolders, OversizedRegistryValueIsPassedOverNotCut)
{
    std::string huge(6000, 'x');
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "SystemRoot", "C:\\" + huge);
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "PathName", "C:\\Fits");
    char folder[WinFolderCapacity];
    ASSERT_TRUE(getWindowsDirectory(folder));
    EXPECT_STREQ("C:\\Fits", folder);

    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, WinKey, "ProgramFilesDir", "C:\\" + huge);
    EXPECT_FALSE(getProgramFilesDirectory(folder, NULL));
    EXPECT_STREQ("", folder);
}

TEST_F(WinFolders, ProgramFilesFolderComesFromTheRegistry)
{
    writeFileText(folder->file("jinstall.log"), "");
    InstallJvm installer;
    char found[WinFolderCapacity];

    // neither key opens: the fixed folder, which Wine has
    ASSERT_TRUE(installer.getProgramFilesDirectory(found));
    EXPECT_STREQ("C:\\Program Files", found);

    // the NT key when the Windows key is missing
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "ProgramFilesDir", "D:\\NT Programs");
    ASSERT_TRUE(installer.getProgramFilesDirectory(found));
    EXPECT_STREQ("D:\\NT Programs", found);

    // the Windows key wins
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, WinKey, "ProgramFilesDir", "D:\\Programs");
    ASSERT_TRUE(installer.getProgramFilesDirectory(found));
    EXPECT_STREQ("D:\\Programs", found);
    EXPECT_EQ(0, countLinesContaining(folder->file("jinstall.log"), "Unable to find Program Files"));

    // a key without the value: no fallback to the fixed folder
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, WinKey, "ProgramFilesDir", "");
    EXPECT_FALSE(installer.getProgramFilesDirectory(found));
    EXPECT_STREQ("", found);
    EXPECT_EQ(1, countLinesContaining(folder->file("jinstall.log"),
                                      "Unable to find Program Files directory in registry"));
}

// From Vista on the programs folder follows the run's rights, and is never
// the shared Documents folder: Program Files for an elevated run, the
// user's own "%LOCALAPPDATA%\\Programs" (made when missing) for a standard
// user's.
TEST_F(WinFolders, ProgramsFolderFollowsTheRunsRightsFromVistaOn)
{
    std::string documents = folder->file("Public Documents");
    std::string programFiles = folder->file("Program Files");
    std::string local = folder->file("Local");
    for (const std::string &made : {documents, programFiles, local})
        makeFolders(made);
    pointSharedDocumentsFolder(documents);
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, WinKey, "ProgramFilesDir", programFiles);
    RegistrySandbox::setString(HKEY_CURRENT_USER,
                               "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                               "Local AppData", local);
    struct Case {
        RunRights rights;
        std::string expected;
    } cases[] = {
        {RunRightsAdministrator, programFiles},
        {RunRightsSystem, programFiles},
        {RunRightsStandardUser, local + "\\Programs"},
    };
    for (const Case &c : cases) {
        writeFileText(folder->file("jinstall.log"), "");
        overrideRunRightsForTest(c.rights);
        InstallJvm installer;
        ASSERT_TRUE(installer.isVistaOrWindows7()); // Wine reports Windows 7 here
        char found[WinFolderCapacity];
        ASSERT_TRUE(installer.getDocumentsDirectory(found));
        EXPECT_STREQ(documents.c_str(), found);
        ASSERT_TRUE(installer.getProgramsDirectory(found)) << runRightsName(c.rights);
        EXPECT_EQ(c.expected, std::string(found)) << runRightsName(c.rights);
        EXPECT_TRUE(isFolder(found)) << runRightsName(c.rights);

        std::string trace = readFileText(folder->file("jinstall.log"));
        EXPECT_NE(std::string::npos, trace.find("checking for vista/7"));
        EXPECT_NE(std::string::npos, trace.find("vista/7: true"));
    }
    restoreRunRightsFromToken();
    // a Program Files folder the shell cannot give is no programs folder
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, WinKey, "ProgramFilesDir", folder->file("missing"));
    char found[WinFolderCapacity] = "junk";
    EXPECT_FALSE(getSystemProgramFilesDirectory(found, NULL));
    EXPECT_STREQ("", found);
}

TEST_F(WinFolders, DocumentsFolderFallsBackToThePersonalFolder)
{
    // the shared folder named in the registry does not exist: the shell
    // refuses it and the user's own Documents folder answers
    pointSharedDocumentsFolder(folder->file("missing"));
    char found[WinFolderCapacity];
    ASSERT_TRUE(getDocumentsDirectory(found));
    EXPECT_STRNE("", found);
    EXPECT_EQ(std::string::npos, std::string(found).find("missing"));
    EXPECT_TRUE(isFolder(found));
}
