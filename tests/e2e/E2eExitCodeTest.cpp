// The exit code of installer.exe and the quiet control-file failures, seen
// from outside: which step failed is told by the code, the same code whether
// the status window was shown, closed with Esc or never shown, and whether
// the user confirmed an error box; a quiet run never shows a box.
#include "E2eFixture.h"

#include "package/InstallResult.h"

namespace {

const DWORD RunTimeout = 90000;

const char TypicalControl[] = "jvmRequiredVersion=1.4\r\n"
                              "jvmClasspathSwitch=-cp\r\n"
                              "loaderJavaCommand=tavrix.demo.Wizard\r\n";

class E2eExitCodeTest : public E2eTest {};

std::string narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? (char)c : '?';
    return out;
}

std::string describe(const std::vector<SeenWindow> &windows)
{
    std::string text;
    for (const SeenWindow &window : windows)
        text += window.className + " \"" + narrow(window.title) + "\" ";
    return text;
}

// A visible error box of the child other than the one given.
HWND waitForBoxOtherThan(InstallerRun &run, HWND previous, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs && run.running()) {
        HWND box = run.waitForWindow(ErrorBoxTitle, 500);
        if (box && box != previous)
            return box;
        Sleep(50);
    }
    return nullptr;
}

// How the control file fails: missing, held open by another program without
// sharing, a folder in its place (nothing to read), or its rewrite refused
// (a folder where the rewritten copy must go).
enum ControlFault { Missing, Locked, FolderInItsPlace, RewriteRefused };

struct ControlFaultCase {
    const char *name;
    ControlFault fault;
    const char *text;
};

const ControlFaultCase ControlFaults[] = {
    {"missing", Missing, "Unable to open qiv.control"},
    {"locked", Locked, "Unable to open qiv.control"},
    {"a folder in its place", FolderInItsPlace, "Unable to open qiv.control"},
    {"rewrite refused", RewriteRefused, "Unable to convert line endings for qiv.control"},
};

// Sets the fault up in the package; returns the handle that locks the file
// (or INVALID_HANDLE_VALUE), for the caller to close after the run.
HANDLE provoke(InstallPackage &package, ControlFault fault)
{
    DeleteFileA(package.file("qiv.control").c_str());
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (fault) {
    case Missing:
        break;
    case Locked:
        package.writeControl(TypicalControl);
        held = CreateFileA(package.file("qiv.control").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_NE(INVALID_HANDLE_VALUE, held);
        break;
    case FolderInItsPlace:
        EXPECT_TRUE(CreateDirectoryA(package.file("qiv.control").c_str(), NULL));
        break;
    case RewriteRefused:
        package.writeControl(TypicalControl);
        EXPECT_TRUE(CreateDirectoryA(package.file("__qiv.control").c_str(), NULL));
        break;
    }
    return held;
}

// Quiet and properties installs: no window of any kind, the reader's text in
// both logs, and the control file's exit code.
TEST_F(E2eExitCodeTest, QuietControlFileFailureShowsNoWindowLogsAndTellsTheStep)
{
    registerFakeJre();
    for (const ControlFaultCase &c : ControlFaults) {
        for (const char *arguments : {"-q C:\\answers.txt", "-s C:\\setup.properties"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + arguments);
            InstallPackage package("quietcontrol");
            package.addStandardFiles();
            HANDLE held = provoke(package, c.fault);

            InstallerRun run(package, arguments);
            bool ended = run.waitForEnd(RunTimeout);
            if (held != INVALID_HANDLE_VALUE)
                CloseHandle(held);
            ASSERT_TRUE(ended) << "a quiet run waits on nothing";
            EXPECT_EQ((DWORD)InstallControlFileFailed, run.exitCode());
            EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());
            EXPECT_GE(countLinesContaining(package.file("errors.log"), c.text), 1);
            EXPECT_GE(countLinesContaining(package.file("jinstall.log"), c.text), 1);
            EXPECT_GE(countLinesContaining(package.file("errors.log"), "unable to get parameters"), 1);
            EXPECT_GE(countLinesContaining(package.startFolder() + "\\errors.log", c.text), 1);
            RemoveDirectoryA(package.file("qiv.control").c_str());
            RemoveDirectoryA(package.file("__qiv.control").c_str());
        }
    }
}

// A visible install keeps both boxes (the reader's, then the sequence's)
// and, once the user has confirmed them, ends with the same code.
TEST_F(E2eExitCodeTest, VisibleControlFileFailureShowsTheReadersBoxAndEndsWithTheSameCode)
{
    registerFakeJre();
    for (const ControlFaultCase &c : {ControlFaults[0], ControlFaults[3]}) {
        SCOPED_TRACE(c.name);
        InstallPackage package("visiblecontrol");
        package.addStandardFiles();
        provoke(package, c.fault);

        InstallerRun run(package, "");
        HWND readerBox = run.waitForWindow(ErrorBoxTitle, 60000);
        ASSERT_NE(nullptr, readerBox);
        std::wstring text = InstallerRun::boxText(readerBox);
        EXPECT_EQ(0u, text.find(std::wstring(c.text, c.text + strlen(c.text)))) << narrow(text);
        EXPECT_NE(std::wstring::npos, text.find(L"See errors.log and jinstall.log files for details."));
        EXPECT_TRUE(run.running()) << "the box waits for the user";
        PostMessageA(readerBox, WM_COMMAND, IDOK, 0);

        HWND sequenceBox = waitForBoxOtherThan(run, readerBox, 60000);
        ASSERT_NE(nullptr, sequenceBox);
        EXPECT_EQ(0u, InstallerRun::boxText(sequenceBox).find(L"Unable to install application."));
        PostMessageA(sequenceBox, WM_COMMAND, IDOK, 0);

        ASSERT_TRUE(run.waitForEnd(30000));
        EXPECT_EQ((DWORD)InstallControlFileFailed, run.exitCode());
        RemoveDirectoryA(package.file("__qiv.control").c_str());
    }
}

// One quiet run per step that can fail, and the good run.
TEST_F(E2eExitCodeTest, ExitCodeTellsTheFailingStep)
{
    struct StepCase {
        const char *name;
        std::string control; // empty: no control file
        std::map<std::string, std::string> jre; // registered JRE's settings; "none": no JRE
        const char *packagedArchiveMode;         // fake archive in the package, or null
        InstallResult expected;
    } cases[] = {
        {"success", TypicalControl, {}, nullptr, InstallSucceeded},
        {"control file missing", "", {}, nullptr, InstallControlFileFailed},
        {"no JVM and none packaged", TypicalControl, {{"none", ""}}, nullptr, InstallNoSuitableJvm},
        {"packaged JVM missing", std::string(TypicalControl) + "jvmSelfExtractor=jre-setup.exe\r\n",
         {{"none", ""}}, nullptr, InstallPackagedJvmMissing},
        {"packaged JVM fails", std::string(TypicalControl) + "jvmSelfExtractor=jre-setup.exe\r\n"
                                                             "predefinedJvmInstallDir=[$AppDir]\r\n",
         {{"none", ""}}, "fail", InstallPackagedJvmFailed},
        {"plug-in security files", "jvmRequiredVersion=1.4\r\njvmName=Java Plug-in\r\n"
                                   "keystoreFilename=${java.home}/lib/security/missing.keystore\r\n",
         {{"none", ""}}, nullptr, InstallSecurityFailed},
        {"wizard not started", TypicalControl, {{"wizardSem", "no"}}, nullptr, InstallWizardNotStarted},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        javaSoft.reset();
        javaSoft.reset(new RegistryKeyGuard(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft"));
        std::string jre;
        if (!c.jre.count("none"))
            jre = registerFakeJre(c.jre);
        if (c.expected == InstallSecurityFailed) {
            std::string plugin = scratchFolder("plugin");
            FakeJvm::createHome(plugin, {"java.exe", "javaw.exe", "jre.exe", "jrew.exe"}, {{"version", "1.4.2_05"}});
            registerJvm("Java Plug-in", "1.4.2_05", plugin);
        }
        InstallPackage package("exitcode");
        package.addStandardFiles();
        if (c.control.empty())
            DeleteFileA(package.file("qiv.control").c_str());
        else
            package.writeControl(c.control);
        if (c.packagedArchiveMode) {
            package.copyFile(programFolder() + "\\fakesfx.exe", "jre-setup.exe");
            package.addFile("fakesfx.ini", std::string("mode=") + c.packagedArchiveMode + "\r\nmsvcrt=no\r\n");
        }

        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_EQ((DWORD)c.expected, run.exitCode());
        EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());
        if (!jre.empty())
            EXPECT_EQ(c.expected == InstallSucceeded || c.expected == InstallWizardNotStarted ? 1 : 0,
                      wizardRuns(jre));
    }
}

// A control file that is not text (saved as UTF-16, as Notepad can save it,
// or holding NUL bytes) would read as one without keys, and the install
// would go on with defaults its author never chose: it ends with the control
// file's code and names the cause, quiet or visible. A UTF-8 byte order mark
// is text and is read as ever.
TEST_F(E2eExitCodeTest, ControlFileThatIsNotTextEndsWithTheControlFilesCode)
{
    std::string typical = TypicalControl;
    auto utf16 = [&](bool little) {
        std::string text = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : typical)
            text += little ? std::string(1, c) + '\0' : std::string(1, '\0') + c;
        return text;
    };
    struct NotTextCase {
        const char *name;
        std::string bytes;
        DWORD expected;
        const char *cause; // in errors.log; null for none
    } cases[] = {
        {"UTF-16 LE with its mark", utf16(true), InstallControlFileFailed, "it is saved as UTF-16"},
        {"UTF-16 BE with its mark", utf16(false), InstallControlFileFailed, "it is saved as UTF-16"},
        {"NUL bytes", typical + "searchForJvm=" + std::string(2, '\0') + "\r\n", InstallControlFileFailed,
         "it holds NUL bytes"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF# saved as UTF-8\r\n" + typical, InstallSucceeded, nullptr},
    };
    for (const NotTextCase &c : cases) {
        for (const char *arguments : {"-q C:\\answers.txt", ""}) {
            SCOPED_TRACE(std::string(c.name) + (*arguments ? ", quiet" : ", visible"));
            javaSoft.reset();
            javaSoft.reset(new RegistryKeyGuard(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft"));
            std::string jre = registerFakeJre();
            InstallPackage package("nottext");
            package.addStandardFiles();
            package.writeControl(c.bytes);

            InstallerRun run(package, arguments);
            if (!*arguments && c.cause) {
                // the reader's box names the cause, then the sequence's box
                HWND readerBox = run.waitForWindow(ErrorBoxTitle, 60000);
                ASSERT_NE(nullptr, readerBox);
                std::wstring text = InstallerRun::boxText(readerBox);
                EXPECT_NE(std::wstring::npos, text.find(L"qiv.control is not text")) << narrow(text);
                PostMessageA(readerBox, WM_COMMAND, IDOK, 0);
                HWND sequenceBox = waitForBoxOtherThan(run, readerBox, 60000);
                ASSERT_NE(nullptr, sequenceBox);
                PostMessageA(sequenceBox, WM_COMMAND, IDOK, 0);
            }
            ASSERT_TRUE(run.waitForEnd(RunTimeout));
            std::string errors = package.startFolder() + "\\errors.log";
            EXPECT_EQ(c.expected, run.exitCode()) << readFileText(errors);
            if (*arguments)
                EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());
            if (c.cause)
                EXPECT_EQ(1, countLinesContaining(errors, c.cause)) << readFileText(errors);
            EXPECT_EQ(c.cause ? 0 : 1, wizardRuns(jre));
        }
    }
}

// With "wizardResult=exitcode" a wizard that proved its start hands its own
// exit code on: 0, a failure (1, which is also the control file's code:
// errors.log tells them apart), the reboot codes deployment tools know; -1
// keeps its meaning, a start that failed. Without the key every proved start
// ends with 0, as before.
TEST_F(E2eExitCodeTest, WizardResultPassesTheWizardsOwnCodeOnlyWhenAsked)
{
    struct WizardCase {
        const char *wizardExit;
        DWORD withKey, withoutKey;
    } cases[] = {
        {"0", 0, 0},
        {"1", 1, 0},
        {"3010", 3010, 0},
        {"1641", 1641, 0},
        {"-1", InstallWizardNotStarted, InstallWizardNotStarted},
    };
    for (const WizardCase &c : cases) {
        for (bool key : {true, false}) {
            SCOPED_TRACE(std::string("wizard exit ") + c.wizardExit + (key ? ", wizardResult=exitcode" : ", no key"));
            javaSoft.reset();
            javaSoft.reset(new RegistryKeyGuard(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft"));
            std::string jre = registerFakeJre({{"wizardExit", c.wizardExit}});
            InstallPackage package("wizardresult");
            package.addStandardFiles();
            package.writeControl(std::string(TypicalControl) + (key ? "wizardResult=exitcode\r\n" : ""));

            InstallerRun run(package, "-q C:\\answers.txt");
            ASSERT_TRUE(run.waitForEnd(RunTimeout));
            std::string errors = package.startFolder() + "\\errors.log";
            EXPECT_EQ(key ? c.withKey : c.withoutKey, run.exitCode()) << readFileText(errors);
            EXPECT_TRUE(run.seenWindows().empty()) << describe(run.seenWindows());
            EXPECT_EQ(1, wizardRuns(jre));
            bool ownCode = key && c.withKey != 0 && c.withKey != (DWORD)InstallWizardNotStarted;
            EXPECT_EQ(ownCode ? 1 : 0,
                      countLinesContaining(errors, std::string("The install wizard ended with exit code ") +
                                                       c.wizardExit + ", the installer's own result"))
                << readFileText(errors);
        }
    }
}

// The code does not depend on the windows: a failed visible run whose status
// window was closed with Esc and whose error box the user confirmed ends
// with the same code as the quiet run of the same package.
TEST_F(E2eExitCodeTest, EscAndAConfirmedBoxLeaveTheCodeAsItIs)
{
    InstallPackage package("escfailed");
    package.addStandardFiles();
    package.writeControl(TypicalControl); // no JVM registered, none packaged

    InstallerRun run(package, "");
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    HWND box = run.waitForWindow(ErrorBoxTitle, 60000);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos,
              InstallerRun::boxText(box).find(L"The correct version of the JRE was not found on your system."));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.waitForEnd(30000));
    EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode());
}

} // namespace
