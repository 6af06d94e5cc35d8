// An installer jar that knows nothing of the bootstrapper (acme.PlainSetup:
// it does its work and ends), started through the toolkit's TavrixStart on
// the machine's own JDK, reached through the forwarding JVM: the start is
// proved and the jar runs once with its arguments and the switches; the same
// jar with its class file marked as Java 18 proves nothing and never runs,
// the launch failure's cause is in the logs, and a packaged JVM is then
// installed and started in its place.
#include "E2eFixture.h"

#include "JvmInstallSupport.h"
#include "package/InstallResult.h"

namespace {

class E2eTavrixStartTest : public E2eTest {
protected:
    // every scenario runs on the machine's JDK, through the forwarding launchers
    void SetUp() override
    {
        E2eTest::SetUp();
        jdk = registerForwardingJdk("17");
    }

    // A package of the real test class, the starter class and the jar.
    void fillPackage(InstallPackage &package, const std::string &jar, const std::string &moreControl = "")
    {
        package.addInstaller();
        package.addCleanupProgram();
        package.copyFile(javaBuildFolder() + "\\TestJvm.class", "TestJvm.class");
        package.copyFile(javaBuildFolder() + "\\TavrixStart.class", "TavrixStart.class");
        package.copyFile(javaBuildFolder() + "\\" + jar, "install.jar");
        package.addManifest({"TestJvm.class", "TavrixStart.class"});
        package.pointStartDirAtStartFolder();
        package.writeControl("jvmMinVersion=1.8\r\n"
                             "jvmClasspathSwitch=-cp\r\n"
                             "loaderJavaCommand=TavrixStart acme.PlainSetup hello world\r\n" +
                             moreControl);
    }

    static int runLines(const std::string &log) { return countLinesContaining(log, "run:"); }
    // what the forwarding launchers ran on the JDK
    std::string forwardedRuns() const { return readFileText(jdk + "\\javafwd-runs.txt"); }

    std::string jdk;
};

// installer.exe's switches in every scenario, which reach the wizard
const char Switches[] = "-q answers.txt";

TEST_F(E2eTavrixStartTest, PlainJarRunsOnceWithItsArguments)
{
    InstallPackage package("tavrixstart");
    fillPackage(package, "plain.jar");

    InstallerRun run(package, Switches);
    ASSERT_TRUE(run.waitForEnd(120000));
    EXPECT_EQ(0u, run.exitCode()) << readFileText(package.startFolder() + "\\errors.log");

    // the jar's own log reached the start folder with the other logs
    std::string log = package.startFolder() + "\\plainsetup.log";
    EXPECT_EQ(1, runLines(log)) << readFileText(log);
    EXPECT_EQ(1, countLinesContaining(log, "run: [hello] [world] [-q] [answers.txt]")) << readFileText(log);
    std::string runs = forwardedRuns();
    EXPECT_NE(std::string::npos, runs.find("arg=TavrixStart")) << runs;
    EXPECT_FALSE(fileExists(package.file("__qivwizard.sem"))) << "the bootstrapper takes the proof away";
}

// The jar's own result through TavrixStart on a real JVM: with
// "wizardResult=exitcode" its System.exit code and, for an exception its
// main throws, TavrixStart's 70 become installer.exe's code; without the
// key the proved start ends with 0 whatever the jar did. (The forwarding
// JVM hands on the Linux JVM's 8-bit exit status: 3010 and the like are
// tested with the fake JVM, E2eExitCodeTest.)
TEST_F(E2eTavrixStartTest, TheJarsOwnResultReachesTheExitCodeWhenAsked)
{
    struct ResultCase {
        const char *argument; // to acme.PlainSetup
        bool key;
        DWORD expected;
    } cases[] = {
        {"exit=42", true, 42},
        {"throw", true, 70},
        {"throw", false, 0},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(std::string(c.argument) + (c.key ? ", wizardResult=exitcode" : ", no key"));
        InstallPackage package("tavrixresult");
        fillPackage(package, "plain.jar",
                    std::string("loaderJavaCommand=TavrixStart acme.PlainSetup ") + c.argument + "\r\n" +
                        (c.key ? "wizardResult=exitcode\r\n" : ""));

        InstallerRun run(package, Switches);
        ASSERT_TRUE(run.waitForEnd(120000));
        std::string errors = package.startFolder() + "\\errors.log";
        EXPECT_EQ(c.expected, run.exitCode()) << readFileText(errors);
        // the jar ran once, after the start was proved
        std::string log = package.startFolder() + "\\plainsetup.log";
        EXPECT_EQ(1, runLines(log)) << readFileText(log);
        EXPECT_EQ(c.key ? 1 : 0, countLinesContaining(errors, "The install wizard ended with exit code " +
                                                                  std::to_string(c.expected)))
            << readFileText(errors);
    }
}

TEST_F(E2eTavrixStartTest, ClassNewerThanTheJvmNeverRuns)
{
    InstallPackage package("tavrixnewer");
    fillPackage(package, "plain-java18.jar");

    InstallerRun run(package, Switches);
    ASSERT_TRUE(run.waitForEnd(120000));
    EXPECT_EQ((DWORD)InstallWizardNotStarted, run.exitCode());
    EXPECT_FALSE(fileExists(package.startFolder() + "\\plainsetup.log"));
    EXPECT_FALSE(fileExists(package.file("plainsetup.log")));
    // the design's message, then the real cause
    std::string errors = package.startFolder() + "\\errors.log";
    EXPECT_EQ(1, countLinesContaining(errors, " Java wizard not started properly")) << readFileText(errors);
    EXPECT_EQ(2, countLinesContaining(errors, "cause: the wizard did not create __qivwizard.sem in the unpack "
                                              "folder, and the JVM ended with exit code 1"))
        << readFileText(errors);
    std::string runs = forwardedRuns();
    EXPECT_NE(std::string::npos, runs.find("arg=TavrixStart")) << runs;
}

TEST_F(E2eTavrixStartTest, ClassNewerThanTheJvmFallsBackToThePackagedJvm)
{
    InstallPackage package("tavrixfallback");
    // the packaged JVM: the fake JVM, which plays the wizard and proves its start
    std::string packaged = scratchFolder("packagedjvm") + "\\jvm";
    fillPackage(package, "plain-java18.jar",
                "jvmSelfExtractor=jre-setup.exe\r\npredefinedJvmInstallDir=" + packaged + "\r\n");
    createFakeArchive(package.folder(), "jre-setup.exe",
                      {{"msvcrt", "no"}, {"launchers", "java.exe,javaw.exe,jre.exe,jrew.exe"},
                       {"jvm.version", "1.8.0_401"}, {"jvm.wizardSem", "yes"}});

    InstallerRun run(package, Switches);
    ASSERT_TRUE(run.waitForEnd(120000));
    EXPECT_EQ(0u, run.exitCode()) << readFileText(package.startFolder() + "\\errors.log");
    // the machine's JDK could not load the class: TavrixStart proved nothing there
    std::string runs = forwardedRuns();
    EXPECT_NE(std::string::npos, runs.find("arg=TavrixStart")) << runs;
    EXPECT_FALSE(fileExists(package.startFolder() + "\\plainsetup.log"));
    // the packaged JVM was installed and started the same command once
    std::vector<std::string> args = wizardArguments(packaged);
    EXPECT_EQ(1, wizardRuns(packaged));
    std::string joined;
    for (const std::string &arg : args)
        joined += "[" + arg + "]";
    EXPECT_NE(std::string::npos, joined.find("[TavrixStart][acme.PlainSetup][hello][world][-q][answers.txt]")) << joined;
    std::string errors = package.startFolder() + "\\errors.log";
    EXPECT_EQ(1, countLinesContaining(errors, "cause: the wizard did not create __qivwizard.sem"))
        << readFileText(errors);
}

} // namespace
