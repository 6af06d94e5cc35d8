// The test run of a candidate JVM through the fake JVM: a real child process
// started by the product's own spawn call, writing "jvmGood.txt" as the test
// class does.
#include "util/platform.h"

#include "jvm/find/JvmOk.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

class JvmOkTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        home = folder->file("jre");
    }
    // A home with bin\java.exe whose test run reports the version line.
    std::string createJava(const std::map<std::string, std::string> &settings)
    {
        FakeJvm::createHome(home, {"java.exe"}, settings);
        return home + "\\bin\\java.exe";
    }
    // The bounds under the text rule, and a request of them with the
    // command name buffer (the default settings: no time-out).
    const JvmVersionBounds *rule(const char *required, const char *minimum, const char *maximum)
    {
        bounds = jvmVersionBounds(required, minimum, maximum);
        return &bounds;
    }
    const JvmRequest *ask(const char *required, const char *minimum, const char *maximum,
                          char *commandName = nullptr)
    {
        request = jvmSearchRequest(jvmVersionBounds(required, minimum, maximum), "JRE", commandName, nullptr);
        return &request;
    }
    std::string home;
    JvmOk jvmOk;
    JvmVersionBounds bounds;
    JvmRequest request;
};

TEST_F(JvmOkTest, WithoutTheTestClassEveryExistingLauncherPassesUnrun)
{
    std::string java = createJava({{"version", "1.1.8"}});
    EXPECT_TRUE(jvmOk.correctVersion(ask("1.4", "", ""), java.c_str()));
    EXPECT_TRUE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    EXPECT_EQ(0u, FakeJvm::runs(home).size());
    // a missing launcher is still a silent no
    EXPECT_FALSE(jvmOk.correctVersion(ask("", "", ""), (home + "\\bin\\none.exe").c_str()));
    EXPECT_FALSE(fileExists("errors.log"));
}

struct ResultsCase {
    std::map<std::string, std::string> settings;
    const char *required;
    const char *minimum;
    const char *maximum;
    bool accepted;
    const char *versionSeen; // the version text the rule was given; null: no file to read
};

// What the fake JVM writes into jvmGood.txt, and how the rule reads it.
const ResultsCase resultsCases[] = {
    {{{"version", "1.4.2_05"}}, "1.4", "", "", true, "1.4.2_05"},
    {{{"version", "1.3.1_02"}}, "1.4", "", "", false, "1.3.1_02"},
    {{{"version", "java version 1.4.2_05 (build b06)"}}, "1.4.2_05", "", "", true, "1.4.2_05 (build b06"},
    {{{"version", "1.10.0"}}, "", "1.3", "", false, "1.10.0"},
    {{{"version", "1.3.1"}}, "", "1.3", "1.4", true, "1.3.1"},
    {{{"version", "1.4.2"}, {"testExit", "1"}}, "1.4", "", "", true, "1.4.2"}, // the exit code plays no part
    {{{"testMode", "nodigits"}}, "", "", "", true, ""},                         // empty meets empty bounds
    {{{"testMode", "nodigits"}}, "1.4", "", "", false, ""},
    {{{"testMode", "binary"}}, "1.4", "", "", false, ""},
    {{{"testMode", "binary"}}, "", "", "", true, ""},
    {{{"testMode", "nonewline"}, {"version", "1.6.0_45"}}, "1.6", "", "", true, "1.6.0_45"},
    // only the first 998 characters of the first line are read
    {{{"testMode", "long"}, {"version", "1.4"}}, "1.4", "", "", true, "1.4"},
    {{{"testMode", "long"}, {"version", "1.4"}}, "9.9", "", "", false, "1.4"},
    {{{"testMode", "long"}, {"version", "1.4"}, {"testPad", "5"}}, "1.4", "", "1.4", true, nullptr},
    {{{"testMode", "nothing"}}, "", "", "", false, nullptr},
    // the exit code is not looked at, -1 included (no failed start)
    {{{"testExit", "-1"}, {"version", "1.4.2"}}, "1.4", "", "", true, "1.4.2"},
};

TEST_F(JvmOkTest, ReadsTheVersionLineTheTestClassWrote)
{
    writeTestClass();
    enableTrace();
    for (const ResultsCase &c : resultsCases) {
        std::string java = createJava(c.settings);
        writeFileText("jinstall.log", "");
        EXPECT_EQ(c.accepted, jvmOk.testVersion(ask(c.required, c.minimum, c.maximum), java.c_str()) != 0)
            << "settings " << ::testing::PrintToString(c.settings);
        EXPECT_EQ(1u, FakeJvm::runs(home).size());
        EXPECT_FALSE(fileExists("jvmGood.txt")) << "the results file goes after the check";
        std::vector<std::string> seen = logLineTextsStartingWith("jinstall.log", "found jvm version:");
        if (c.versionSeen) {
            ASSERT_EQ(1u, seen.size());
            EXPECT_EQ(std::string("found jvm version: ") + c.versionSeen, seen[0]);
        }
        std::vector<std::string> verdict = logLineTextsStartingWith("jinstall.log", "       version ok");
        if (c.versionSeen)
            ASSERT_EQ(1u, verdict.size());
        FakeJvm::clearRuns(home);
        remove("errors.log");
    }
}

TEST_F(JvmOkTest, ALongFirstLineIsReadUpTo998Characters)
{
    writeTestClass();
    enableTrace();
    std::string java = createJava({{"testMode", "long"}, {"version", "1.4"}, {"testPad", "5"}});
    EXPECT_TRUE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    std::vector<std::string> seen = logLineTextsStartingWith("jinstall.log", "found jvm version:");
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("found jvm version: 1.4" + std::string(995, '5'), seen[0]);
}

TEST_F(JvmOkTest, TheChildGetsFiveArgumentsAndNoClasspath)
{
    writeTestClass();
    std::string java = createJava({{"version", "1.4.2"}});
    _putenv("CLASSPATH=C:\\elsewhere;C:\\more");
    EXPECT_TRUE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    EXPECT_EQ(nullptr, getenv("CLASSPATH")) << "gone for every later child, the wizard included";

    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("test", runs[0].mode);
    EXPECT_FALSE(runs[0].classpathSet);
    EXPECT_EQ(folder->path(), runs[0].cwd);
    std::vector<std::string> expected = {"java.exe", "-cp", ".", "TestJvm", folder->path()};
    EXPECT_EQ(expected, runs[0].args);
}

TEST_F(JvmOkTest, AFolderWithBlanksReachesTheTestClassAsOneArgument)
{
    std::string java = createJava({{"version", "1.4.2"}});
    std::string package = folder->file("Documents and Settings\\u\\Local Settings\\Temp\\pkg");
    makeFolders(package);
    ASSERT_EQ(0, _chdir(package.c_str()));
    writeTestClass();
    Flag accepted = jvmOk.testVersion(ask("1.4", "", ""), java.c_str());
    bool resultsLeft = fileExists("jvmGood.txt");
    _chdir(folder->path().c_str());

    EXPECT_TRUE(accepted);
    EXPECT_FALSE(resultsLeft);
    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    ASSERT_EQ(1u, runs.size());
    ASSERT_EQ(5u, runs[0].args.size());
    EXPECT_EQ(package, runs[0].args[4]);
    EXPECT_NE(std::string::npos, runs[0].cmdline.find("\"" + package + "\""));
}

TEST_F(JvmOkTest, AJvmThatWritesNoResultsIsRejectedWithTheDesignedLines)
{
    writeTestClass();
    enableTrace();
    std::string java = createJava({{"testMode", "nothing"}, {"testExit", "1"}});
    writeFileText("jvmGood.txt", "1.4.2_05\n"); // left by an earlier run: not to be believed
    EXPECT_FALSE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    EXPECT_EQ(1u, FakeJvm::runs(home).size());
    EXPECT_FALSE(fileExists("jvmGood.txt"));

    std::vector<std::string> expected = {
        "testing  " + java,
        "test jvm launched ok: true",
        "Unable to verify version jvmGood.txt",
        "Jvm isn't installed properly.",
    };
    EXPECT_EQ(expected, logLineTexts("jinstall.log"));
    EXPECT_EQ(std::vector<std::string>{"Jvm isn't installed properly."}, logLineTexts("errors.log"));
}

TEST_F(JvmOkTest, AnAcceptedRunTracesItsSteps)
{
    writeTestClass();
    enableTrace();
    std::string java = createJava({{"version", "1.4.2_05"}});
    EXPECT_TRUE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    std::vector<std::string> expected = {
        "testing  " + java,
        "test jvm launched ok: true",
        "found jvm version: 1.4.2_05",
        "       version ok: true",
        "version checked ok: true",
        "test jvm ok: true",
    };
    EXPECT_EQ(expected, logLineTexts("jinstall.log"));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(JvmOkTest, ARejectedVersionIsLogged)
{
    writeTestClass();
    std::string java = createJava({{"version", "1.3.1"}});
    EXPECT_FALSE(jvmOk.testVersion(ask("1.4", "", ""), java.c_str()));
    EXPECT_EQ(std::vector<std::string>{"Jvm isn't installed properly."}, logLineTexts("errors.log"));
}

TEST_F(JvmOkTest, ALauncherThatCannotStartGivesItsReason)
{
    writeTestClass();
    enableTrace();
    makeFolders(home + "\\bin");
    std::string notAProgram = home + "\\bin\\java.exe";
    writeFileText(notAProgram, "this is a text file, not a program\r\n");
    writeFileText("jvmGood.txt", "1.4.2\n");

    EXPECT_FALSE(jvmOk.testVersion(ask("", "", ""), notAProgram.c_str()));
    EXPECT_FALSE(fileExists("jvmGood.txt"));
    std::vector<std::string> logged = logLineTexts("errors.log");
    ASSERT_EQ(1u, logged.size());
    // Windows' runtime reports ENOEXEC for a file that is no program; Wine's
    // leaves ERROR_BAD_EXE_FORMAT unmapped and reports EINVAL.
    EXPECT_TRUE(logged[0] ==
                    "Error running JVM: Specified file is not executable or has invalid executable-file format: false" ||
                logged[0] == "Error running JVM: Mode argument is invalid: false")
        << logged[0];
    EXPECT_EQ(1, countLinesContaining("jinstall.log", logged[0]));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "test jvm launched ok"));

    remove("errors.log");
    EXPECT_FALSE(jvmOk.testVersion(ask("", "", ""), (home + "\\bin\\missing.exe").c_str()));
    EXPECT_EQ(std::vector<std::string>{"Error running JVM: File or path is not found: false"}, logLineTexts("errors.log"));
}

TEST_F(JvmOkTest, CheckVersionReadsOnlyTheFirstLine)
{
    enableTrace();
    struct {
        std::string content;
        bool accepted;
    } cases[] = {
        {"1.4.2\r\n1.3\r\n", true},
        {"1.3\r\n1.4.2\r\n", false},
        {"", false},
        {"\r\n1.4.2\r\n", false},
        {std::string("1.4\0junk 9", 10), true},
        {std::string("\0" "1.4\r\n", 6), false}, // the line ends at its first NUL
        {"\x1a" "1.4\r\n", false},               // Ctrl-Z ends a file read as text
    };
    for (const auto &c : cases) {
        writeFileText("results.txt", c.content);
        EXPECT_EQ(c.accepted, jvmOk.checkVersion("results.txt", rule("1.4", "", "")) != 0) << "content " << c.content;
    }
    EXPECT_FALSE(jvmOk.checkVersion("absent.txt", rule("", "", "")));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "Unable to verify version absent.txt"));
}

TEST_F(JvmOkTest, VerifyVersionTracesTheVersionAndTheVerdict)
{
    enableTrace();
    EXPECT_TRUE(jvmOk.verifyVersion(rule("1.4", "", ""), "1.40"));
    EXPECT_FALSE(jvmOk.verifyVersion(rule("", "1.3", ""), "1.10"));
    std::vector<std::string> expected = {
        "found jvm version: 1.40", "       version ok: true",
        "found jvm version: 1.10", "       version ok: false",
    };
    EXPECT_EQ(expected, logLineTexts("jinstall.log"));

    char line[] = "java version \"1.4.2_05\"\r\n";
    EXPECT_TRUE(jvmOk.testLine(line, rule("1.4.2", "", "")));
    EXPECT_STREQ("1.4.2_05", line);
}

// The launcher under a Java home: home\name first, then home\bin\name, and
// the Java 2 names in place of an old "jre" name.
class LauncherSearchTest : public JvmOkTest {
protected:
    Flag find(const char *required, const char *commandName)
    {
        memset(command, 0, sizeof command);
        snprintf(command, sizeof command, "%s", commandName);
        memset(path, 0, sizeof path);
        return jvmOk.jvmCorrectVersion(ask(required, "", "", command), home.c_str(), path);
    }
    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

TEST_F(LauncherSearchTest, TheHomeItselfComesBeforeItsBinFolder)
{
    writeTestClass();
    FakeJvm::createHome(home, {"java.exe"}, {{"version", "1.4.2"}});
    CopyFileA(FakeJvm::programPath().c_str(), (home + "\\java.exe").c_str(), FALSE);
    EXPECT_TRUE(find("1.4", "java.exe"));
    EXPECT_EQ(home + "\\java.exe", std::string(path));
    EXPECT_STREQ("java.exe", command);

    DeleteFileA((home + "\\java.exe").c_str());
    EXPECT_TRUE(find("1.4", "java.exe"));
    EXPECT_EQ(home + "\\bin\\java.exe", std::string(path));
    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(home + "\\java.exe", runs[0].program);
    EXPECT_EQ(home + "\\bin\\java.exe", runs[1].program);
}

struct RenameCase {
    const char *commandName;
    bool traceMarker;       // "jinstall.sem" present
    const char *required;
    bool accepted;
    const char *commandAfter;
    const char *launcher;   // under home\bin when accepted
};

const RenameCase renameCases[] = {
    {"jre.exe", false, "1.4", true, "java.exe", "java.exe"},
    {"jre.exe", true, "1.4", true, "javaw.exe", "javaw.exe"},
    {"jrew.exe", false, "1.4", true, "java.exe", "java.exe"},
    {"jre.exe", false, "1.5", false, "jre.exe", nullptr},
    {"jre.exe", true, "1.5", false, "jre.exe", nullptr},
    {"JRE.EXE", false, "1.4", false, "JRE.EXE", nullptr}, // "jre" is matched case-sensitively
};

TEST_F(LauncherSearchTest, AnOldJreNameFallsBackToTheJava2Launchers)
{
    writeTestClass();
    FakeJvm::createHome(home, {"java.exe", "javaw.exe"}, {{"version", "1.4.2"}});
    for (const RenameCase &c : renameCases) {
        if (c.traceMarker)
            writeFileText("jinstall.sem", "");
        else
            remove("jinstall.sem");
        EXPECT_EQ(c.accepted, find(c.required, c.commandName) != 0) << c.commandName;
        EXPECT_STREQ(c.commandAfter, command) << c.commandName;
        if (c.launcher)
            EXPECT_EQ(home + "\\bin\\" + c.launcher, std::string(path));
    }
    remove("jinstall.sem");
}

TEST_F(LauncherSearchTest, AJreLauncherThatExistsKeepsItsName)
{
    writeTestClass();
    FakeJvm::createHome(home, {"jre.exe", "java.exe"}, {{"version", "1.4.2"}});
    EXPECT_TRUE(find("1.4", "jre.exe"));
    EXPECT_STREQ("jre.exe", command);
    EXPECT_EQ(home + "\\bin\\jre.exe", std::string(path));
}

TEST_F(LauncherSearchTest, JavawIsNeverReplaced)
{
    writeTestClass();
    FakeJvm::createHome(home, {"java.exe"}, {{"version", "1.4.2"}});
    EXPECT_FALSE(find("1.4", "javaw.exe"));
    EXPECT_STREQ("javaw.exe", command);
    EXPECT_EQ(0u, FakeJvm::runs(home).size());
}

TEST_F(LauncherSearchTest, APathTooLongForTheBufferIsNotTried)
{
    writeTestClass();
    home = folder->path() + "\\" + std::string(JvmExecutablePathSize, 'h');
    EXPECT_FALSE(find("", "java.exe"));
    EXPECT_STREQ("java.exe", command);
    EXPECT_LT(strlen(path), sizeof path);
}

TEST_F(LauncherSearchTest, ARegistryVersionOutsideTheRuleRejectsAfterOneRun)
{
    writeTestClass();
    enableTrace();
    FakeJvm::createHome(home, {"java.exe"}, {{"version", "1.4.2"}});
    snprintf(command, sizeof command, "jre.exe");
    EXPECT_FALSE(jvmOk.jvmCorrectVersion(ask("1.4", "", "", command), "1.3.1", home.c_str(), path));
    EXPECT_STREQ("jre.exe", command);
    EXPECT_EQ(1u, FakeJvm::runs(home).size());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "jvm doesn't meet criteria"));

    EXPECT_TRUE(jvmOk.jvmCorrectVersion(ask("1.4", "", "", command), "1.4.2", home.c_str(), path));
    EXPECT_STREQ("java.exe", command);
    EXPECT_EQ(home + "\\bin\\java.exe", std::string(path));
}

} // namespace
