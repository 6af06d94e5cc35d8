// The process never ends before its worker thread. When the wait file
// "__qivinstall.sem" cannot be written, every wait of the window thread ends
// at once; the process must still wait for the worker, which launches the
// wizard, waits for it, cleans up and reports.
#include "CleanupRuns.h"
#include "E2eFixture.h"

#include "package/InstallResult.h"

namespace {

const DWORD RunTimeout = 90000;

const char TypicalControl[] = "jvmRequiredVersion=1.4\r\n"
                              "jvmClasspathSwitch=-cp\r\n"
                              "loaderJavaCommand=tavrix.demo.Wizard\r\n";

// A folder where the kernel refuses new files even to root (sysfs).
const char RefusingFolder[] = "Z:\\sys";

class E2eWorkerEndTest : public E2eTest {};

// The program runs in a folder that takes no new file: no semaphore file, no
// log, and no control file either, so the worker ends in the control file's
// failure. The process waits for that end: quiet, its exit code is the
// control file's (not "did not run"); visible, the reader's box appears and
// the process stays until the user has confirmed both boxes.
TEST_F(E2eWorkerEndTest, UnpackFolderThatRefusesNewFilesStillWaitsForTheWorker)
{
    FILE *probe = fopen((std::string(RefusingFolder) + "\\__qivinstall.sem").c_str(), "wt");
    if (probe)
        fclose(probe);
    ASSERT_EQ(nullptr, probe) << RefusingFolder << " takes new files here";
    InstallPackage package("refusing");
    package.addInstaller();

    {
        InstallerRun run(package, "-q C:\\answers.txt", RefusingFolder);
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)InstallControlFileFailed, run.exitCode());
        EXPECT_TRUE(run.seenWindows().empty());
    }

    InstallerRun run(package, "", RefusingFolder);
    HWND readerBox = run.waitForWindow(ErrorBoxTitle, 60000);
    ASSERT_NE(nullptr, readerBox) << "the process ended before its worker could report";
    EXPECT_EQ(0u, InstallerRun::boxText(readerBox).find(L"Unable to open qiv.control"));
    Sleep(2000);
    EXPECT_TRUE(run.running()) << "the process waits for the worker, which waits for the user";
    PostMessageA(readerBox, WM_COMMAND, IDOK, 0);
    HWND sequenceBox = nullptr;
    DWORD start = GetTickCount();
    while (!sequenceBox && GetTickCount() - start < 60000 && run.running()) {
        HWND box = run.waitForWindow(ErrorBoxTitle, 500);
        if (box && box != readerBox)
            sequenceBox = box;
    }
    ASSERT_NE(nullptr, sequenceBox);
    EXPECT_EQ(0u, InstallerRun::boxText(sequenceBox).find(L"Unable to install application."));
    PostMessageA(sequenceBox, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.waitForEnd(30000));
    EXPECT_EQ((DWORD)InstallControlFileFailed, run.exitCode());
}

// Only the wait file is refused (its name is a link into sysfs), everything
// else of the package works: the wizard is launched and takes four seconds.
// The process lives until the wizard has ended and the clean-up has run.
TEST_F(E2eWorkerEndTest, WaitFileThatCannotBeWrittenStillWaitsForTheWizardAndTheCleanUp)
{
    std::string jre = registerFakeJre({{"sleepMs", "4000"}});
    InstallPackage package("nowaitfile");
    package.addStandardFiles();
    package.writeControl(TypicalControl);
    std::string waitFile = package.file("__qivinstall.sem");
    std::string link = linuxPath(waitFile);
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(runLinuxScript(package.folder(), "ln -s /sys/tavrix-refused '" + link + "'"));
    FILE *probe = fopen(waitFile.c_str(), "wt");
    if (probe)
        fclose(probe);
    ASSERT_EQ(nullptr, probe) << "the wait file can be written";
    ASSERT_FALSE(fileExists(waitFile)) << "and counts as absent";

    {
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_GE(run.elapsed(), 4000u) << "the process outlived the wizard";
        EXPECT_EQ(0u, run.exitCode());
        EXPECT_TRUE(run.seenWindows().empty());
    }
    EXPECT_EQ(1, wizardRuns(jre));
    // the clean-up ran to its end before the process ended: the record and
    // the package's files are gone, and the clean-up program was started
    for (const char *name : {"native.properties", "install.jar", "TestJvm.class", "startdir.txt", "jinstall.log",
                             "__qivshow.sem", "__qivwizard.sem"})
        EXPECT_FALSE(fileExists(package.file(name))) << name;
    EXPECT_EQ(1u, waitForCleanupRuns(package.folder(), 10000).size());

    runLinuxScript(package.folder(), "rm -f '" + link + "'");
}

} // namespace
