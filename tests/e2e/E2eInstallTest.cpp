// Whole installs seen from outside: the typical run of a package and a
// failed run with its error box.
#include "CleanupRuns.h"
#include "E2eFixture.h"
#include "package/InstallResult.h"

namespace {

const DWORD RunTimeout = 90000;

class E2eInstallTest : public E2eTest {};

TEST_F(E2eInstallTest, TypicalRunFindsTheJreStartsTheWizardAndCleansUp)
{
    std::string jre = registerFakeJre({{"sleepMs", "3000"}, {"leaveLog", "wizard.log"}});
    InstallPackage package("typical");
    package.addStandardFiles();
    package.writeControl("jvmRequiredVersion=1.4\r\n"
                         "jvmClasspathSwitch=-cp\r\n"
                         "loaderJavaCommand=tavrix.demo.Wizard\r\n");

    InstallerRun run(package, "");
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Unpacking the installer...", InstallerRun::statusText(dialog));
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());

    // one status window (beside it only its untitled owner), no error box;
    // it went when the wizard started, within the bound
    int statusWindows = 0;
    for (const SeenWindow &window : run.seenWindows()) {
        if (window.title == StatusDialogTitle) {
            statusWindows++;
            EXPECT_LT(window.lastSeen - window.firstSeen, 25000u);
        } else {
            EXPECT_EQ(L"", window.title) << window.className;
        }
    }
    EXPECT_EQ(1, statusWindows);

    // the wizard: once, from the registered JRE, in the unpack folder, no CLASSPATH
    std::vector<FakeJvmRun> runs = FakeJvm::runs(jre);
    int wizards = 0;
    for (const FakeJvmRun &jvmRun : runs) {
        if (jvmRun.mode != "wizard")
            continue;
        wizards++;
        EXPECT_EQ(jre + "\\bin\\javaw.exe", jvmRun.program);
        EXPECT_EQ(package.folder(), jvmRun.cwd);
        EXPECT_FALSE(jvmRun.classpathSet);
        ASSERT_GE(jvmRun.args.size(), 4u);
        EXPECT_EQ("-cp", jvmRun.args[1]);
        EXPECT_EQ(".;install.jar", jvmRun.args[2]);
        EXPECT_EQ("tavrix.demo.Wizard", jvmRun.args[3]);
    }
    EXPECT_EQ(1, wizards);

    // the package's files, the archive, the records and the semaphores are gone
    for (const char *name : {"TestJvm.class", "readme.txt", "META-INF", "install.jar", "native.properties",
                             "startdir.txt", "jinstall.log", "jinstall.sem", "errors.log", "__qivinstall.sem",
                             "__qivshow.sem", "__qivwizard.sem"})
        EXPECT_FALSE(fileExists(package.file(name))) << name;
    // the wizard's log was appended to the start folder's
    EXPECT_EQ(1, countLinesContaining(package.startFolder() + "\\wizard.log", "wizard log line"));
    // and the clean-up program was started for the unpack folder
    std::vector<CleanupRun> cleanups = waitForCleanupRuns(package.folder(), 10000);
    ASSERT_EQ(1u, cleanups.size());
    ASSERT_EQ(2u, cleanups[0].args.size());
    EXPECT_EQ(package.folder(), cleanups[0].args[1]);
}

// The test run's exit code is not looked at: a JVM whose test class wrote a
// fitting version and then ended with -1 is taken. A wait-mode spawn of the
// 32-bit build returns -1 for that exit code and for a failed start alike.
TEST_F(E2eInstallTest, TestRunEndingWithMinusOneStillFindsTheJre)
{
    std::string jre = registerFakeJre({{"testExit", "-1"}});
    InstallPackage package("testexit");
    package.addStandardFiles();
    package.writeControl("jvmRequiredVersion=1.4\r\n");

    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());
    EXPECT_EQ(1, wizardRuns(jre));
}

TEST_F(E2eInstallTest, FailedRunShowsOneErrorBoxAndTheStatusWindowStepsAside)
{
    // no JVM registered and no packaged JVM
    InstallPackage package("failed");
    package.addStandardFiles();
    package.writeControl("jvmRequiredVersion=1.4\r\n");

    InstallerRun run(package, "");
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    HWND box = run.waitForWindow(ErrorBoxTitle, 60000);
    ASSERT_NE(nullptr, box);
    DWORD boxShown = GetTickCount();
    std::wstring text = InstallerRun::boxText(box);
    EXPECT_NE(std::wstring::npos, text.find(L"The correct version of the JRE was not found on your system."))
        << std::string(text.begin(), text.end());
    EXPECT_NE(std::wstring::npos, text.find(L"Please install JRE 1.4 and then restart this installation program."));

    // the status window goes within the bounded wait while the box stays
    EXPECT_TRUE(run.waitForWindowGone(dialog, 30000));
    DWORD gone = GetTickCount() - boxShown;
    EXPECT_LT(gone, 25000u);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the box waits for the user";
    EXPECT_TRUE(run.running());

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.waitForEnd(20000));
    EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode()) << "no suitable JVM, none packaged; the confirmed box changes nothing";

    // one box in all; the trace stays, marked, and reaches the start folder with the error log
    int boxes = 0;
    for (const SeenWindow &window : run.seenWindows())
        if (window.title == ErrorBoxTitle)
            boxes++;
    EXPECT_EQ(1, boxes);
    EXPECT_EQ(1, countLinesContaining(package.file("jinstall.log"), "install ok: false"));
    EXPECT_EQ(1, countLinesContaining(package.startFolder() + "\\jinstall.log", "install ok: false"));
    EXPECT_GE(countLinesContaining(package.startFolder() + "\\errors.log",
                                   "The correct version of the JRE was not found on your system."),
              1);
}

} // namespace
