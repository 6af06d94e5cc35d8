// The environment set-up against the sandboxed registry, real folders and a
// controlled search path: the trace file and its marker, the platform
// family, and where the Windows folder comes from.
#include "TestSupport.h"

#include "install/Install.h"
#include "install/SearchPathMatch.h"
#include "util/WinVersion.h"

#include <algorithm>
#include <set>

namespace {

// Drives Install through its search for the Windows folder and its platform check, and compares
// both the folder found and the route taken. A test first arranges registry values, folders, PATH
// or the version word, then sets winNT by hand or lets the set-up fill it in, since that flag
// decides which sources are asked. The result is read from homeDirectory and the route from the
// lines in jinstall.log. PATH and the version function belong to the whole process, so the fixture
// saves them before a test and puts them back after it.
const char NtKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char NtSetupKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SETUP";
const char Win95SetupKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SETUP";

// A line of 25 characters or more loses its first 25, so comparisons see only the text behind a
// prefix of fixed width. A shorter line is kept whole, and one of exactly 25 becomes empty.
std::vector<std::string> logTexts(const std::string &path)
{
    std::vector<std::string> texts;
    for (const std::string &line : splitLines(readFileText(path)))
        texts.push_back(line.size() >= 25 ? line.substr(25) : line);
    return texts;
}

// Changes ASCII letters only and leaves other bytes alone. The search path rule gives its match
// back in lower case, so expected paths built from the sandbox folder pass through here first.
std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

// Laid out like the result of GetVersion: the low byte 0x04 is the major version, the next byte
// 0x0A the minor version 10, and the set top bit marks the family that is not NT.
unsigned long windows98VersionWord()
{
    return 0xC0000A04UL; // top bit set, major version 4
}

// The low byte 0x06 and the next byte 0x01 give 6.1, the high word 0x1DB1 is build 7601, and the
// clear top bit means NT.
unsigned long windows7VersionWord()
{
    return 0x1DB10106UL; // NT 6.1
}

class EnvironmentTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        const char *path = getenv("PATH");
        hadPath = path != NULL;
        // Copied at once, because a later _putenv may invalidate the pointer that getenv returned.
        savedPath = path ? path : "";
        // Saved before the assertions below: GoogleTest calls TearDown even after a fatal failure
        // in SetUp, which would then put back a null function pointer.
        savedVersionWord = WinVersion::getVersionWord;
        // the tests below look for these names in their own folders only
        ASSERT_EQ(std::string::npos, lower(folder->path()).find("windows"));
        ASSERT_EQ(std::string::npos, lower(folder->path()).find("winnt"));
    }
    void TearDown() override
    {
        WinVersion::getVersionWord = savedVersionWord;
        setPath(hadPath ? savedPath.c_str() : NULL);
        SandboxTest::TearDown();
    }

    // the search path for this test; null removes it
    void setPath(const char *path)
    {
        // The C runtime removes a variable when nothing follows the equals sign, so null and an
        // empty text have the same effect here.
        std::string assignment = std::string("PATH=") + (path ? path : "");
        ASSERT_EQ(0, _putenv(assignment.c_str()));
    }

    std::string makeDir(const std::string &relative)
    {
        std::string full = folder->file(relative);
        makeFolders(full);
        return full;
    }

    void traceOn() { writeFileText("jinstall.log", ""); }

    bool hadPath = false;
    std::string savedPath;
    unsigned long (*savedVersionWord)() = nullptr;
};

// The first four rows drop the leading source one by one, which proves the order SystemRoot,
// PathName, WinDir, then WinDir of the NT Setup key. An empty SystemRoot counts as missing and
// PathName answers, while two blanks are taken as they are.
TEST_F(EnvironmentTest, RegistrySourcesAreAskedInOrder)
{
    struct Value {
        const char *key;
        const char *name;
        const char *data;
    };
    struct Case {
        const char *situation;
        std::vector<Value> values;
        const char *home;
        const char *traceLine;
    } cases[] = {
        {"all three", {{NtKey, "SystemRoot", "C:\\WINNT"}, {NtKey, "PathName", "D:\\P"}, {NtKey, "WinDir", "E:\\W"}},
         "C:\\WINNT", "got home directory from SystemRoot"},
        {"PathName", {{NtKey, "PathName", "D:\\P"}, {NtKey, "WinDir", "E:\\W"}}, "D:\\P",
         "got home directory from PathName"},
        {"WinDir", {{NtKey, "WinDir", "E:\\W"}, {NtSetupKey, "WinDir", "F:\\S"}}, "E:\\W",
         "got home directory from WinDir"},
        {"Setup WinDir", {{NtSetupKey, "WinDir", "F:\\S"}, {Win95SetupKey, "WinDir", "G:\\95"}}, "F:\\S",
         "got home directory from Setup WinDir"},
        {"empty SystemRoot", {{NtKey, "SystemRoot", ""}, {NtKey, "PathName", "D:\\P"}}, "D:\\P",
         "got home directory from PathName"},
        {"blanks are a value", {{NtKey, "SystemRoot", "  "}}, "  ", "got home directory from SystemRoot"},
    };
    for (const Case &c : cases) {
        // Without this the SystemRoot of the first row would still be there and win in the later
        // ones. It depends on the sandboxed registry, because the whole SOFTWARE tree goes.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
        for (const Value &v : c.values)
            RegistrySandbox::setString(HKEY_LOCAL_MACHINE, v.key, v.name, v.data);
        // The whole log is compared, so lines of the previous case must not remain in it.
        DeleteFileA("jinstall.log");
        traceOn();
        Install install;
        // getHomeDirectory is called directly here, without the version probe, so the test has to
        // choose the family itself.
        install.winNT = 1;
        EXPECT_TRUE(install.getHomeDirectory()) << c.situation;
        EXPECT_STREQ(c.home, install.homeDirectory) << c.situation;
        std::vector<std::string> expected = {c.traceLine, std::string("home directory ") + c.home};
        EXPECT_EQ(expected, logTexts("jinstall.log")) << c.situation;
    }
}

// Stores SystemRoot with types, sizes and endings that a normal writer would not produce. A usable
// text is returned with a proper end, and anything else must lead to the PathName value rather
// than to a partial result.
TEST_F(EnvironmentTest, OddRegistryValuesNeverReadPastTheBuffer)
{
    const char unterminated[] = {'D', ':', '\\', 'W', 'i', 'n'};
    // The literal adds its own terminator to the written one, which gives the double zero that
    // ends a REG_MULTI_SZ. Only the first text, E:\A, is expected back.
    const char multi[] = "E:\\A\0E:\\B\0";
    const DWORD zero = 0;
    const std::string fits(PathCapacity - 2, 'L');    // 4999 characters and the terminator
    // Must be refused as a whole: a folder name cut to the buffer's size would name some other
    // folder, so the fall-back is expected.
    const std::string tooLong(PathCapacity + 1000, 'X');
    struct Case {
        const char *situation;
        DWORD type;
        const void *data;
        DWORD size;
        std::string home; // the PathName fall-back when the value does not count
    } cases[] = {
        {"binary without terminator", REG_BINARY, unterminated, sizeof unterminated, "D:\\Win"},
        {"text without terminator", REG_SZ, unterminated, sizeof unterminated, "D:\\Win"},
        {"expandable text", REG_EXPAND_SZ, "%SystemRoot%", 13, "%SystemRoot%"},
        {"several texts", REG_MULTI_SZ, multi, sizeof multi, "E:\\A"},
        {"number zero", REG_DWORD, &zero, sizeof zero, "Z:\\fallback"},
        {"no data", REG_SZ, "", 0, "Z:\\fallback"},
        {"fits exactly", REG_SZ, fits.c_str(), (DWORD)fits.size() + 1, fits},
        {"too long", REG_SZ, tooLong.c_str(), (DWORD)tooLong.size() + 1, "Z:\\fallback"},
    };
    for (const Case &c : cases) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
        // The size goes in exactly as the row states it. The unterminated rows store 6 bytes
        // without a zero, and the expandable text stores 12 characters plus the terminator and
        // comes back unexpanded.
        RegistrySandbox::setValue(HKEY_LOCAL_MACHINE, NtKey, "SystemRoot", c.type, c.data, c.size);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "PathName", "Z:\\fallback");
        Install install;
        install.winNT = 1;
        // Filled with a visible letter so that a missing terminator shows up as trailing q
        // characters instead of being hidden by zeros already in the buffer.
        memset(install.homeDirectory, 'q', sizeof install.homeDirectory);
        EXPECT_TRUE(install.getHomeDirectory()) << c.situation;
        EXPECT_EQ(c.home, std::string(install.homeDirectory)) << c.situation;
    }
}

// Both keys hold a folder, so the result shows which one was read: with winNT 0 the NT value
// C:\WINNT must lose.
TEST_F(EnvironmentTest, WindowsNinetyFiveFamilyReadsOnlyItsSetupKey)
{
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "SystemRoot", "C:\\WINNT");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, Win95SetupKey, "WinDir", "C:\\WIN98");
    traceOn();
    Install install;
    install.winNT = 0;
    EXPECT_TRUE(install.getHomeDirectory());
    EXPECT_STREQ("C:\\WIN98", install.homeDirectory);
    EXPECT_EQ(std::vector<std::string>{"home directory C:\\WIN98"}, logTexts("jinstall.log"))
        << "found silently on the Windows 95 family";
}

TEST_F(EnvironmentTest, SearchPathEntryEndingInTheNameIsTheWindowsFolder)
{
    std::string base = folder->path();
    makeDir("WINNT\\system32");
    makeDir("winnt\\old\\winnt");
    makeDir("a");
    // Only base\WinNT near the end may match. The entry with a trailing backslash and the one in
    // system32 do not end in the name, winnt\old\winnt has the name earlier as well, and
    // missing\winnt does not exist. Empty entries are skipped.
    std::string path = base + "\\a;;" + base + "\\WINNT\\;" + base + "\\WINNT\\system32;" + base +
                       "\\winnt\\old\\winnt;" + base + "\\missing\\winnt;;" + base + "\\WinNT;" + base + "\\b;";
    setPath(path.c_str());
    // Creates the key without any of the values asked for, so the registry search fails on the
    // values and not on a missing key.
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "Unrelated", "x");
    traceOn();
    Install install;
    install.winNT = 1;
    EXPECT_TRUE(install.getHomeDirectory());
    EXPECT_EQ(lower(base + "\\WinNT"), std::string(install.homeDirectory));
    std::vector<std::string> expected = {"unable to get windows directory from registry",
                                         "home directory " + lower(base + "\\WinNT")};
    EXPECT_EQ(expected, logTexts("jinstall.log"));
}

TEST_F(EnvironmentTest, LongSearchPathWithEmptyEntries)
{
    std::string base = folder->path();
    makeDir("windows");
    std::string path;
    // Each of these entries ends in the wanted name but names no folder, so the search has to pass
    // all 240, and the empty entries between them, to reach the real one at the end.
    for (int i = 0; i < 240; i++)
        path += base + "\\no-such-folder-" + std::string(120, 'n') + "-" + std::to_string(i) + "\\windows;;;";
    path += ";;" + base + "\\Windows";

    // the rule takes any length
    char output[PathCapacity];
    std::set<std::string> existing = {lower(base + "\\windows")};
    // PathEntryExists is called with the entry alone, so the lambda cannot capture anything and
    // reaches the set through a static pointer. That pointer refers to a local and is valid only
    // while this test runs.
    static std::set<std::string> *known;
    known = &existing;
    PathEntryExists exists = [](const char *entry) { return known->count(entry) > 0; };
    ASSERT_GE(path.size(), 40000u);
    EXPECT_TRUE(findDirInSearchPath(path.c_str(), "windows", exists, output, sizeof output));
    EXPECT_EQ(lower(base + "\\windows"), output);

    // A process environment value holds at most 32766 characters (Wine
    // silently turns a longer one into "?"): the longest search path there
    // can be, mostly entries that do not exist and empty ones.
    std::string fitting = path.substr(path.size() - 32766);
    setPath(fitting.c_str());
    ASSERT_EQ(fitting, std::string(getenv("PATH")));
    Install install;
    char found[PathCapacity] = "";
    EXPECT_TRUE(install.isDirInPath("windows", found));
    EXPECT_EQ(lower(base + "\\windows"), found);
}

TEST_F(EnvironmentTest, FixedFolderServesTheWindowsNinetyFiveFamily)
{
    // Wine keeps its Windows folder at c:\windows; no search-path entry ends in "windows".
    ASSERT_TRUE(isFolder("c:\\windows"));
    // The sandbox folder does not end in the name, so neither the registry nor PATH gives an
    // answer and the fixed folder is used.
    setPath(folder->path().c_str());
    traceOn();
    Install install;
    install.winNT = 0;
    EXPECT_TRUE(install.getHomeDirectory());
    EXPECT_STREQ("c:\\windows", install.homeDirectory);
    std::vector<std::string> expected = {"unable to get windows directory from registry",
                                         "home directory c:\\windows"};
    EXPECT_EQ(expected, logTexts("jinstall.log"));
}

// On the NT family the fixed folder is c:\winnt, so it must be absent for the search to get past
// it. The call still returns true with the current folder, and a second message in the trace tells
// this outcome from the fixed folder.
TEST_F(EnvironmentTest, CurrentFolderIsTheLastResort)
{
    ASSERT_FALSE(isFolder("c:\\winnt"));
    for (int withPath = 0; withPath < 2; withPath++) {
        setPath(withPath ? folder->path().c_str() : NULL);
        DeleteFileA("jinstall.log");
        traceOn();
        Install install;
        install.winNT = 1;
        EXPECT_TRUE(install.getHomeDirectory());
        EXPECT_EQ(folder->path(), std::string(install.homeDirectory)) << withPath;
        std::vector<std::string> expected = {"unable to get windows directory from registry",
                                             "unable to get windows directory", "home directory " + folder->path()};
        EXPECT_EQ(expected, logTexts("jinstall.log")) << withPath;
    }
}

TEST_F(EnvironmentTest, NoSearchPathFindsNothing)
{
    setPath(NULL);
    ASSERT_EQ(NULL, getenv("PATH"));
    // Names of environment variables ignore case on Windows, so a leftover under another spelling
    // would count as a search path too.
    ASSERT_EQ(NULL, getenv("path"));
    Install install;
    char output[PathCapacity] = "untouched";
    EXPECT_FALSE(install.isDirInPath("windows", output));
    EXPECT_STREQ("untouched", output);
}

// The marker jinstall.sem stands for a log that the set-up created itself. With a log already
// present no marker appears, and the trace is added behind the user's line.
TEST_F(EnvironmentTest, SetUpCreatesTheTraceAndItsMarkerOnlyWhenAbsent)
{
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, NtKey, "SystemRoot", "C:\\windows");
    {
        Install install;
        EXPECT_TRUE(install.getEnvironmentSetup());
        EXPECT_EQ(1, install.winNT) << "Wine reports the NT family";
        EXPECT_STREQ("C:\\windows", install.homeDirectory);
        EXPECT_TRUE(fileExists("jinstall.sem"));
        EXPECT_EQ("", readFileText("jinstall.sem"));
        std::vector<std::string> expected = {"got home directory from SystemRoot", "home directory C:\\windows"};
        EXPECT_EQ(expected, logTexts("jinstall.log")) << "traced from the set-up on";
    }

    DeleteFileA("jinstall.log");
    // A marker left from the first half would make the check for its absence below fail.
    DeleteFileA("jinstall.sem");
    writeFileText("jinstall.log", "the user's own line\r\n");
    {
        Install install;
        EXPECT_TRUE(install.getEnvironmentSetup());
        EXPECT_FALSE(fileExists("jinstall.sem"));
        std::vector<std::string> lines = splitLines(readFileText("jinstall.log"));
        // The user's line plus two from the set-up, the source and the folder.
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ("the user's own line", lines[0]);
    }
}

TEST_F(EnvironmentTest, PlatformFamilyComesFromTheVersionProbe)
{
    const std::pair<unsigned long (*)(), Flag> cases[] = {
        {windows98VersionWord, 0},
        {windows7VersionWord, 1},
    };
    for (const auto &c : cases) {
        WinVersion::getVersionWord = c.first;
        Install install;
        // Neither 0 nor 1, so both rows prove that the probe really wrote the flag.
        install.winNT = 7;
        EXPECT_TRUE(install.getWinEnvironmentSetup());
        EXPECT_EQ(c.second, install.winNT);
    }
}

// Runs the full chain: the version word gives winNT 0, registry and PATH offer nothing, and
// c:\windows remains. No log existed beforehand, so the marker must appear as well.
TEST_F(EnvironmentTest, WholeSetUpOnTheNinetyFiveFamilyWithNothingToGoOn)
{
    WinVersion::getVersionWord = windows98VersionWord;
    setPath(folder->path().c_str());
    Install install;
    EXPECT_TRUE(install.getEnvironmentSetup());
    EXPECT_EQ(0, install.winNT);
    EXPECT_STREQ("c:\\windows", install.homeDirectory);
    EXPECT_TRUE(fileExists("jinstall.sem"));
}

} // namespace
