// An executable jar, the usual way a Java developer starts one: the package
// says jvmClasspathSwitch=-jar and loaderClasspath=install.jar and names no
// class. tavrix-pack builds it, and the setup program starts the machine's
// own JDK (through the forwarding launcher) as "javaw.exe -jar install.jar"
// with the switches and nothing else: the jar's Main-Class (the console
// wizard, which proves its start) runs once and receives exactly them.
#include "E2eFixture.h"

#include "LinuxCommand.h"
#include "SetupRuns.h"

namespace {

class E2eJarSwitchTest : public E2eTest {};

TEST_F(E2eJarSwitchTest, PackedExecutableJarStartsItsMainClass)
{
    std::string jdk = registerForwardingJdk("17");
    std::string base = scratchFolder("jarswitch");
    std::string package = base + "\\app", downloads = base + "\\Downloads", temp = base + "\\Temp";
    for (const std::string &folder : {package, downloads, temp})
        makeFolders(folder);
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\install.jar").c_str(), (package + "\\install.jar").c_str(), FALSE));
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\n"
                                             "jvmClasspathSwitch=-jar\r\n"
                                             "loaderClasspath=install.jar\r\n");
    std::string installer = productProgram("installer.exe");
    std::string setup = downloads + "\\app-setup.exe";
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({packProgram(), "--arch", machineOf(installer), "--programs",
                                  unixPathOf(installer.substr(0, installer.find_last_of('\\'))), "--out",
                                  unixPathOf(setup), unixPathOf(package)},
                                 &output))
        << output;
    EXPECT_EQ(std::string::npos, output.find("loaderJavaCommand")) << "no finding about the class line\n" << output;

    QuietRun run = runToEnd(setup, "-q answers.txt", {{"TEMP", temp}, {"TMP", temp}}, downloads, 180000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode) << readFileText(downloads + "\\errors.log");

    // the Main-Class ran once, proved its start, and got the two switches alone
    std::string report = readFileText(downloads + "\\wizard.log");
    EXPECT_NE(std::string::npos, report.find("start proved: true")) << report;
    EXPECT_NE(std::string::npos, report.find("arguments: 2\r\n  [0] -q\r\n  [1] answers.txt\r\n")) << report;
    // the JVM's vector: -jar install.jar -q answers.txt, no empty argument
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=-jar\narg=install.jar\narg=-q\narg=answers.txt\n")) << runs;
    EXPECT_EQ(std::string::npos, runs.find("arg=\n")) << runs;
}

} // namespace
