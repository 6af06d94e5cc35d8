// A real JVM: the machine's own JDK, reached through the forwarding JVM and
// found through the registry like any installed JVM, runs the real
// TestJvm.class and the real console wizard in install.jar.
#include "CleanupRuns.h"
#include "E2eFixture.h"

namespace {

class E2eRealJvmTest : public E2eTest {};

TEST_F(E2eRealJvmTest, MachineJdkRunsTheTestClassAndTheWizard)
{
    std::string jdk = registerForwardingJdk("17");
    InstallPackage package("realjvm");
    package.addInstaller();
    package.addCleanupProgram();
    package.copyFile(javaBuildFolder() + "\\TestJvm.class", "TestJvm.class");
    package.copyFile(javaBuildFolder() + "\\install.jar", "install.jar");
    package.addFile("readme.txt", "a file of the package");
    package.addManifest({"TestJvm.class", "readme.txt"});
    package.pointStartDirAtStartFolder();
    package.writeControl("jvmMinVersion=1.8\r\n"
                         "jvmClasspathSwitch=-cp\r\n"
                         "loaderJavaCommand=tavrix.demo.Wizard\r\n");

    InstallerRun run(package, "-s \"C:\\My Files\\setup.properties\"");
    ASSERT_TRUE(run.waitForEnd(120000));
    EXPECT_EQ(0u, run.exitCode());

    // the wizard's report reached the start folder with the clean-up's log copy
    std::string report = readFileText(package.startFolder() + "\\wizard.log");
    EXPECT_NE(std::string::npos, report.find("start proved: true")) << report;
    EXPECT_NE(std::string::npos, report.find("CLASSPATH variable: not set")) << report;
    EXPECT_NE(std::string::npos, report.find("] -s\r\n")) << report;
    EXPECT_NE(std::string::npos, report.find("] C:\\My Files\\setup.properties\r\n")) << report;
    std::string home = jdk;
    for (char &c : home)
        if (c == '\\')
            c = '/';
    EXPECT_NE(std::string::npos, report.find("nativeJvmHomeDir=" + home)) << report;
    EXPECT_NE(std::string::npos, report.find("nativeJvmInstalled=false")) << report;

    // the forwarding JVM ran the test class on the unpack folder, then the wizard
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=TestJvm")) << runs;
    EXPECT_NE(std::string::npos, runs.find("arg=tavrix.demo.Wizard")) << runs;
    EXPECT_FALSE(fileExists(package.file("install.jar")));
    EXPECT_FALSE(fileExists(package.file("TestJvm.class")));
}

} // namespace
