// "jvmRegistryView=both": the search in the program's own registry view,
// then in the other one. The registry sandbox has one view only (under
// Wine, a key redirected by RegOverridePredefKey ignores KEY_WOW64_32KEY and
// KEY_WOW64_64KEY), so these tests use the real keys of the private Wine
// prefix, in both views, and put back what was there: the folder is SERIAL.
#include "util/platform.h"

#include <algorithm>
#include <memory>

#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "util/RunRights.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "LinuxCommand.h"
#include "TestSupport.h"

namespace {

// The test build is a 64-bit program: its own view is the 64-bit one, the
// other one is reached with KEY_WOW64_32KEY (SOFTWARE\WOW6432Node).
const REGSAM OwnView = KEY_WOW64_64KEY;
const REGSAM OtherView = KEY_WOW64_32KEY;

// Moves a key of one view of the prefix's real HKLM aside for the test's
// lifetime, and puts it back afterwards.
class ViewKeyGuard {
public:
    ViewKeyGuard(const std::string &path, REGSAM view) : path(path), view(view)
    {
        backup = "Software\\TavrixTests\\ViewBackup\\" + std::to_string(GetCurrentProcessId()) + "\\" +
                 std::to_string(view) + "\\" + path;
        HKEY source;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &source) == ERROR_SUCCESS) {
            HKEY target;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, backup.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &target,
                                NULL) == ERROR_SUCCESS) {
                existed = RegCopyTreeA(source, NULL, target) == ERROR_SUCCESS;
                RegCloseKey(target);
            }
            RegCloseKey(source);
            EXPECT_TRUE(existed) << "cannot save " << path;
        }
        clear();
    }
    ~ViewKeyGuard()
    {
        clear();
        if (existed) {
            HKEY source, target;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, backup.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS) {
                if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS | view, NULL,
                                    &target, NULL) == ERROR_SUCCESS) {
                    RegCopyTreeA(source, NULL, target);
                    RegCloseKey(target);
                }
                RegCloseKey(source);
            }
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, backup.c_str());
    }
    void clear()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
            RegDeleteTreeA(key, NULL);
            RegCloseKey(key);
            size_t slash = path.rfind('\\');
            HKEY parent;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.substr(0, slash).c_str(), 0, KEY_ALL_ACCESS | view,
                              &parent) == ERROR_SUCCESS) {
                RegDeleteKeyExA(parent, path.substr(slash + 1).c_str(), view, 0);
                RegCloseKey(parent);
            }
        }
    }

private:
    std::string path;
    REGSAM view;
    std::string backup;
    bool existed = false;
};

void setValue(REGSAM view, const std::string &key, const std::string &name, const std::string &data)
{
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS | view, NULL,
                                             &handle, NULL));
    RegSetValueExA(handle, name.c_str(), 0, REG_SZ, (const BYTE *)data.c_str(), (DWORD)data.size() + 1);
    RegCloseKey(handle);
}

class RegistryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (REGSAM view : {OwnView, OtherView})
            for (const char *key : {"SOFTWARE\\JavaSoft", "SOFTWARE\\Azul Systems"})
                guards.emplace_back(new ViewKeyGuard(key, view));
        folder.reset(new TempFolder("view"));
        writeTestClass();
        enableTrace();
        defaultJvmSearchSettings(&settings);
        own = home("own64", "17.0.2");
        other = home("other32", "11.0.21");
    }
    void TearDown() override
    {
        folder.reset();
        guards.clear();
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TavrixTests\\ViewBackup");
    }
    std::string home(const std::string &name, const std::string &version)
    {
        std::string path = folder->file(name);
        FakeJvm::createHome(path, {"java.exe", "javaw.exe"}, {{"version", version}});
        return path;
    }
    Flag search(const char *minimum, const char *maximum = "")
    {
        writeFileText("jinstall.log", "");
        FakeJvm::clearRuns(own);
        FakeJvm::clearRuns(other);
        snprintf(command, sizeof command, "%s", "java.exe");
        path[0] = '\0';
        FindJvm finder;
        JvmRequest request = jvmSearchRequest(jvmVersionBounds("", minimum, maximum), "JRE", command, &settings);
        return finder.isJvmInstalled(&request, path);
    }
    std::vector<std::unique_ptr<ViewKeyGuard>> guards;
    std::unique_ptr<TempFolder> folder;
    JvmSearchSettings settings;
    std::string own, other;
    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

TEST_F(RegistryViewTest, TheOtherViewIsSearchedOnlyWhenAskedAndAfterTheOwnOne)
{
    setValue(OtherView, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8", "JavaHome", other);

    // without the key: the other view is not looked at
    EXPECT_FALSE(search("1.4"));
    EXPECT_EQ(0u, FakeJvm::runs(other).size());
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "registry view"));

    settings.bothViews = 1;
    EXPECT_TRUE(search("1.4"));
    EXPECT_EQ(other + "\\bin\\java.exe", std::string(path));
    std::vector<std::string> views = logLineTextsStartingWith("jinstall.log", "searching registry view");
    std::vector<std::string> expected = {"searching registry view 64-bit", "searching registry view 32-bit"};
    EXPECT_EQ(expected, views);
    // the own view was searched in full before: three keys, none found
    std::vector<std::string> lines = logLineTexts("jinstall.log");
    auto second = std::find(lines.begin(), lines.end(), "searching registry view 32-bit");
    EXPECT_EQ(3, std::count(lines.begin(), second, std::string("unable to find a compatible Jvm")));

    // a JVM in the own view that fits is taken first
    setValue(OwnView, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8", "JavaHome", own);
    EXPECT_TRUE(search("1.4"));
    EXPECT_EQ(own + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(0u, FakeJvm::runs(other).size());
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "searching registry view 32-bit"));
}

TEST_F(RegistryViewTest, BothViewsWithTheModernKeysAndTheNumericRule)
{
    settings.bothViews = 1;
    settings.modernKeys = 1;
    settings.numericRule = 1;
    // a 32-bit Java 11 from Zulu and a 64-bit Java 17 that is too new
    setValue(OtherView, "SOFTWARE\\Azul Systems\\Zulu\\zulu-11", "InstallationPath", other);
    setValue(OwnView, "SOFTWARE\\JavaSoft\\JDK\\17", "JavaHome", own);
    EXPECT_TRUE(search("11", "16"));
    EXPECT_EQ(other + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(1u, FakeJvm::runs(own).size()) << "17 is tried in the own view and rejected";
    EXPECT_EQ(1u, FakeJvm::runs(other).size());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "SOFTWARE\\Azul Systems\\Zulu registry entry had correct jvm info: true"));
}

// An elevated run judges the JVMs of every key and view alike before their
// test runs: a modern JavaSoft entry and a vendor's entry in the own view
// and a classic one in the other view, all with homes open to everyone
// (Wine keeps a DACL as mode bits), are passed over, and a vendor's entry
// with a plain home, last in the order, is taken. A standard user's run
// takes the first as it always has.
TEST_F(RegistryViewTest, AnElevatedRunPassesOverOpenHomesInEveryKeyAndView)
{
    settings.bothViews = 1;
    settings.modernKeys = 1;
    settings.numericRule = 1;
    std::string vendor = home("vendor64", "12.0.2");
    std::string plain = home("plain32", "11.0.2");
    std::string output;
    for (const std::string &open : {own, vendor, other})
        ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(open)}, &output)) << output;
    setValue(OwnView, "SOFTWARE\\JavaSoft\\JDK\\17", "JavaHome", own);
    setValue(OwnView, "SOFTWARE\\Azul Systems\\Zulu\\zulu-12", "InstallationPath", vendor);
    setValue(OtherView, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\11", "JavaHome", other);
    setValue(OtherView, "SOFTWARE\\Azul Systems\\Zulu\\zulu-11", "InstallationPath", plain);
    struct RightsGuard {
        ~RightsGuard() { restoreRunRightsFromToken(); }
    } rightsGuard;

    overrideRunRightsForTest(RunRightsAdministrator);
    EXPECT_TRUE(search("11"));
    EXPECT_EQ(plain + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(0u, totalRuns({own, vendor, other}));
    for (const std::string &open : {own, vendor, other})
        EXPECT_EQ(1, countLinesContaining("jinstall.log",
                                          "JVM passed over, its DACL lets other accounts change it or what it holds: " +
                                              open))
            << open << "\n" << readFileText("jinstall.log");

    overrideRunRightsForTest(RunRightsStandardUser);
    EXPECT_TRUE(search("11"));
    EXPECT_EQ(own + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "JVM passed over"));
}

bool exists(REGSAM view, const char *key)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// What was in the prefix before a test is back after it, and what the test
// wrote is gone, in either view.
TEST_F(RegistryViewTest, TheGuardPutsThePrefixKeysBack)
{
    guards.clear();
    const char *before = "SOFTWARE\\JavaSoft\\TavrixBefore";
    const char *during = "SOFTWARE\\JavaSoft\\TavrixDuring";
    setValue(OtherView, before, "b", "1");
    {
        ViewKeyGuard guard("SOFTWARE\\JavaSoft", OtherView);
        EXPECT_FALSE(exists(OtherView, before));
        setValue(OtherView, during, "d", "1");
    }
    EXPECT_TRUE(exists(OtherView, before));
    EXPECT_FALSE(exists(OtherView, during));
    EXPECT_FALSE(exists(OwnView, before)) << "the views are apart";
    HKEY parent;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft", 0, KEY_ALL_ACCESS | OtherView,
                                           &parent));
    RegDeleteKeyExA(parent, "TavrixBefore", OtherView, 0);
    RegCloseKey(parent);
}

} // namespace
