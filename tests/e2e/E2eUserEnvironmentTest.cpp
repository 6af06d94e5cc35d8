// What an elevated install takes from the user's environment: every Wine
// process runs as an administrator, and a variable set in HKCU\Environment
// reaches a new process as the user's variables reach an elevated process
// on Windows. The Java option variables there (each can load an agent into
// the JVM) and CLASSPATH reach none of the programs the install starts: the
// packaged JVM's archive, the JVM's test run and the wizard.
#include "E2eFixture.h"
#include "JvmInstallSupport.h"
#include "UnicodeFolders.h"

namespace {

const DWORD RunTimeout = 90000;

class E2eUserEnvironmentTest : public E2eTest {};

TEST_F(E2eUserEnvironmentTest, JavaOptionVariablesOfTheUserReachNoProgramOfAnElevatedInstall)
{
    const std::vector<std::string> names = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS", "CLASSPATH"};
    EnvironmentValueGuard tool(L"JAVA_TOOL_OPTIONS", L"-javaagent:C:\\users\\Public\\agent.jar");
    EnvironmentValueGuard options(L"_JAVA_OPTIONS", L"-javaagent:C:\\users\\Public\\agent.jar=options");
    EnvironmentValueGuard jdk(L"JDK_JAVA_OPTIONS", L"-javaagent:C:\\users\\Public\\agent.jar=jdk");
    EnvironmentValueGuard classpath(L"CLASSPATH", L"C:\\users\\Public\\classes");

    // the packaged JVM, into a fresh folder under Program Files
    InstallPackage package("userenv");
    package.addStandardFiles();
    package.copyFile(programFolder() + "\\fakesfx.exe", "jre-setup.exe");
    package.addFile("fakesfx.ini", "msvcrt=no\r\nfakejava=" + programFolder() + "\\fakejava.exe\r\n");
    std::string jvmFolder = "tavrix-e2e-userenv-" + std::to_string(GetCurrentProcessId());
    package.writeControl("jvmRequiredVersion=1.4\r\n"
                         "searchForJvm=no\r\n"
                         "jvmSelfExtractor=jre-setup.exe\r\n"
                         "predefinedJvmInstallDir=[$ProgFilesDir]\\" + jvmFolder + "\r\n"
                         "configureWinRegistry=no\r\n");
    package.addFile("jinstall.log", ""); // a trace asked for by the user stays
    ASSERT_FALSE(programFilesFolder().empty());
    std::string home = programFilesFolder() + "\\" + jvmFolder;

    {
        InstallerRun run(package, "-q C:\\answers.txt", RunSettings{"", true});
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ(0u, run.exitCode());
    }
    std::vector<FakeArchiveRun> archives = fakeArchiveRuns(package.folder());
    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    std::string trace = readFileText(package.file("jinstall.log"));
    removeTree(home);

    ASSERT_EQ(1u, archives.size());
    EXPECT_EQ(std::vector<std::string>{}, archives[0].variables);
    ASSERT_EQ(2u, runs.size()) << trace;
    EXPECT_EQ("test", runs[0].mode);
    EXPECT_EQ("wizard", runs[1].mode);
    for (const FakeJvmRun &jvmRun : runs) {
        EXPECT_EQ(std::vector<std::string>{}, jvmRun.variables) << jvmRun.mode;
        EXPECT_FALSE(jvmRun.classpathSet) << jvmRun.mode;
    }
    // the install had them, and says so: each name once, never its value
    for (const std::string &name : names)
        EXPECT_EQ(1, countLinesContaining(package.file("jinstall.log"),
                                          "left out of the environment of every program started: " + name))
            << name << "\n" << trace;
    EXPECT_EQ(std::string::npos, trace.find("agent.jar")) << trace;
    EXPECT_EQ(std::string::npos, trace.find("classes")) << trace;
}

} // namespace
