// What an elevated install (every Wine process is one) runs of the JVMs the
// machine has registered: none that users can change. A JVM registered in
// HKLM with its home in the shared Documents folder (where older releases
// installed theirs) and one whose home is open to everyone are never run,
// not even for the test run; the install goes on with what else fits and
// ends with the exit code of what it could do.
#include <shlobj.h>

#include "E2eFixture.h"
#include "LinuxCommand.h"
#include "package/InstallResult.h"

namespace {

const DWORD RunTimeout = 90000;

class E2eElevatedTrustTest : public E2eTest {};

TEST_F(E2eElevatedTrustTest, RegisteredJvmsThatUsersMayChangeAreNeverRun)
{
    char documents[MAX_PATH] = "";
    ASSERT_EQ(S_OK, SHGetFolderPathA(NULL, CSIDL_COMMON_DOCUMENTS, NULL, 0, documents));
    std::string inDocuments =
        std::string(documents) + "\\tavrix-e2e-jre-" + std::to_string(GetCurrentProcessId());
    struct Removal {
        std::string folder;
        ~Removal() { removeTree(folder); }
    } removal = {inDocuments};
    FakeJvm::createHome(inDocuments, {"java.exe", "javaw.exe"}, {{"version", "1.4.2_05"}});
    registerJvm("Java Runtime Environment", "1.6", inDocuments, "0");
    // Wine keeps a DACL as mode bits only: 0777 reads back as an Everyone
    // entry that may write
    std::string openHome = scratchFolder("openjre");
    FakeJvm::createHome(openHome, {"java.exe", "javaw.exe"}, {{"version", "1.4.2_05"}});
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(openHome)}, &output)) << output;
    registerJvm("Java Runtime Environment", "1.5", openHome, "0");

    // nothing else fits and no JVM is packaged: no suitable JVM
    {
        InstallPackage package("trustnone");
        package.addStandardFiles();
        package.writeControl("jvmMinVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
        EXPECT_TRUE(FakeJvm::runs(inDocuments).empty()) << readFileText(inDocuments + "\\fakejava-runs.txt");
        EXPECT_TRUE(FakeJvm::runs(openHome).empty()) << readFileText(openHome + "\\fakejava-runs.txt");
        std::string trace = package.startFolder() + "\\jinstall.log";
        EXPECT_EQ(1, countLinesContaining(trace, "JVM passed over, it lies in the shared Documents folder:"))
            << readFileText(trace);
        EXPECT_EQ(1, countLinesContaining(trace, "JVM passed over, its DACL lets other accounts change it or what "
                                                 "it holds: " + openHome));
    }

    // a plain JRE registered beside them: the wizard runs from it alone
    std::string plain = registerFakeJre();
    InstallPackage package("trustplain");
    package.addStandardFiles();
    package.writeControl("jvmMinVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());
    EXPECT_EQ(1, wizardRuns(plain));
    EXPECT_TRUE(FakeJvm::runs(inDocuments).empty()) << readFileText(inDocuments + "\\fakejava-runs.txt");
    EXPECT_TRUE(FakeJvm::runs(openHome).empty()) << readFileText(openHome + "\\fakejava-runs.txt");
}

} // namespace
