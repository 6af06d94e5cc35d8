// An elevated install (under Wine every process is an administrator) started
// from a folder that its user prepared: errors.log a hard link to a system
// file, wizard.log and the write test's probe symbolic links to others. The
// files behind the links stay as they were, the run ends with its own exit
// code, and the user still gets the logs, in files of the run's own.
#include "E2eFixture.h"

#include "FileLinks.h"
#include "package/InstallResult.h"

namespace {

class E2eLinkedStartFolderTest : public E2eTest {};

TEST_F(E2eLinkedStartFolderTest, FilesBehindLinksStayAndTheLogsStillArrive)
{
    std::string theirs = scratchFolder("theirs");
    const char *targets[] = {"errors.ini", "wizard.ini", "probe.ini"};
    for (const char *name : targets)
        writeFileText(theirs + "\\" + name, std::string("system file ") + name + "\r\n");

    // the wizard leaves its log and never proves its start: a failing run
    std::string jre = registerFakeJre({{"leaveLog", "wizard.log"}, {"wizardSem", "no"}});
    InstallPackage package("linked start");
    package.addStandardFiles();
    package.writeControl("jvmRequiredVersion=1.4\r\n"
                         "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    package.addFile("errors.log", "the run's errors\r\n");
    std::string start = package.startFolder();
    ASSERT_TRUE(makeHardLink(theirs + "\\errors.ini", start + "\\errors.log"));
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\wizard.ini", start + "\\wizard.log"));
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\probe.ini", start + "\\__qivtest.zos"));

    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(90000));
    EXPECT_EQ((DWORD)InstallWizardNotStarted, run.exitCode());
    EXPECT_GE(wizardRuns(jre), 1);

    for (const char *name : targets)
        EXPECT_EQ(std::string("system file ") + name + "\r\n", readFileText(theirs + "\\" + name)) << name;
    EXPECT_EQ(1, countLinesContaining(start + "\\errors-1.log", "the run's errors"));
    EXPECT_GE(countLinesContaining(start + "\\wizard-1.log", "wizard log line"), 1);
    EXPECT_TRUE(fileExists(start + "\\__qivtest.zos")) << "the probe's link stays";
    EXPECT_FALSE(fileExists(start + "\\__qivtest-1.zos")) << "the write test's own probe went";
    removeLink(start + "\\errors.log");
    removeLink(start + "\\wizard.log");
    removeLink(start + "\\__qivtest.zos");
}

} // namespace
