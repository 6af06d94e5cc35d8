// A Maven project that makes its setup program with the Tavrix plugin: the
// sample (tests/maven-sample), copied outside the checkout and built offline
// with "mvn -o package" from the build's local repository (scripts/build-maven),
// packs the programs under test with tavrix-pack; the setup program it
// writes installs: the machine's JDK, reached through the forwarding
// launcher, starts the project's executable jar, whose Main-Class proves its
// start and runs once with the switches.
#include "E2eFixture.h"

#include "LinuxCommand.h"
#include "SetupRuns.h"

namespace {

class E2eMavenSampleTest : public E2eTest {};

TEST_F(E2eMavenSampleTest, SetupProgramOfTheMavenBuildInstalls)
{
    std::string jdk = registerForwardingJdk("17");
    std::string root = programFolder() + "\\..\\..";
    std::string repo = unixPathOf(root + "\\build\\maven\\repo");
    ASSERT_TRUE(fileExists(root + "\\build\\maven\\repo\\org\\tavrix\\tavrix-maven-plugin\\1.0.0\\"
                                  "tavrix-maven-plugin-1.0.0.jar"))
        << "the plugin is not built: run scripts/build";
    std::string base = scratchFolder("mavensample");
    std::string project = base + "\\sample", temp = base + "\\Temp";
    makeFolders(temp);
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/cp", "-r", unixPathOf(root + "\\tests\\maven-sample"), unixPathOf(project)},
                                 &output))
        << output;

    std::string installer = productProgram("installer.exe");
    ASSERT_EQ(0, runLinuxCommand({"/usr/bin/env", "PATH=/usr/bin:/bin", "/usr/bin/mvn", "-o", "-B", "-q",
                                  "-Dstyle.color=never", "-Dmaven.repo.local=" + repo, "-f",
                                  unixPathOf(project + "\\pom.xml"), "-Dtavrix.pack=" + packProgram(),
                                  "-Dtavrix.arch=" + machineOf(installer),
                                  "-Dtavrix.programs=" + unixPathOf(installer.substr(0, installer.find_last_of('\\'))),
                                  "package"},
                                 &output, 240000))
        << output;
    std::string setup = project + "\\target\\maven-sample-1.2.0-setup.exe";
    ASSERT_TRUE(fileExists(setup)) << output;

    QuietRun run = runToEnd(setup, "-q answers.txt", {{"TEMP", temp}, {"TMP", temp}}, project + "\\target", 180000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode) << readFileText(project + "\\target\\errors.log");
    std::string log = project + "\\target\\sample.log";
    EXPECT_EQ("sample ran: [-q] [answers.txt]\r\n", readFileText(log));
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=-jar\narg=install.jar\narg=-q\narg=answers.txt\n")) << runs;
}

} // namespace
