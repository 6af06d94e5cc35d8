// The contract between the bootstrapper and the Java wizard, shown from the
// wizard's side: the fake JVM plays the wizard as a real child process.
#include "LaunchFixture.h"

#include <chrono>
#include <cstdlib>

namespace {

class WizardContractTest : public LaunchTest {};

// What the wizard gets: its command line (see WizardCommandLineTest), the
// unpack folder as current folder, no CLASSPATH, the location record, and
// the status window already gone.
TEST_F(WizardContractTest, WizardStartsInTheUnpackFolderWithoutClasspath)
{
    SetEnvironmentVariableA("CLASSPATH", "C:\\elsewhere\\stale.jar");
    _putenv("CLASSPATH=C:\\elsewhere\\stale.jar");
    ASSERT_NE(nullptr, getenv("CLASSPATH"));
    writeFileText("native.properties", "javaHome=C:\\jre\n");
    settings({{"probeFiles", "__qivshow.sem,native.properties,install.jar"}});

    ASSERT_TRUE(install->runJavaInstaller(""));

    std::vector<FakeJvmRun> all = runs();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(currentFolder(), all[0].cwd);
    EXPECT_FALSE(all[0].classpathSet);
    EXPECT_EQ((std::vector<std::string>{"__qivshow.sem=absent", "native.properties=present", "install.jar=present"}),
              probes());
    // the variable stays removed for the rest of the bootstrapper's life
    EXPECT_EQ(nullptr, getenv("CLASSPATH"));
    char value[16];
    EXPECT_EQ(0u, GetEnvironmentVariableA("CLASSPATH", value, sizeof value));
}

TEST_F(WizardContractTest, ShowFileGoesBeforeEveryLaunch)
{
    settings({{"probeFiles", "__qivshow.sem"}, {"wizardSem", "no"}});
    EXPECT_FALSE(install->runJavaInstaller(""));
    writeFileText(showPath, "ok\n");
    settings({{"probeFiles", "__qivshow.sem"}});
    EXPECT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ((std::vector<std::string>{"__qivshow.sem=absent", "__qivshow.sem=absent"}), probes());
    EXPECT_FALSE(fileExists(showPath));
}

TEST_F(WizardContractTest, MissingShowFileIsNoError)
{
    DeleteFileA(showPath.c_str());
    EXPECT_TRUE(install->runJavaInstaller(""));
    showDialogFilename = NULL;
    EXPECT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ(2u, runs().size());
}

// 1. Proper start: judged by __qivwizard.sem only, after the JVM has ended;
// the file is deleted afterwards.
struct StartCase {
    const char *name;
    const char *wizardSem;
    const char *wizardExit;
    bool started;
    const char *line; // in errors.log, or null for none
    bool semLeft;     // __qivwizard.sem still there afterwards
};

class StartCases : public WizardContractTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartCases, StartIsJudgedBySemaphoreFile)
{
    const StartCase &c = GetParam();
    settings({{"wizardSem", c.wizardSem}, {"wizardExit", c.wizardExit}});
    EXPECT_EQ(c.started, install->runJavaInstaller("") != 0);
    ASSERT_EQ(1u, runs().size()) << "the wizard ran";
    EXPECT_EQ(c.semLeft, fileExists("__qivwizard.sem"));
    if (c.line) {
        EXPECT_EQ(1, countLinesContaining("errors.log", c.line)) << readFileText("errors.log");
        if (!strcmp(c.wizardExit, "-1")) {
            EXPECT_EQ(1, countLinesContaining("errors.log", " Error running JVM: "));
            EXPECT_EQ(0, countLinesContaining("errors.log", "Java wizard not started properly"));
        }
        EXPECT_EQ(1, countLinesContaining("jinstall.log", c.line));
    } else {
        EXPECT_FALSE(fileExists("errors.log")) << readFileText("errors.log");
        EXPECT_EQ(1, countLinesContaining("jinstall.log", " java wizard execed with no reported errors"));
        EXPECT_EQ(1, countLinesContaining("jinstall.log", " Java wizard launched successfully"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launch, StartCases,
    ::testing::Values(StartCase{"SemAndExitZero", "yes", "0", true, nullptr, false},
                      StartCase{"SemAndExitNonZero", "yes", "3", true, nullptr, false},
                      StartCase{"SemAndExitMinusTwo", "yes", "-2", true, nullptr, false},
                      StartCase{"NoSemExitZero", "no", "0", false, " Java wizard not started properly", false},
                      StartCase{"NoSemExitNonZero", "no", "1", false, " Java wizard not started properly", false},
                      // -1 reads as a failure to start (the reason text is
                      // whatever error number the runtime library left); the
                      // file stays, and the next launch removes it first
                      StartCase{"SemAndExitMinusOne", "yes", "-1", false, " Unable to start  \"", true},
                      StartCase{"NoSemExitMinusOne", "no", "-1", false, " Unable to start  \"", false}),
    [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

// A start that is not proved: after the design's message, the real cause
// (no __qivwizard.sem, the JVM's exit code) in errors.log and the trace; a
// proved start adds no such line.
TEST_F(WizardContractTest, UnprovedStartLogsItsCauseAfterTheMessage)
{
    for (const char *exitCode : {"0", "1", "7"}) {
        SCOPED_TRACE(exitCode);
        DeleteFileA("errors.log");
        DeleteFileA("jinstall.log");
        writeFileText("jinstall.log", "");
        settings({{"wizardSem", "no"}, {"wizardExit", exitCode}});
        EXPECT_FALSE(install->runJavaInstaller(""));
        std::string cause = std::string("cause: the wizard did not create __qivwizard.sem in the unpack folder, "
                                        "and the JVM ended with exit code ") + exitCode + " (";
        for (const char *log : {"errors.log", "jinstall.log"}) {
            std::vector<std::string> lines = splitLines(readFileText(log));
            size_t at = 0;
            while (at < lines.size() && lines[at].find("Java wizard not started properly") == std::string::npos)
                at++;
            ASSERT_LT(at + 1, lines.size()) << log << "\n" << readFileText(log);
            EXPECT_NE(std::string::npos, lines[at + 1].find(cause)) << log << "\n" << readFileText(log);
        }
    }
    DeleteFileA("errors.log");
    DeleteFileA("jinstall.log");
    writeFileText("jinstall.log", "");
    settings({{"wizardSem", "yes"}, {"wizardExit", "3"}});
    EXPECT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "cause:"));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(WizardContractTest, ExitMinusOneLogsTheCommandLine)
{
    settings({{"wizardExit", "-1"}});
    EXPECT_FALSE(install->runJavaInstaller(""));
    std::string expected = " Unable to start  \"" + home +
                           "\\bin\\javaw.exe\" javaw.exe -Xmx64m -Dtavrix.run=1 -classpath .;install.jar "
                           "com.tavrix.Wizard one two";
    EXPECT_EQ(1, countLinesContaining("errors.log", expected)) << readFileText("errors.log");
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "execed with no reported errors"));
}

// A proof left over from an earlier launch must not count for this one: a
// wizard that exited with -1 after creating the file, then a fallback launch
// whose wizard never starts.
TEST_F(WizardContractTest, LeftoverSemaphoreFileIsNoProof)
{
    settings({{"wizardExit", "-1"}});
    EXPECT_FALSE(install->runJavaInstaller(""));
    settings({{"wizardSem", "no"}});
    EXPECT_FALSE(install->runJavaInstaller(""));
    EXPECT_EQ(1, countLinesContaining("errors.log", " Java wizard not started properly"));

    writeFileText("__qivwizard.sem", "");
    EXPECT_FALSE(install->runJavaInstaller(""));
    EXPECT_EQ(2, countLinesContaining("errors.log", " Java wizard not started properly"));
    EXPECT_EQ(3u, runs().size());
}

// 2. End: the bootstrapper waits for the JVM, without a time-out, and judges
// the start only afterwards.
TEST_F(WizardContractTest, LaunchWaitsUntilTheWizardEnds)
{
    settings({{"sleepMs", "1500"}});
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(install->runJavaInstaller(""));
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(elapsed.count(), 1500);
}

// 3. and 4. The wizard's additions to the location record and its log files
// stay in the unpack folder for the clean-up.
TEST_F(WizardContractTest, WizardAdditionsStayInTheUnpackFolder)
{
    writeFileText("native.properties", "javaHome=C:\\jre\n");
    settings({{"nativeTempJvmDir", "C:/Temp/jre tmp"}, {"leaveLog", "wizard.log"}});
    EXPECT_TRUE(install->runJavaInstaller(""));
    std::vector<std::string> record = splitLines(readFileText("native.properties"));
    EXPECT_EQ((std::vector<std::string>{"javaHome=C:\\jre", "nativeTempJvmDir=C:/Temp/jre tmp"}), record);
    EXPECT_EQ(1, countLinesContaining("wizard.log", "wizard log line"));
}

TEST_F(WizardContractTest, MissingArchiveStartsNothing)
{
    DeleteFileA("install.jar");
    EXPECT_FALSE(install->runJavaInstaller(""));
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(1, countLinesContaining("errors.log", " install.jar does not exist."));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install.jar does not exist."));
    // nothing was handed over: the status window stays
    EXPECT_TRUE(fileExists(showPath));
}

TEST_F(WizardContractTest, ArchiveCheckOnlyWhenTheClasspathNamesIt)
{
    DeleteFileA("install.jar");
    install->control.set(ControlClasspath, ".;wizard.jar");
    EXPECT_TRUE(install->runJavaInstaller(""));
    install->control.set(ControlClasspath, ".;INSTALL.JAR");
    EXPECT_TRUE(install->runJavaInstaller("")) << "the check is case-sensitive";
    EXPECT_EQ(2u, runs().size());
}

} // namespace
