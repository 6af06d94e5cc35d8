// The JVMs no registry entry names ("jvmSearchFolders") against the sandboxed
// registry, whose Program Files folders point into the test's own folder:
// the vendors' folders (highest version first, only "jdk-*" below Microsoft),
// the user's own programs folder and JAVA_HOME in a standard user's run only,
// and in an elevated run nothing that others may change (Unix mode bits,
// all that Wine keeps of a DACL). Without the key none of them is looked at.
#include "util/platform.h"

#include "jvm/find/JvmWin.h"
#include "util/RunRights.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "LinuxCommand.h"
#include "TestSupport.h"

namespace {

const char CurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// A process variable set for the test and put back.
class VariableGuard {
public:
    VariableGuard(const char *name, const std::string &value) : name(name)
    {
        char old[4096];
        DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
        had = length > 0 && length < sizeof old;
        if (had)
            before = old;
        SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
    }
    ~VariableGuard() { SetEnvironmentVariableA(name, had ? before.c_str() : nullptr); }

private:
    const char *name;
    bool had = false;
    std::string before;
};

class FolderSearchTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        programs = folder->file("Program Files");
        programs86 = folder->file("Program Files (x86)");
        makeFolders(programs);
        makeFolders(programs86);
        RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, CurrentVersion);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, CurrentVersion, "ProgramFilesDir", programs);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, CurrentVersion, "ProgramFilesDir (x86)", programs86);
        overrideRunRightsForTest(RunRightsStandardUser);
    }
    void TearDown() override
    {
        restoreRunRightsFromToken();
        SandboxTest::TearDown();
    }
    std::string home(const std::string &path, const char *version)
    {
        FakeJvm::createHome(path, {"java.exe"}, {{"version", version}});
        return path;
    }
    void chmod(const char *mode, const std::string &path)
    {
        std::string output;
        ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", mode, unixPathOf(path)}, &output)) << output;
    }
    // The search with the folders asked for; the accepted launcher, "" for none.
    std::string search(const char *folders, const char *required = "")
    {
        enableTrace();
        JvmSearchSettings settings;
        defaultJvmSearchSettings(&settings);
        if (folders)
            storeJvmSearchLine((std::string("jvmSearchFolders=") + folders).c_str(), &settings, nullptr, 0);
        char command[JvmCommandNameSize] = "java.exe";
        char path[JvmExecutablePathSize] = "";
        JvmRequest request = jvmSearchRequest(jvmVersionBounds(required, "1.4", ""), "JRE", command, &settings);
        JvmWin jvmWin;
        return jvmWin.searchWindowsForJvm(&request, path) ? std::string(path) : std::string();
    }
    std::vector<std::string> tested()
    {
        std::vector<std::string> lines;
        for (const std::string &line : logLineTextsStartingWith("jinstall.log", "testing "))
            lines.push_back(line.substr(strlen("testing  ")));
        return lines;
    }
    std::string programs, programs86;
};

TEST_F(FolderSearchTest, VendorFoldersHighestVersionFirstAfterTheRegistry)
{
    std::string adoptium = programs + "\\Eclipse Adoptium";
    std::string jdk17 = home(adoptium + "\\jdk-17.0.9+9", "17.0.9");
    std::string jdk11 = home(adoptium + "\\jdk-11.0.21+9", "11.0.21");
    std::string jdk8 = home(adoptium + "\\jdk8u382-b05", "1.8.0_382");
    std::string edge = home(programs + "\\Microsoft\\Edge", "17"); // no "jdk-": never looked at
    std::string microsoft = home(programs + "\\Microsoft\\jdk-21.0.1.12-hotspot", "21.0.1");
    std::string zulu = home(programs86 + "\\Zulu\\zulu-8", "1.8.0_392");

    // without the key: the registry alone, which is empty here
    EXPECT_EQ("", search(nullptr));
    EXPECT_EQ(std::vector<std::string>{}, tested());
    EXPECT_EQ("", search("none"));

    // required 11: 17 is tried and refused, then 11; the vendors in the table's order
    EXPECT_EQ(jdk11 + "\\bin\\java.exe", search("vendors", "11"));
    EXPECT_EQ((std::vector<std::string>{jdk17 + "\\bin\\java.exe", jdk11 + "\\bin\\java.exe"}), tested());
    // 1.8: Adoptium's folder (17, 11, 8), then Microsoft's jdk-21, then the x86 Program Files
    EXPECT_EQ(zulu + "\\bin\\java.exe", search("vendors", "1.8.0_392"));
    EXPECT_EQ((std::vector<std::string>{jdk17 + "\\bin\\java.exe", jdk11 + "\\bin\\java.exe",
                                        jdk8 + "\\bin\\java.exe", microsoft + "\\bin\\java.exe",
                                        zulu + "\\bin\\java.exe"}),
              tested())
        << readFileText("jinstall.log");
    EXPECT_EQ(0u, FakeJvm::runs(edge).size());

    // a registered JVM comes first
    std::string registered = home(folder->file("registered"), "1.4.2");
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome",
                               registered);
    EXPECT_EQ(registered + "\\bin\\java.exe", search("vendors"));
}

TEST_F(FolderSearchTest, AnElevatedRunTakesNoFolderOthersMayChangeNorTheUsersOwn)
{
    std::string adoptium = programs + "\\Eclipse Adoptium";
    std::string open = home(adoptium + "\\jdk-17.0.9+9", "17.0.9");
    chmod("0777", open);
    std::string plain = home(programs86 + "\\Java\\jdk-11.0.21+9", "11.0.21");
    std::string bellsoft = programs + "\\BellSoft";
    std::string inOpenVendor = home(bellsoft + "\\jdk-21", "21");
    chmod("0777", bellsoft);
    std::string local = folder->file("Local");
    std::string user = home(local + "\\Programs\\Eclipse Adoptium\\jdk-21.0.1+12", "21.0.1");
    std::string javaHome = home(folder->file("javahome"), "17.0.2");
    VariableGuard localAppData("LOCALAPPDATA", local);
    VariableGuard javaHomeVariable("JAVA_HOME", javaHome + "\\");

    for (RunRights rights : {RunRightsAdministrator, RunRightsSystem}) {
        SCOPED_TRACE(runRightsName(rights));
        overrideRunRightsForTest(rights);
        EXPECT_EQ(plain + "\\bin\\java.exe", search("vendors,javahome"));
        EXPECT_EQ(std::vector<std::string>{plain + "\\bin\\java.exe"}, tested());
        std::vector<std::string> refused = logLineTextsStartingWith("jinstall.log", "JVM passed over, ");
        ASSERT_EQ(1u, refused.size()) << readFileText("jinstall.log");
        EXPECT_NE(std::string::npos, refused[0].find(open)) << refused[0];
        // the vendor folder others may change is not even listed
        refused = logLineTextsStartingWith("jinstall.log", "JVM folder passed over, ");
        ASSERT_EQ(1u, refused.size()) << readFileText("jinstall.log");
        EXPECT_NE(std::string::npos, refused[0].find(bellsoft)) << refused[0];
        // nothing found by the vendors: JAVA_HOME is still not taken
        EXPECT_EQ("", search("javahome"));
        EXPECT_EQ(std::vector<std::string>{}, tested());
        EXPECT_EQ(1u, logLineTextsStartingWith("jinstall.log", "JAVA_HOME not searched").size());
    }
    EXPECT_EQ(0u, totalRuns({open, inOpenVendor, user, javaHome}));

    // a standard user's run: the open folders too (the highest version first),
    // the user's own folder, JAVA_HOME (its trailing back slash dropped)
    overrideRunRightsForTest(RunRightsStandardUser);
    EXPECT_EQ(open + "\\bin\\java.exe", search("vendors"));
    EXPECT_EQ(user + "\\bin\\java.exe", search("vendors", "21.0.1"));
    EXPECT_EQ(javaHome + "\\bin\\java.exe", search("javahome"));
    EXPECT_EQ(std::vector<std::string>{javaHome + "\\bin\\java.exe"}, tested());
}

} // namespace
