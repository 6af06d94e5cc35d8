// The search by machine and the vendors' folders in the real installer.exe
// (the x86 lane: the shipped 32-bit program). The registered fake JRE is of
// the test programs' own machine (x64 here, x86 in the lane's 32-bit build):
// a "jvmMachine" naming only another machine passes it over by its header
// without running it, and its own machine takes it. A fake JVM planted in
// the prefix's Program Files as a vendor's installer would put it is found
// with "jvmSearchFolders=vendors" and refused once others may change it
// (every Wine process runs elevated).
#include "E2eFixture.h"
#include "LinuxCommand.h"
#include "package/InstallResult.h"
#include "util/ProgramMachine.h"

namespace {

const DWORD RunTimeout = 90000;

// A fake JRE whose launchers' headers name another machine (copies of the
// fake JVM with the COFF machine field patched): no Wine here starts them.
std::string foreignHome(const std::string &home, unsigned machine)
{
    FakeJvm::createHome(home, {"java.exe", "javaw.exe"}, {{"version", "1.4.2_05"}});
    for (const char *name : {"java.exe", "javaw.exe"}) {
        std::string path = home + "\\bin\\" + name;
        std::string bytes = readFileText(path);
        size_t header = (unsigned char)bytes.at(0x3c) | (unsigned char)bytes.at(0x3d) << 8;
        bytes.at(header + 4) = (char)(machine & 0xff);
        bytes.at(header + 5) = (char)(machine >> 8);
        writeFileText(path, bytes);
    }
    return home;
}

class E2eMachineTest : public E2eTest {};

TEST_F(E2eMachineTest, ARuleNamingAnotherMachinePassesTheJvmOverUnrunItsOwnTakesIt)
{
    std::string jre = registerFakeJre();
    unsigned own = programFileMachine((jre + "\\bin\\javaw.exe").c_str());
    ASSERT_TRUE(own == MachineX64 || own == MachineX86);
    const char *other = own == MachineX64 ? "x86" : "x64";
    {
        InstallPackage package("machineother");
        package.addStandardFiles();
        package.writeControl(std::string("jvmMinVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\njvmMachine=") +
                             other + "\r\n");
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
        EXPECT_TRUE(FakeJvm::runs(jre).empty()) << readFileText(jre + "\\fakejava-runs.txt");
        std::string trace = package.startFolder() + "\\jinstall.log";
        EXPECT_EQ(1, countLinesContaining(trace, "system machine: ")) << readFileText(trace);
        // a system that runs the other machine makes its pass and reads the
        // header; a 32-bit Windows makes no x64 pass at all
        EXPECT_EQ(1, countLinesContaining(trace, std::string("JVM passed over, its launcher is for ")) +
                         countLinesContaining(trace, "no pass for machine, this system does not run it: x64"))
            << readFileText(trace);
        EXPECT_EQ(0, countLinesContaining(trace, "testing "));
    }
    // a JRE of the other machine registered above ours: in the pass of our
    // machine it is passed over by its header, never started (a rule that
    // then refuses our JRE's version leaves the trace in the start folder)
    unsigned otherMachine = own == MachineX64 ? MachineX86 : MachineX64;
    std::string foreign = foreignHome(scratchFolder("foreignjre"), otherMachine);
    ASSERT_EQ(otherMachine, programFileMachine((foreign + "\\bin\\javaw.exe").c_str()));
    registerJvm("Java Runtime Environment", "1.6", foreign, "0");
    {
        InstallPackage package("machineforeign");
        package.addStandardFiles();
        package.writeControl(std::string("jvmMinVersion=1.5\r\nloaderJavaCommand=tavrix.demo.Wizard\r\njvmMachine=") +
                             machineShortName(own) + "\r\n");
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
        std::string trace = package.startFolder() + "\\jinstall.log";
        char name[32];
        windowsMachineName(otherMachine, name, sizeof name);
        EXPECT_EQ(1, countLinesContaining(trace, std::string("JVM passed over, its launcher is for ") + name))
            << readFileText(trace);
        EXPECT_EQ(0, countLinesContaining(trace, "testing  " + foreign));
        EXPECT_EQ(1, countLinesContaining(trace, "testing  " + jre)) << "ours ran, and its 1.4.2 was refused";
        FakeJvm::clearRuns(jre);
    }
    InstallPackage package("machineown");
    package.addStandardFiles();
    package.writeControl(std::string("jvmMinVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\njvmMachine=") +
                         machineShortName(own) + "," + other + "\r\n");
    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());
    EXPECT_EQ(1, wizardRuns(jre));
    int testRuns = 0;
    for (const FakeJvmRun &jvmRun : FakeJvm::runs(jre))
        testRuns += jvmRun.mode == "test";
    EXPECT_EQ(1, testRuns);
    EXPECT_TRUE(FakeJvm::runs(foreign).empty()) << readFileText(foreign + "\\fakejava-runs.txt");
}

TEST_F(E2eMachineTest, AVendorFolderJvmIsFoundAndRefusedOnceOthersMayChangeIt)
{
    std::string vendor = programFilesFolder() + "\\Eclipse Adoptium";
    ASSERT_FALSE(isFolder(vendor)) << "the prefix has a folder of its own there";
    struct Removal {
        std::string folder;
        ~Removal() { removeTree(folder); }
    } removal = {vendor};
    std::string home = vendor + "\\jdk-17.0.9+9";
    FakeJvm::createHome(home, {"java.exe", "javaw.exe"}, {{"version", "17.0.9"}});
    std::string control = "jvmMinVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n";

    // without the key: the registry alone, which names nothing
    {
        InstallPackage package("vendorsoff");
        package.addStandardFiles();
        package.writeControl(control);
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
        EXPECT_TRUE(FakeJvm::runs(home).empty());
    }
    {
        InstallPackage package("vendorson");
        package.addStandardFiles();
        package.writeControl(control + "jvmSearchFolders=vendors\r\n");
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ(0u, run.exitCode());
        EXPECT_EQ(1, wizardRuns(home));
    }
    FakeJvm::clearRuns(home);
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(home)}, &output)) << output;
    InstallPackage package("vendorsopen");
    package.addStandardFiles();
    package.writeControl(control + "jvmSearchFolders=vendors\r\n");
    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
    EXPECT_TRUE(FakeJvm::runs(home).empty()) << readFileText(home + "\\fakejava-runs.txt");
    std::string trace = package.startFolder() + "\\jinstall.log";
    EXPECT_EQ(1, countLinesContaining(trace, "JVM passed over, its DACL lets other accounts change it or what it "
                                             "holds: " + home))
        << readFileText(trace);
}

} // namespace
