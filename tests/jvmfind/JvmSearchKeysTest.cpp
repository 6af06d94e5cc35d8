// The JVM search keys at work against the sandboxed registry, with fake Java
// homes whose launchers are real child processes: the keys of Java 9 and
// later and of the vendors ("jvmSearchKeys=modern"), the numeric version
// rule, and the test run's time-out.
#include "util/platform.h"

#include <chrono>

#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

// Fills the registry with one or more Java entries, switches on single search settings and checks
// which launcher is accepted, which were tried and which were really started. The fixture holds
// the settings, the launcher name and the path buffer; search() passes them to a new FindJvm, so a
// test changes a setting by assigning it before the call. What happened on the way is read back
// from jinstall.log, errors.log and the run records of the fake homes. These grow from search to
// search, so a test with several searches clears those it counts in.
const char VersionTried[] = "                 version ";

class JvmSearchKeysTest : public SandboxTest {
protected:
    // Tracing must be on before a search, as versionsTried() and many checks read jinstall.log.
    // The settings start from the defaults, so a test sets just the ones it is about.
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        enableTrace();
        defaultJvmSearchSettings(&settings);
        reset();
    }
    // Needed before a further search in the same test: an accepted search leaves its launcher name
    // and path in these buffers, and a stale path could make a later check pass.
    void reset()
    {
        snprintf(command, sizeof command, "%s", "java.exe");
        path[0] = '\0';
    }
    std::string home(const std::string &name, const std::string &version,
                     std::map<std::string, std::string> more = {})
    {
        std::string folderPath = folder->file(name);
        // Set after the caller's values, so the version parameter wins over a "version" entry in
        // more.
        more["version"] = version;
        FakeJvm::createHome(folderPath, {"java.exe", "javaw.exe"}, more);
        return folderPath;
    }
    // The key may be several levels deep and need not exist yet; the tests pass paths such as one
    // ending in "21.0.1\hotspot\MSI" without creating them first.
    void value(const std::string &key, const std::string &name, const std::string &data)
    {
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, name, data);
    }
    Flag search(const char *required, const char *minimum, const char *maximum = "", const char *type = "JRE")
    {
        FindJvm finder;
        // The settings go in by address, so what counts is their state at the time of the call.
        JvmRequest request = jvmSearchRequest(jvmVersionBounds(required, minimum, maximum), type, command, &settings);
        return finder.isJvmInstalled(&request, path);
    }
    // Reads the whole trace, so after several searches it returns the versions of all of them
    // unless jinstall.log was emptied in between.
    std::vector<std::string> versionsTried()
    {
        std::vector<std::string> versions;
        for (const std::string &text : logLineTextsStartingWith("jinstall.log", VersionTried))
            versions.push_back(text.substr(strlen(VersionTried)));
        return versions;
    }
    JvmSearchSettings settings;
    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

// Each layout alone in the registry: found with the modern keys, not without.
TEST_F(JvmSearchKeysTest, EachModernLayoutIsFoundAndItsKeyNamedInTheTrace)
{
    struct {
        const char *productKey;
        const char *subkey;
        const char *below; // key under the subkey holding the value
        const char *valueName;
        bool trailingBackSlash;
    } layouts[] = {
        {"SOFTWARE\\JavaSoft\\JRE", "11", "", "JavaHome", false},
        {"SOFTWARE\\JavaSoft\\JDK", "17.0.2", "", "JavaHome", false},
        {"SOFTWARE\\Eclipse Adoptium\\JRE", "11.0.21.9", "hotspot\\MSI", "Path", true},
        {"SOFTWARE\\Eclipse Adoptium\\JDK", "17.0.9.9", "hotspot\\MSI", "Path", true},
        {"SOFTWARE\\Eclipse Adoptium\\JDK", "11.0.5.10", "MSI", "Path", true}, // older installers
        {"SOFTWARE\\Microsoft\\JDK", "17.0.9.8", "hotspot\\MSI", "Path", true},
        {"SOFTWARE\\Azul Systems\\Zulu", "zulu-17", "", "InstallationPath", false},
    };
    // One home serves all layouts and reports 17.0.9 whatever the subkey says. The minimum of 11
    // is met by that version and by the registry versions in the table, so the outcome depends on
    // the keys alone.
    std::string java = home("jdk", "17.0.9");
    for (const auto &l : layouts) {
        SCOPED_TRACE(std::string(l.productKey) + "\\" + l.subkey);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
        std::string key = std::string(l.productKey) + "\\" + l.subkey + (l.below[0] ? "\\" : "") + l.below;
        // Some layouts store the home with a back slash at its end, others without. Both must lead
        // to the same launcher path.
        value(key, l.valueName, java + (l.trailingBackSlash ? "\\" : ""));

        for (Flag modern : {0, 1}) {
            // Log and run record are emptied for each of the two searches, as the counts of 1
            // below are meant per search.
            writeFileText("jinstall.log", "");
            FakeJvm::clearRuns(java);
            settings.modernKeys = modern;
            reset();
            EXPECT_EQ(modern, search("", "11")) << (int)modern;
            EXPECT_EQ(modern ? 1u : 0u, FakeJvm::runs(java).size());
            if (!modern)
                continue;
            EXPECT_EQ(java + "\\bin\\java.exe", std::string(path)) << "one back slash between home and bin";
            EXPECT_EQ(1, countLinesContaining("jinstall.log", std::string("searching registry entry ") + l.productKey));
            EXPECT_EQ(1, countLinesContaining("jinstall.log",
                                              std::string(l.productKey) + " registry entry had correct jvm info: true"));
            // the classic keys first, in their order
            std::vector<std::string> results = logLineTextsStartingWith("jinstall.log", "J");
            // The results of the classic keys begin with "J" and those of the modern keys with
            // "SOFTWARE", so the filter keeps the classic ones. The size is asserted first because
            // the next lines index into the list.
            ASSERT_GE(results.size(), 3u);
            EXPECT_EQ("JRE registry entry had correct jvm info: false", results[0]);
            EXPECT_EQ("JDK registry entry had correct jvm info: false", results[1]);
            EXPECT_EQ("Java Plugin registry entry had correct jvm info: false", results[2]);
        }
    }
}

TEST_F(JvmSearchKeysTest, TheModernKeysComeInTheirOrderAfterTheClassicOnes)
{
    settings.modernKeys = 1;
    // every key holds a JVM whose test run fails: all are tried, in order
    std::string broken = home("broken", "1.1");
    // The entries are written in the reverse of the expected order, so the order in which they
    // were created cannot be what makes the test pass. The launcher reports 1.1, which is below
    // the minimum of 11, so no key can end the search early.
    value("SOFTWARE\\Azul Systems\\Zulu\\zulu-21", "InstallationPath", broken);
    value("SOFTWARE\\Microsoft\\JDK\\21.0.1\\hotspot\\MSI", "Path", broken);
    value("SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", "Path", broken);
    value("SOFTWARE\\Eclipse Adoptium\\JRE\\21.0.1.12\\hotspot\\MSI", "Path", broken);
    value("SOFTWARE\\JavaSoft\\JDK\\21", "JavaHome", broken);
    value("SOFTWARE\\JavaSoft\\JRE\\21", "JavaHome", broken);
    value("SOFTWARE\\JavaSoft\\Java Plug-in\\1.4", "JavaHome", broken);
    value("SOFTWARE\\JavaSoft\\Java Development Kit\\1.4", "JavaHome", broken);
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome", broken);
    EXPECT_FALSE(search("", "11"));
    // A failed search gives back the launcher name it was called with.
    EXPECT_STREQ("java.exe", command);
    std::vector<std::string> keys;
    for (const std::string &line : logLineTextsStartingWith("jinstall.log", "searching registry entry "))
        keys.push_back(line.substr(strlen("searching registry entry ")));
    std::vector<std::string> expected = {
        "SOFTWARE\\JavaSoft\\Java Runtime Environment", "SOFTWARE\\JavaSoft\\Java Development Kit",
        "SOFTWARE\\JavaSoft\\Java Plug-in",            "SOFTWARE\\JavaSoft\\JRE",
        "SOFTWARE\\JavaSoft\\JDK",                      "SOFTWARE\\Eclipse Adoptium\\JRE",
        "SOFTWARE\\Eclipse Adoptium\\JDK",              "SOFTWARE\\Microsoft\\JDK",
        "SOFTWARE\\Azul Systems\\Zulu",
    };
    EXPECT_EQ(expected, keys);
    // Nine keys with one version each make nine test runs of the same home, and each rejected run
    // adds one line to errors.log.
    EXPECT_EQ(9u, FakeJvm::runs(broken).size());
    EXPECT_EQ(9u, logLineTexts("errors.log").size());
}

TEST_F(JvmSearchKeysTest, AClassicJvmThatFitsEndsTheSearchBeforeTheModernKeys)
{
    settings.modernKeys = 1;
    std::string classic = home("classic", "1.8.0_392");
    std::string modern = home("modern", "17.0.2");
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8", "JavaHome", classic);
    value("SOFTWARE\\JavaSoft\\JDK\\17", "JavaHome", modern);
    // Both checks pass for the classic entry: the registry says 1.8 and the launcher 1.8.0_392.
    EXPECT_TRUE(search("1.8", ""));
    EXPECT_EQ(classic + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(0u, FakeJvm::runs(modern).size());
    // The classic JDK key is spelled "Java Development Kit", so this text can come from the modern
    // key alone. A count of 0 means the modern key was not even opened.
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "SOFTWARE\\JavaSoft\\JDK"));
}

TEST_F(JvmSearchKeysTest, AVendorEntryWithoutItsValueIsPassedOver)
{
    settings.modernKeys = 1;
    std::string java = home("jdk", "17.0.2");
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI");
    value("SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.2.8\\hotspot\\MSI", "Path", java + "\\");
    value("SOFTWARE\\Azul Systems\\Zulu\\zulu-21", "Other", java);
    EXPECT_TRUE(search("", "11"));
    EXPECT_EQ(java + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "no home directory for jvm"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log",
                                      "no such registry entry SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\MSI"));
    EXPECT_EQ(1u, FakeJvm::runs(java).size());
}

// The registry version a vendor's name carries is what the rule sees.
TEST_F(JvmSearchKeysTest, TheRuleSeesTheVersionInAVendorsName)
{
    settings.modernKeys = 1;
    std::string java = home("zulu", "17.0.9");
    value("SOFTWARE\\Azul Systems\\Zulu\\zulu-17", "InstallationPath", java);
    struct {
        Flag numeric;
        const char *required;
        bool found;
    } cases[] = {{0, "17", true}, {1, "17", true}, {1, "11", false}, {0, "zulu", false}};
    for (const auto &c : cases) {
        writeFileText("jinstall.log", "");
        settings.numericRule = c.numeric;
        reset();
        EXPECT_EQ(c.found, search(c.required, "") != 0) << c.required;
    }
}

TEST_F(JvmSearchKeysTest, TheNumericRuleAcceptsTodaysVersionsAndTriesTheHighestFirst)
{
    settings.modernKeys = 1;
    std::string java9 = home("jdk9", "9.0.4");
    std::string java11 = home("jdk11", "11.0.21");
    std::string java17 = home("jdk17", "17.0.2");
    value("SOFTWARE\\JavaSoft\\JDK\\9.0.4", "JavaHome", java9);
    value("SOFTWARE\\JavaSoft\\JDK\\11.0.21", "JavaHome", java11);
    value("SOFTWARE\\JavaSoft\\JDK\\17.0.2", "JavaHome", java17);

    // the text rule tries 9.0.4 first (byte order) and takes it: "9" is
    // above "11" as text
    EXPECT_TRUE(search("", "11"));
    EXPECT_EQ(java9 + "\\bin\\java.exe", std::string(path));

    // Emptied so that versionsTried() below does not return the 9.0.4 of the text search as well.
    writeFileText("jinstall.log", "");
    settings.numericRule = 1;
    reset();
    EXPECT_TRUE(search("", "11"));
    EXPECT_EQ(java17 + "\\bin\\java.exe", std::string(path));
    // As numbers 17 is above 11 and 9, so 17.0.2 is tried first and the other two are not looked
    // at.
    EXPECT_EQ(std::vector<std::string>{"17.0.2"}, versionsTried());

    // a maximum below the newest: 17 is tried, then 11 taken
    writeFileText("jinstall.log", "");
    reset();
    EXPECT_TRUE(search("", "11", "16"));
    EXPECT_EQ(java11 + "\\bin\\java.exe", std::string(path));
    std::vector<std::string> tried = {"17.0.2", "11.0.21"};
    EXPECT_EQ(tried, versionsTried());

    // Java 8 reports 1.8: a minimum of 8 takes it, a minimum of 9 does not
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
    std::string java8 = home("jre8", "1.8.0_392");
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8", "JavaHome", java8);
    // The numeric rule treats 1.8 as 8, so both spellings of the minimum mean the same.
    for (const char *minimum : {"8", "1.8"}) {
        reset();
        EXPECT_TRUE(search("", minimum)) << minimum;
    }
    reset();
    // The version 1.8.0_392 counts as 8 here, which is below 9.
    EXPECT_FALSE(search("", "9"));
    // the test run's version is checked numerically too
    std::string odd = home("odd", "10.0.2");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
    value("SOFTWARE\\JavaSoft\\JDK\\11", "JavaHome", odd); // the registry says 11, the JVM 10
    // The searches above already rejected test runs, such as 17.0.2 against the maximum of 16, and
    // their lines would be counted below.
    remove("errors.log");
    reset();
    EXPECT_FALSE(search("", "11"));
    EXPECT_EQ(1, countLinesContaining("errors.log", "Jvm isn't installed properly."));
}

// A launcher that never ends: with a time-out its test run is ended, the
// candidate rejected with a line in errors.log, and the next one taken.
TEST_F(JvmSearchKeysTest, ATestRunBeyondTheTimeOutIsEndedAndTheNextCandidateTaken)
{
    // The launcher sleeps two minutes in its test run. It reports a fitting version, so the
    // time-out is the one reason to reject it, and under 1.5 it is tried before the good one under
    // 1.4.
    std::string hanging = home("hanging", "1.4.2", {{"testSleepMs", "120000"}});
    std::string good = home("good", "1.4.2");
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.5", "JavaHome", hanging);
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome", good);

    // a bystander: another copy of the fake JVM, not started by the search
    std::string bystanderHome = home("bystander", "1.4.2", {{"sleepMs", "120000"}});
    // The bystander's program is also called java.exe, so ending processes by file name would hit
    // it too.
    std::string bystanderProgram = bystanderHome + "\\bin\\java.exe";
    const char *bystanderArgs[] = {"java.exe", "Wizard", nullptr};
    // With _P_NOWAIT the call returns at once with a process handle, or -1 on failure. The handle
    // belongs to the test, which closes it at the end.
    intptr_t bystander = _spawnv(_P_NOWAIT, bystanderProgram.c_str(), bystanderArgs);
    ASSERT_NE(-1, bystander);

    settings.testTimeout = 2;
    // The steady clock does not jump when the system time is changed.
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(search("", "1.4"));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(good + "\\bin\\java.exe", std::string(path));
    EXPECT_GE(seconds, 2.0);
    // The limit lies far below the 120 seconds of the sleep but leaves a slow machine ample time
    // for two process starts.
    EXPECT_LT(seconds, 60.0) << "the hanging run was not waited for";

    std::vector<std::string> errors = logLineTexts("errors.log");
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Test run of JVM did not end within 2 seconds and was ended: " + hanging + "\\bin\\java.exe: false",
              errors[0]);
    EXPECT_FALSE(fileExists("jvmGood.txt"));

    // the hanging child has ended ...
    std::vector<FakeJvmRun> runs = FakeJvm::runs(hanging);
    ASSERT_EQ(1u, runs.size());
    // The process id comes from the run record that the fake JVM wrote. SYNCHRONIZE is the right
    // needed to wait on the handle.
    HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, runs[0].processId);
    if (child) { // an ended process may already be gone altogether
        // A process handle is signalled once its process has ended; up to five seconds are allowed
        // for that.
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(child, 5000));
        CloseHandle(child);
    }
    // ... and the bystander runs on
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject((HANDLE)bystander, 0));
    // Left alone, the bystander would sleep on and keep its java.exe in the test folder locked.
    // Termination is not complete when the call returns, hence the wait before the handle is
    // closed.
    TerminateProcess((HANDLE)bystander, 0);
    WaitForSingleObject((HANDLE)bystander, 5000);
    CloseHandle((HANDLE)bystander);
}

TEST_F(JvmSearchKeysTest, WithinTheTimeOutARunIsCheckedAsAlways)
{
    std::string slow = home("slow", "1.4.2", {{"testSleepMs", "300"}});
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome", slow);
    // The sleep of 0.3 seconds is well within 30 seconds, so the run ends by itself and its result
    // is what decides.
    settings.testTimeout = 30;
    EXPECT_TRUE(search("1.4", ""));
    EXPECT_EQ(slow + "\\bin\\java.exe", std::string(path));
    EXPECT_FALSE(fileExists("errors.log"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "test jvm ok: true"));

    // a launcher that is no program is reported as without the time-out
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
    std::string broken = folder->file("broken");
    makeFolders(broken + "\\bin");
    writeFileText(broken + "\\bin\\java.exe", "not a program\r\n");
    value("SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.4", "JavaHome", broken);
    // The time-out of 30 seconds is still set, so this failed start goes through the search with a
    // time-out. No errors.log existed before it, which makes the single line below the one from
    // this search.
    reset();
    EXPECT_FALSE(search("1.4", ""));
    std::vector<std::string> errors = logLineTexts("errors.log");
    ASSERT_EQ(1u, errors.size());
    // Only the start of the line is compared, as the launcher and the reason follow it.
    EXPECT_EQ(0u, errors[0].find("Error running JVM: ")) << errors[0];
}

} // namespace
