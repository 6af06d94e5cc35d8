// A user whose profile folder is named in another script than the system's
// code page: "C:\users\Łukasz ユーザー", TEMP below it (set in
// HKCU\Environment, as Windows keeps it), and the setup program made by
// tavrix-pack started from "...\Downloads\Téléchargements Łódź". The 8-bit
// installer.exe works in the short form of its unpack folder: the install
// ends as it would anywhere else, the logs reach the download folder and the
// temporary folder is left empty.
#include "E2eFixture.h"
#include "package/InstallResult.h"
#include "E2eHarness.h"
#include "ErrorBoxWatcher.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"
#include "FolderEntries.h"
#include "UnicodeFolders.h"

namespace {

std::string readWide(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, NULL) && read > 0)
        text.append(chunk, read);
    CloseHandle(file);
    return text;
}

std::string listOf(const std::vector<std::wstring> &names)
{
    std::string text;
    for (const std::wstring &name : names)
        text += utf8Of(name) + " ";
    return text;
}

class E2eUnicodeTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        UnicodeProfile user = unicodeProfileBelow(L"C:\\users");
        profile = user.profile;
        temp = user.temp;
        downloads = user.downloads;
        for (const std::wstring &folder : user.folders())
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
        package = scratchFolder("unicode-package");
        tempGuard.reset(new EnvironmentValueGuard(L"TEMP", temp));
        tmpGuard.reset(new EnvironmentValueGuard(L"TMP", temp));
    }

    void TearDown() override
    {
        tempGuard.reset();
        tmpGuard.reset();
        std::string output;
        runLinuxCommand({"rm", "-rf", unixPathOf("C:\\users") + "/" + utf8Of(UnicodeProfileName)}, &output);
        E2eTest::TearDown();
    }

    // packs the package folder with the shipped programs into the download
    // folder (with the runtime folder given, as its runtime)
    std::wstring pack(const std::string &runtime = "")
    {
        std::string installer = productProgram("installer.exe");
        std::string programs = installer.substr(0, installer.find_last_of('\\'));
        std::string packed = package + "-setup.exe";
        std::string output;
        std::vector<std::string> argv = {packProgram(), "--arch", machineOf(installer) == "x86" ? "x86" : "x64",
                                         "--programs", unixPathOf(programs), "--out", unixPathOf(packed)};
        if (!runtime.empty())
            argv.insert(argv.end(), {"--runtime", unixPathOf(runtime)});
        argv.push_back(unixPathOf(package));
        int code = runLinuxCommand(argv, &output);
        EXPECT_EQ(0, code) << output;
        std::wstring setup = downloads + L"\\setup.exe";
        std::wstring from(packed.begin(), packed.end());
        EXPECT_TRUE(CopyFileW(from.c_str(), setup.c_str(), FALSE));
        return setup;
    }


    // runs the setup program from the download folder; its exit code
    DWORD runSetup(const std::wstring &setup, const std::wstring &arguments, DWORD timeoutMs)
    {
        std::vector<wchar_t> environment = environmentFromRegistry();
        std::wstring line = L"\"" + setup + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        std::vector<wchar_t> commandLine(line.begin(), line.end());
        commandLine.push_back(L'\0');
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(setup.c_str(), commandLine.data(), NULL, NULL, FALSE, CREATE_UNICODE_ENVIRONMENT,
                            environment.data(), downloads.c_str(), &startup, &info)) {
            ADD_FAILURE() << "cannot start " << utf8Of(setup) << ": error " << GetLastError();
            return 0xFFFF;
        }
        CloseHandle(info.hThread);
        DWORD code = 0xFFFE;
        if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(info.hProcess, &code);
        else
            TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hProcess);
        return code;
    }

    // the temporary folder empties within a minute (the clean-up program works after the end)
    std::vector<std::wstring> leftInTemp()
    {
        std::vector<std::wstring> left;
        for (int waited = 0; waited < 60000; waited += 250) {
            left = folderEntriesWide(temp);
            if (left.empty())
                break;
            Sleep(250);
        }
        return left;
    }

    std::wstring profile, temp, downloads;
    std::string package;
    std::unique_ptr<EnvironmentValueGuard> tempGuard, tmpGuard;
};

TEST_F(E2eUnicodeTest, InstallsFromAProfileBeyondTheCodePageQuietAndVisible)
{
    std::string jdk = registerForwardingJdk("17");
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\install.jar").c_str(), (package + "\\install.jar").c_str(), FALSE));
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-cp\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::wstring setup = pack();
    struct Case {
        const wchar_t *arguments;
    } cases[] = {{L"-q details"}, {L""}};
    for (const Case &c : cases) {
        DeleteFileW((downloads + L"\\wizard.log").c_str());
        DeleteFileW((downloads + L"\\errors.log").c_str());
        EXPECT_EQ(0u, runSetup(setup, c.arguments, 180000)) << utf8Of(c.arguments);
        // the test class and the wizard ran below the real temporary folder
        std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
        EXPECT_NE(std::string::npos, runs.find("arg=tavrix.demo.Wizard")) << runs;
        std::string report = readWide(downloads + L"\\wizard.log");
        EXPECT_NE(std::string::npos, report.find("start proved: true")) << "logs in the download folder: "
                                                                        << listOf(folderEntriesWide(downloads));
        EXPECT_EQ("", listOf(leftInTemp())) << "left in the temporary folder";
    }
}

// A runtime package: firstwindow.exe takes the runtime archive out of a
// setup program whose path the code page cannot write, into an unpack
// folder below such a temporary folder. A fitting JVM is registered, so
// the archive is taken out and checked, then not run.
TEST_F(E2eUnicodeTest, RuntimeArchiveIsTakenOutOfASetupProgramBeyondTheCodePage)
{
    std::string jre = scratchFolder("jre17");
    FakeJvm::createHome(jre, {"java.exe", "javaw.exe"}, {{"version", "17.0.2"}});
    registerJvm("Java Runtime Environment", "17", jre, "0");
    std::string runtime = scratchFolder("unicode-runtime");
    FakeJvm::createHome(runtime, {"java.exe", "javaw.exe"}, {{"version", "17.0.9"}});
    writeFileText(runtime + "\\release", "JAVA_VERSION=\"17.0.9\"\n");
    makeFolders(runtime + "\\lib");
    writeFileText(runtime + "\\lib\\modules", std::string(3u << 20, 'm'));
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::wstring setup = pack(runtime);
    for (const wchar_t *arguments : {L"-q details", L""})
        EXPECT_EQ(0u, runSetup(setup, arguments, 180000)) << utf8Of(arguments);
    EXPECT_EQ(2, wizardRuns(jre));
    EXPECT_EQ("", listOf(leftInTemp())) << "left in the temporary folder";
}

TEST_F(E2eUnicodeTest, AFailingInstallLeavesItsErrorsInTheDownloadFolder)
{
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::wstring setup = pack();
    struct Case {
        const wchar_t *arguments;
        size_t boxes;
    } cases[] = {{L"-q details", 0}, {L"", 1}};
    for (const Case &c : cases) {
        DeleteFileW((downloads + L"\\errors.log").c_str());
        std::vector<std::string> boxes;
        DWORD code;
        {
            ErrorBoxWatcher watcher;
            code = runSetup(setup, c.arguments, 120000);
            boxes = watcher.texts();
        }
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, code) << utf8Of(c.arguments); // no installed JVM fits, none packaged
        EXPECT_EQ(c.boxes, boxes.size()) << utf8Of(c.arguments);
        EXPECT_GT(readWide(downloads + L"\\errors.log").size(), 0u) << listOf(folderEntriesWide(downloads));
        EXPECT_EQ("", listOf(leftInTemp())) << "left in the temporary folder";
    }
}

} // namespace
