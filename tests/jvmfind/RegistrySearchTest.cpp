// The search of the JavaSoft keys against the sandboxed registry, with fake
// Java homes on disk whose launchers are real child processes.
#include "util/platform.h"

#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

// Registers fake Java homes below the JRE, JDK and plug-in keys, searches them and checks the
// accepted launcher, the order of the attempts and the trace. Most tests call JvmWin directly
// through search(), with a null settings pointer; some go through FindJvm, as its callers do.
// registerJvm() writes the registry side of an entry, home() or emptyHome() the side on disk, and
// the two may disagree on the version on purpose. The launcher name and path are shared buffers
// that the search writes to, so setCommand() comes before a further search that needs a fresh
// start.
const char VersionTried[] = "                 version ";
const char NotFound[] = "unable to find a compatible Jvm";

class RegistrySearchTest : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base class sets up the sandbox that the following calls write into, and tracing has
        // to be on before the first search because most checks read jinstall.log.
        SandboxTest::SetUp();
        writeTestClass();
        enableTrace();
        setCommand("java.exe");
    }
    // Sets the launcher name to look for and also clears the path, so that a check after the next
    // search cannot pass on the path of an earlier one.
    void setCommand(const char *name)
    {
        memset(command, 0, sizeof command);
        snprintf(command, sizeof command, "%s", name);
        memset(path, 0, sizeof path);
    }
    // A fake Java home whose launchers report the version.
    std::string home(const std::string &name, const std::string &version = "1.4.2_05")
    {
        std::string folderPath = folder->file(name);
        FakeJvm::createHome(folderPath, {"java.exe", "javaw.exe"}, {{"version", version}});
        return folderPath;
    }
    // A folder that holds no launcher.
    std::string emptyHome(const std::string &name)
    {
        std::string folderPath = folder->file(name);
        makeFolders(folderPath + "\\bin");
        return folderPath;
    }
    void registerJvm(const char *productKey, const std::string &version,
                     const std::map<std::string, std::string> &values)
    {
        // The version is the subkey's name and needs no value of its own. The key is created
        // separately, so an entry exists even when the map is empty.
        std::string key = std::string(productKey) + "\\" + version;
        RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, key);
        for (const auto &value : values)
            RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, value.first, value.second);
    }
    Flag search(const char *required, const char *minimum, const char *maximum, const char *type)
    {
        JvmWin jvmWin;
        // The null settings leave the search with the three classic keys.
        JvmRequest request = jvmSearchRequest(jvmVersionBounds(required, minimum, maximum), type, command, nullptr);
        return jvmWin.searchWindowsForJvm(&request, path);
    }
    // The versions the search tried, in order.
    std::vector<std::string> versionsTried()
    {
        std::vector<std::string> versions;
        for (const std::string &text : logLineTextsStartingWith("jinstall.log", VersionTried))
            versions.push_back(text.substr(strlen(VersionTried)));
        return versions;
    }
    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

TEST_F(RegistrySearchTest, WithoutJavaSoftKeysNothingIsFound)
{
    setCommand("jre.exe");
    EXPECT_FALSE(search("1.4", "", "", "JRE"));
    EXPECT_STREQ("jre.exe", command);
    // A product key that is missing gives two lines, without a "counting" line, since there are no
    // versions to count. The missing keys are no error, so errors.log is not created.
    std::vector<std::string> expected = {
        NotFound, "JRE registry entry had correct jvm info: false",
        NotFound, "JDK registry entry had correct jvm info: false",
        NotFound, "Java Plugin registry entry had correct jvm info: false",
    };
    EXPECT_EQ(expected, logLineTexts("jinstall.log"));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(RegistrySearchTest, AProductKeyWithoutVersionsIsPassedOver)
{
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, JreEntry);
    EXPECT_FALSE(search("", "", "", ""));
    EXPECT_EQ(3, countLinesContaining("jinstall.log", NotFound));
    // The JRE key exists, so its subkeys are counted, but with none found the list of versions is
    // not fetched. The result is the same as for the two missing keys.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "counting registry elements"));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "getting list of available versions"));
}

TEST_F(RegistrySearchTest, VersionsAreTriedInByteOrderFromTheLast)
{
    // The homes are not created on disk, so no entry can be accepted and the search has to go
    // through the whole list.
    for (const char *version : {"1.3", "1.3.1", "1.4", "1.4.2_05", "1.10", "1.9"})
        registerJvm(JreEntry, version, {{"JavaHome", folder->file(std::string("none-") + version)}});
    EXPECT_FALSE(search("", "", "", "JRE"));
    // Versions are sorted as text: "1.10" comes below "1.3" because "1" is below "3" at the third
    // character, and a longer version such as 1.4.2_05 comes above its own beginning 1.4.
    std::vector<std::string> expected = {"1.9", "1.4.2_05", "1.4", "1.3.1", "1.3", "1.10"};
    EXPECT_EQ(expected, versionsTried());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "available versions: 6"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "sorted available versions"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", std::string("searching registry entry ") + JreEntry));
    // There is one such line for each of the six entries. The line that nothing was found comes
    // once per product key, so it appears three times.
    EXPECT_EQ(6, countLinesContaining("jinstall.log", "found jvm: false"));
    EXPECT_EQ(3, countLinesContaining("jinstall.log", NotFound));
}

TEST_F(RegistrySearchTest, TheFirstAcceptedEntryWins)
{
    std::string newer = home("j2re1.4.2_05");
    std::string older = home("j2re1.4");
    std::string oldest = home("j2re1.3", "1.3.1");
    registerJvm(JreEntry, "1.4.2_05", {{"JavaHome", newer}});
    registerJvm(JreEntry, "1.4", {{"JavaHome", older}});
    registerJvm(JreEntry, "1.3", {{"JavaHome", oldest}});
    // All three entries meet the minimum of 1.3, so the order alone decides which is taken.
    EXPECT_TRUE(search("", "1.3", "", "JRE"));
    EXPECT_EQ(newer + "\\bin\\java.exe", std::string(path));
    EXPECT_STREQ("java.exe", command);
    EXPECT_EQ(std::vector<std::string>{"1.4.2_05"}, versionsTried());
    EXPECT_EQ(1u, FakeJvm::runs(newer).size());
    // The accepted entry ends the search at once: the older homes are not started, and the JDK key
    // leaves no line in the trace.
    EXPECT_EQ(0u, totalRuns({older, oldest}));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "JRE registry entry had correct jvm info: true"));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "JDK registry entry"));
}

TEST_F(RegistrySearchTest, ProductKeysAreSearchedInTheirOrderWhateverTheType)
{
    std::string jre = home("jre");
    std::string jdk = home("jdk");
    std::string plugin = home("plugin");
    registerJvm(JreEntry, "1.4.2", {{"JavaHome", jre}});
    registerJvm(JdkEntry, "1.4.2", {{"JavaHome", jdk}});
    registerJvm(PluginEntry, "1.4.2", {{"JavaHome", plugin}});

    struct {
        const char *type;
        std::string accepted;
    } cases[] = {
        {"JRE", jre}, {"JDK", jre}, {"", jre}, {"other", jre},
        {"Java Plug-in", plugin}, {"JAVA PLUG-IN", plugin}, {"java plug-in", plugin},
    };
    for (const auto &c : cases) {
        // The cases follow each other on the same buffers, and a path left by the case before
        // could hide a search that wrote none.
        setCommand("java.exe");
        EXPECT_TRUE(search("1.4", "", "", c.type)) << c.type;
        EXPECT_EQ(c.accepted + "\\bin\\java.exe", std::string(path)) << c.type;
    }
    EXPECT_EQ(0u, FakeJvm::runs(jdk).size());
}

TEST_F(RegistrySearchTest, TheJdkAndThePlugInKeysFollowAFailedJreKey)
{
    // The registry says 1.4.2 for both, but the launchers report 1.3.1. The test run is what
    // rejects them, so the search has to move on to the next key twice.
    std::string jre = home("jre", "1.3.1");
    std::string jdk = home("jdk", "1.3.1");
    std::string plugin = home("plugin", "1.4.2");
    registerJvm(JreEntry, "1.4.2", {{"JavaHome", jre}});
    registerJvm(JdkEntry, "1.4.2", {{"JavaHome", jdk}});
    registerJvm(PluginEntry, "1.4.2", {{"JavaHome", plugin}});
    EXPECT_TRUE(search("1.4", "", "", "JDK"));
    EXPECT_EQ(plugin + "\\bin\\java.exe", std::string(path));
    // The filter on "J" keeps the results of the keys and the lines of failed test runs, as both
    // begin with that letter.
    std::vector<std::string> keyResults = logLineTextsStartingWith("jinstall.log", "J");
    std::vector<std::string> expected = {
        "Jvm isn't installed properly.",
        "JRE registry entry had correct jvm info: false",
        "Jvm isn't installed properly.",
        "JDK registry entry had correct jvm info: false",
        "Java Plugin registry entry had correct jvm info: true",
    };
    EXPECT_EQ(expected, keyResults);
    EXPECT_EQ(1u, FakeJvm::runs(jre).size());
    EXPECT_EQ(1u, FakeJvm::runs(jdk).size());
}

// The version given to the rule after the test run: the last
// "found jvm version:" line of the trace.
std::string lastVersionChecked()
{
    std::vector<std::string> seen = logLineTextsStartingWith("jinstall.log", "found jvm version: ");
    // The test run writes a line of this form before the registry version gets its own, for
    // example 1.4.2_05 and then 1.4.2, so the last one is taken. Without such a line the result is
    // empty.
    return seen.empty() ? "" : seen.back().substr(strlen("found jvm version: "));
}

TEST_F(RegistrySearchTest, MicroVersionCompletesTheVersionAndJavaHomeIsTheOnlyHome)
{
    std::string java = home("jre", "1.4.2_05");
    struct {
        const char *subkey;
        std::map<std::string, std::string> values;
        const char *required;
        bool accepted;
        const char *version;
    } cases[] = {
        {"1.4", {{"MicroVersion", "2"}, {"JavaHome", java}}, "1.4.2", true, "1.4.2"},
        {"1.4.2_05", {{"MicroVersion", "2"}, {"JavaHome", java}}, "1.4", true, "1.4.2_05.2"},
        {"1.4", {{"MicroVersion", "1"}, {"JavaHome", java}}, "1.4.2", false, "1.4.1"},
        {"1.4", {{"JavaHome", java}}, "1.4.2", false, "1.4"}, // no micro part from the rule outside the plug-in key
        // with "MicroVersion" only "JavaHome" counts
        {"1.4", {{"MicroVersion", "2"}, {"Home", java}}, "", false, nullptr},
        {"1.4", {{"Home", java}}, "", true, "1.4"},
        {"1.4", {{"JavaHome", java}, {"Home", folder->file("elsewhere")}}, "", true, "1.4"},
    };
    for (const auto &c : cases) {
        // Entries of the case before would otherwise stay, as the subkeys differ between cases.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft");
        registerJvm(JreEntry, c.subkey, c.values);
        writeFileText("jinstall.log", "");
        FakeJvm::clearRuns(java);
        setCommand("java.exe");
        EXPECT_EQ(c.accepted, search(c.required, "", "", "JRE") != 0) << c.subkey << " " << c.required;
        // A null version marks the case without a home. Where a version is given the launcher runs
        // once even if the entry is rejected, because the registry version is checked after the
        // test run.
        if (c.version) {
            EXPECT_EQ(c.version, lastVersionChecked()) << c.subkey;
            EXPECT_EQ(1u, FakeJvm::runs(java).size());
        } else {
            EXPECT_EQ(0u, FakeJvm::runs(java).size()) << "no home, no run";
        }
    }
}

TEST_F(RegistrySearchTest, AnEntryWithoutAHomeIsTracedAndPassedOver)
{
    std::string java = home("jre");
    // The version 1.5 sorts above 1.4, so the entry without a home is met first.
    registerJvm(JreEntry, "1.5", {{"Other", "x"}});
    registerJvm(JreEntry, "1.4", {{"JavaHome", java}});
    EXPECT_TRUE(search("", "", "", "JRE"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "no home directory for jvm"));
    EXPECT_EQ(java + "\\bin\\java.exe", std::string(path));
}

TEST_F(RegistrySearchTest, APlugInVersionWithoutMicroVersionTakesTheRulesMicroPart)
{
    std::string java = home("plugin", "1.4.2_05");
    registerJvm(PluginEntry, "1.4", {{"JavaHome", java}});
    struct {
        const char *required;
        const char *minimum;
        const char *version;
    } cases[] = {
        {"1.4.2", "", "1.4.2"},
        {"1.4", "", "1.4.0"},
        {"", "1.3.1", "1.4.1"},
        {"", "", "1.4.0"},
        {"1.4.2_05", "1.3.1", "1.4.2_05"},
    };
    for (const auto &c : cases) {
        writeFileText("jinstall.log", "");
        setCommand("java.exe");
        EXPECT_TRUE(search(c.required, c.minimum, "", "Java Plug-in")) << c.required << "/" << c.minimum;
        EXPECT_EQ(c.version, lastVersionChecked());
        EXPECT_EQ(1, countLinesContaining("jinstall.log", std::string("no known minor version for ") + PluginEntry));
    }
}

TEST_F(RegistrySearchTest, ARegistryVersionOutsideTheRuleMovesTheSearchOn)
{
    // The launcher reports 1.4.2 and passes its test run; it is the subkey 1.5 that does not fit
    // the required 1.4.
    std::string newer = home("newer", "1.4.2");
    std::string older = home("older", "1.4.2");
    registerJvm(JreEntry, "1.5", {{"JavaHome", newer}});
    registerJvm(JreEntry, "1.4", {{"JavaHome", older}});
    EXPECT_TRUE(search("1.4", "", "", "JRE"));
    EXPECT_EQ(older + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "jvm doesn't meet criteria"));
    EXPECT_EQ(1u, FakeJvm::runs(newer).size()) << "the test run comes before the registry version";
    EXPECT_EQ(1u, FakeJvm::runs(older).size());
}

TEST_F(RegistrySearchTest, ALauncherThatIsNoProgramIsLoggedAndTheSearchGoesOn)
{
    std::string broken = emptyHome("broken");
    // The file has the launcher's name, so the search takes the entry for a candidate, but the
    // system cannot start it.
    writeFileText(broken + "\\bin\\java.exe", "not a program\r\n");
    std::string good = home("good");
    // The broken entry gets the version that sorts higher, so it is tried before the good one.
    registerJvm(JreEntry, "1.4.2_05", {{"JavaHome", broken}});
    registerJvm(JreEntry, "1.4.2", {{"JavaHome", good}});
    EXPECT_TRUE(search("1.4", "", "", "JRE"));
    EXPECT_EQ(good + "\\bin\\java.exe", std::string(path));
    std::vector<std::string> logged = logLineTexts("errors.log");
    // The good candidate adds nothing to errors.log, so the one line belongs to the failed start.
    // Its tail is left out of the comparison.
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ(0u, logged[0].find("Error running JVM: ")) << logged[0];
}

TEST_F(RegistrySearchTest, TheLauncherNameComesBackAfterAFailedSearch)
{
    // Each home has only the Java 2 launchers: "jre.exe" is replaced while a
    // candidate is tried.
    std::string tooOld = home("old", "1.3.1");
    // The two candidates fail at different points, one at the registry version after a good run
    // and the other in the run itself. The name has to come back in both cases.
    std::string wrongKey = home("key", "1.4.2");
    registerJvm(JreEntry, "1.3", {{"JavaHome", wrongKey}}); // runs fine, registry version fails
    registerJvm(JdkEntry, "1.4", {{"JavaHome", tooOld}});   // its run reports a version below the rule
    setCommand("jre.exe");
    EXPECT_FALSE(search("1.4", "", "", "JRE"));
    EXPECT_STREQ("jre.exe", command);
    // Both launchers were started, which shows that "jre.exe" had been replaced on the way.
    EXPECT_EQ(2u, totalRuns({tooOld, wrongKey}));

    FindJvm finder;
    // Goes in with the buffer as the first search left it, so this also depends on the name having
    // been restored.
    JvmRequest request = jvmSearchRequest(jvmVersionBounds("1.4", "", ""), "JRE", command, nullptr);
    EXPECT_FALSE(finder.isJvmInstalled(&request, path));
    EXPECT_STREQ("jre.exe", command);
}

TEST_F(RegistrySearchTest, TheFinderReturnsTheAcceptedLauncherName)
{
    std::string java = home("jre", "1.4.2");
    registerJvm(JreEntry, "1.4.2", {{"JavaHome", java}});
    struct {
        bool traceMarker;
        const char *name;
    } cases[] = {{false, "java.exe"}, {true, "javaw.exe"}};
    for (const auto &c : cases) {
        if (c.traceMarker)
            writeFileText("jinstall.sem", "");
        setCommand("jre.exe");
        FindJvm finder;
        finder.setHwnd(NULL);
        // The command buffer is both input and output: it names the wanted launcher and afterwards
        // holds the accepted one.
        JvmRequest request = jvmSearchRequest(jvmVersionBounds("1.4", "", ""), "JRE", command, nullptr);
        EXPECT_TRUE(finder.isJvmInstalled(&request, path));
        EXPECT_STREQ(c.name, command);
        EXPECT_EQ(java + "\\bin\\" + c.name, std::string(path));
    }
    // The marker would change the launcher chosen by a later search in this folder.
    remove("jinstall.sem");
}

TEST_F(RegistrySearchTest, OnlyCandidatesWithALauncherAreRunAndTheFirstAcceptedEndsTheSearch)
{
    std::vector<std::string> homes;
    // One digit in the last place keeps the byte order equal to the order of the numbers, and
    // homes[i] belongs to version 1.4.i.
    for (int i = 0; i < 10; i++) {
        std::string version = "1.4." + std::to_string(i);
        // only the third from the top, 1.4.7, has a launcher
        homes.push_back(i == 7 ? home("jre" + version, "1.4.2") : emptyHome("jre" + version));
        registerJvm(JreEntry, version, {{"JavaHome", homes.back()}});
    }
    FindJvm finder;
    JvmRequest request = jvmSearchRequest(jvmVersionBounds("1.4", "", ""), "JRE", command, nullptr);
    EXPECT_TRUE(finder.isJvmInstalled(&request, path));
    EXPECT_EQ(homes[7] + "\\bin\\java.exe", std::string(path));
    // The two candidates above 1.4.7 have a folder but no launcher, so they are tried without a
    // process being started. Those below it are not reached.
    EXPECT_EQ(1u, totalRuns(homes));
    std::vector<std::string> expected = {"1.4.9", "1.4.8", "1.4.7"};
    EXPECT_EQ(expected, versionsTried());
}

} // namespace
