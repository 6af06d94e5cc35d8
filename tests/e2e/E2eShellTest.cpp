// The program's shell seen from outside: which windows appear, what Esc
// does, what happens to the clean-up program, which DLLs are taken.

#include <algorithm>

#include "CleanupRuns.h"
#include "E2eFixture.h"

namespace {

const DWORD RunTimeout = 90000;

const char TypicalControl[] =
    "# a JRE 1.4 runs the wizard class with the classpath switch\r\n"
    "jvmRequiredVersion=1.4\r\n"
    "jvmClasspathSwitch=-cp\r\n"
    "loaderJavaCommand=tavrix.demo.Wizard\r\n";

class E2eShellTest : public E2eTest {};

void expectSemaphoresGone(const InstallPackage &package)
{
    EXPECT_FALSE(fileExists(package.file("__qivinstall.sem")));
    EXPECT_FALSE(fileExists(package.file("__qivshow.sem")));
    EXPECT_FALSE(fileExists(package.file("__qivwizard.sem")));
}

std::string describe(const std::vector<SeenWindow> &windows)
{
    std::string text;
    for (const SeenWindow &window : windows) {
        text += window.className + " \"";
        for (wchar_t c : window.title)
            text += c < 128 ? (char)c : '?';
        text += "\" ";
    }
    return text;
}

TEST_F(E2eShellTest, QuietInstallShowsNoWindowAndHandsTheDetailsOn)
{
    std::string jre = registerFakeJre({{"sleepMs", "1500"}});
    InstallPackage package("quiet");
    package.addStandardFiles();
    package.writeControl(TypicalControl);

    InstallerRun run(package, "-q C:\\tavrix\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());
    EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());

    std::vector<std::string> args = wizardArguments(jre);
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ("-q", args[args.size() - 2]);
    EXPECT_EQ("C:\\tavrix\\answers.txt", args.back());
    expectSemaphoresGone(package);
}

TEST_F(E2eShellTest, PropertiesInstallShowsNoWindowAndKeepsAQuotedPathWhole)
{
    std::string jre = registerFakeJre({{"sleepMs", "1500"}});
    InstallPackage package("properties");
    package.addStandardFiles();
    package.writeControl(TypicalControl);

    InstallerRun run(package, "-s \"C:\\My Files\\setup.properties\"");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());

    std::vector<std::string> args = wizardArguments(jre);
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ("-s", args[args.size() - 2]);
    EXPECT_EQ("C:\\My Files\\setup.properties", args.back());
    expectSemaphoresGone(package);
}

TEST_F(E2eShellTest, SwitchAloneIsNoSwitchAndTheStatusWindowShows)
{
    std::string jre = registerFakeJre({{"sleepMs", "1500"}});
    InstallPackage package("alone");
    package.addStandardFiles();
    package.writeControl(TypicalControl);

    InstallerRun run(package, "-q");
    EXPECT_NE(nullptr, run.waitForWindow(StatusDialogTitle, 20000));
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    std::vector<std::string> args = wizardArguments(jre);
    EXPECT_EQ(args.end(), std::find(args.begin(), args.end(), "-q")) << "no switch handed on";
}

TEST_F(E2eShellTest, EscClosesTheStatusDialogAndTheInstallGoesOn)
{
    std::string jre = registerFakeJre({{"sleepMs", "15000"}});
    InstallPackage package("esc");
    package.addStandardFiles();
    package.writeControl(TypicalControl);

    InstallerRun run(package, "");
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(run.waitForWindowGone(dialog, 3000)) << "gone at once, not after the bounded wait";
    // Under Wine another process may still see a destroyed window for a few
    // seconds; it must vanish while the install is still running.
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - start < 10000)
        Sleep(50);
    EXPECT_FALSE(IsWindow(dialog)) << "destroyed, not only hidden";
    EXPECT_TRUE(run.running()) << "the process waits for the install";

    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    EXPECT_EQ(0u, run.exitCode());
    EXPECT_EQ(1, wizardRuns(jre)) << "the install went on to the wizard";
    EXPECT_GE(run.elapsed(), 15000u) << "and the process waited for it";
    EXPECT_FALSE(fileExists(package.file("native.properties"))) << "and cleaned up after it";
    expectSemaphoresGone(package);
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    return text;
}

TEST_F(E2eShellTest, StartFolderEqualInOtherLetterCaseDeletesBothCleanupPrograms)
{
    registerFakeJre();
    InstallPackage package("samecase");
    package.addStandardFiles();
    package.writeControl(TypicalControl);
    package.writeStartDir(upper(package.folder()) + "  \r\n");

    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    Sleep(500);
    EXPECT_FALSE(fileExists(package.file("__cleanup.exe")));
    EXPECT_FALSE(fileExists(package.file("cleanup.exe")));
    EXPECT_TRUE(readCleanupRuns(package.folder()).empty());
}

TEST_F(E2eShellTest, OtherStartFolderStartsTheCleanupCopyWithTheUnpackFolder)
{
    registerFakeJre();
    InstallPackage package("other start");
    ASSERT_NE(std::string::npos, package.folder().find(' '));
    package.addStandardFiles();
    package.writeControl(TypicalControl);

    InstallerRun run(package, "-q C:\\answers.txt");
    ASSERT_TRUE(run.waitForEnd(RunTimeout));
    std::vector<CleanupRun> runs = waitForCleanupRuns(package.folder(), 10000);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(package.file("__cleanup.exe"), runs[0].program);
    EXPECT_EQ(package.folder(), runs[0].cwd);
    ASSERT_EQ(2u, runs[0].args.size()) << runs[0].cmdline;
    EXPECT_EQ("__cleanup.exe", runs[0].args[0]);
    EXPECT_EQ(package.folder(), runs[0].args[1]) << "the folder arrives as one argument";
}

// A planted "SHFolder.dll" and "Shell32.dll" in the unpack folder, with Wine
// told to prefer a native DLL of those names for installer.exe: the JVM
// installation asks for the programs folder, which loads the shell's folder
// service, and must take it from the system folder. Wine reads the variable
// WINEDLLOVERRIDES only from the Unix environment of a Wine process, which a
// Windows parent cannot hand on, so the same override is set in the prefix's
// registry for installer.exe alone. Run with TAVRIX_E2E_INSTALLER naming a
// build without the DLL search restriction, this scenario fails.
TEST_F(E2eShellTest, PlantedSystemDllsInTheUnpackFolderAreNotLoaded)
{
    const std::string overrides = "Software\\Wine\\AppDefaults\\installer.exe\\DllOverrides";
    RegistryKeyGuard appDefaults(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\installer.exe");
    setRegistryString(HKEY_CURRENT_USER, overrides, "shfolder", "native,builtin");
    setRegistryString(HKEY_CURRENT_USER, overrides, "shell32", "native,builtin");

    InstallPackage package("planted");
    package.addStandardFiles();
    package.copyFile(programFolder() + "\\fakesfx.exe", "jre-setup.exe");
    std::string jvmFolder = "tavrix-e2e-jvm-" + std::to_string(GetCurrentProcessId());
    package.writeControl("jvmRequiredVersion=1.4\r\n"
                         "searchForJvm=no\r\n"
                         "jvmSelfExtractor=jre-setup.exe\r\n"
                         "predefinedJvmInstallDir=[$ProgFilesDir]\\" + jvmFolder + "\r\n"
                         "configureWinRegistry=no\r\n");
    package.addFile("jinstall.log", ""); // a trace asked for by the user stays
    package.copyFile(programFolder() + "\\planteddll.dll", "SHFolder.dll");
    package.copyFile(programFolder() + "\\planteddll.dll", "Shell32.dll");

    {
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
    }
    ASSERT_FALSE(programFilesFolder().empty());
    std::string made = programFilesFolder() + "\\" + jvmFolder;
    EXPECT_TRUE(isFolder(made)) << "the JVM folder went elsewhere";
    removeTree(made);

    EXPECT_FALSE(fileExists(package.file("SHFolder.dll.loaded"))) << readFileText(package.file("SHFolder.dll.loaded"));
    EXPECT_FALSE(fileExists(package.file("Shell32.dll.loaded"))) << readFileText(package.file("Shell32.dll.loaded"));
    // the programs folder was really looked up (the trace the user asked for)
    EXPECT_GE(countLinesContaining(package.file("jinstall.log"), "vista/7"), 1)
        << readFileText(package.file("jinstall.log"));
}

} // namespace
