// The setup program that tavrix-pack builds, run as a user runs it: from a
// "Downloads" folder, with its own temporary folder. A probe in place of
// installer.exe shows what the setup program unpacked and handed on; the
// real installer.exe, clean-up program and JDK (through the forwarding JVM)
// show the whole install.
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>


#include "E2eFixture.h"
#include "package/InstallResult.h"
#include "FolderEntries.h"
#include "FolderSecurity.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"

namespace {

// One run of a setup program: its own environment additions, the windows
// its process shows (message boxes are read and answered with OK).
struct SetupResult {
    bool ended = false;
    DWORD exitCode = 0;
    std::vector<std::wstring> windowTitles; // every visible window of the setup process
    std::vector<std::wstring> anyWindowTitles; // every visible window of any process but the test's
    std::vector<std::wstring> boxTexts;       // each box once
    std::vector<HWND> answered;
};

BOOL CALLBACK collectText(HWND child, LPARAM param)
{
    wchar_t text[2048];
    if (GetWindowTextW(child, text, 2048) > 0 && GetDlgCtrlID(child) == 0xFFFF)
        *(std::wstring *)param += text;
    return TRUE;
}

struct WindowScan {
    DWORD processId;
    SetupResult *result;
};

BOOL CALLBACK scanWindow(HWND window, LPARAM param)
{
    WindowScan *scan = (WindowScan *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    wchar_t title[512] = L"";
    GetWindowTextW(window, title, 512);
    // installer.exe's status window and boxes belong to its own process
    scan->result->anyWindowTitles.push_back(title);
    if (owner != scan->processId)
        return TRUE;
    scan->result->windowTitles.push_back(title);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770" &&
        std::find(scan->result->answered.begin(), scan->result->answered.end(), window) ==
            scan->result->answered.end()) {
        scan->result->answered.push_back(window);
        std::wstring text;
        EnumChildWindows(window, collectText, (LPARAM)&text);
        scan->result->boxTexts.push_back(text);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

// beforeStart, when given, runs while the setup process exists but has not
// run a single instruction (created suspended), with its process id.
SetupResult runSetup(const std::string &setup, const std::string &arguments,
                     const std::vector<std::pair<std::string, std::string>> &environment, DWORD timeoutMs,
                     const std::function<void(DWORD)> &beforeStart = nullptr)
{
    SetupResult result;
    // this process's environment with the additions in front
    std::string block;
    for (const auto &entry : environment)
        block += entry.first + "=" + entry.second + '\0';
    char *current = GetEnvironmentStringsA();
    for (const char *p = current; *p; p += strlen(p) + 1) {
        std::string line(p);
        bool replaced = false;
        for (const auto &entry : environment)
            if (_strnicmp(line.c_str(), (entry.first + "=").c_str(), entry.first.size() + 1) == 0)
                replaced = true;
        if (!replaced)
            block += line + '\0';
    }
    FreeEnvironmentStringsA(current);
    block += '\0';

    std::string commandLine = "\"" + setup + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(setup.c_str(), line.data(), NULL, NULL, FALSE, beforeStart ? CREATE_SUSPENDED : 0, &block[0],
                        NULL, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << setup << ": error " << GetLastError();
        return result;
    }
    if (beforeStart) {
        beforeStart(info.dwProcessId);
        ResumeThread(info.hThread);
    }
    CloseHandle(info.hThread);
    DWORD start = GetTickCount();
    while (WaitForSingleObject(info.hProcess, 50) == WAIT_TIMEOUT) {
        WindowScan scan = {info.dwProcessId, &result};
        EnumWindows(scanWindow, (LPARAM)&scan);
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(info.hProcess, 99);
            WaitForSingleObject(info.hProcess, 10000);
            CloseHandle(info.hProcess);
            return result;
        }
    }
    result.ended = true;
    GetExitCodeProcess(info.hProcess, &result.exitCode);
    CloseHandle(info.hProcess);
    return result;
}

// A user's machine in miniature: a package folder to pack, a "Downloads"
// folder for the setup program, a temporary folder of the run's own.
class E2eSetupTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        base = scratchFolder("setup");
        package = base + "\\demo";
        downloads = base + "\\My Downloads";
        temp = base + "\\Temp";
        programs = base + "\\programs";
        for (const std::string &folder : {package, downloads, temp, programs})
            makeFolders(folder);
    }

    // packs the folder with the programs of the folder given (installer.exe,
    // cleanup.exe) into Downloads; returns the setup program's path
    std::string pack(const std::string &programFolder, const std::string &arch, std::string *output,
                     const std::vector<std::string> &more = {})
    {
        std::string setup = downloads + "\\demo-setup.exe";
        std::vector<std::string> command = {packProgram(), "--arch", arch, "--programs", unixPathOf(programFolder),
                                            "--out", unixPathOf(setup)};
        command.insert(command.end(), more.begin(), more.end());
        command.push_back(unixPathOf(package));
        int code = runLinuxCommand(command, output);
        EXPECT_EQ(0, code) << *output;
        return setup;
    }

    // the programs folder with the unpack probe as installer.exe
    void probePrograms()
    {
        ASSERT_TRUE(CopyFileA((programFolder() + "\\unpackprobe.exe").c_str(), (programs + "\\installer.exe").c_str(),
                              FALSE));
        ASSERT_TRUE(CopyFileA((programFolder() + "\\fakecleanup.exe").c_str(), (programs + "\\cleanup.exe").c_str(),
                              FALSE));
    }

    std::vector<std::pair<std::string, std::string>> runEnvironment(const std::string &extraName = "",
                                                                    const std::string &extraValue = "")
    {
        std::vector<std::pair<std::string, std::string>> environment = {{"TEMP", temp}, {"TMP", temp}};
        if (!extraName.empty())
            environment.push_back({extraName, extraValue});
        return environment;
    }

    std::string base, package, downloads, temp, programs;
};

std::map<std::string, std::string> probeRecord(const std::string &path, std::vector<std::string> *files)
{
    std::map<std::string, std::string> values;
    for (const std::string &line : splitLines(readFileText(path))) {
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "file" || key == "folder")
            files->push_back(key == "folder" ? value + "\\" : value.substr(0, value.find('|')));
        else
            values[key] = value;
    }
    return values;
}

TEST_F(E2eSetupTest, UnpacksIntoANewTemporaryFolderAndHandsOnTheArguments)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    makeFolders(package + "\\lib");
    writeFileText(package + "\\lib\\$a ${NSISDIR} $(x) `q` 'y';#.txt", "odd name");
    writeFileText(package + "\\read me.txt", "readme");
    writeFileText(package + "\\errors.log", "");
    std::string output;
    std::string setup = pack(programs, machineOf(programs + "\\installer.exe"), &output);
    ASSERT_TRUE(fileExists(setup)) << output;

    struct Case {
        const char *arguments;
        const char *exitCode;
    } cases[] = {
        {"", "0"},
        {"-q details", "0"},
        {"-s \"C:\\My Files\\setup.properties\"", "7"},
        {"  two  blanks \"un balanced", "260"},
    };
    std::vector<std::string> unpackFolders;
    for (const Case &c : cases) {
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        auto environment = runEnvironment("TAVRIX_UNPACK_PROBE", record);
        environment.push_back({"TAVRIX_UNPACK_PROBE_EXIT", c.exitCode});
        SetupResult run = runSetup(setup, c.arguments, environment, 60000);
        ASSERT_TRUE(run.ended) << c.arguments;
        EXPECT_EQ((DWORD)atoi(c.exitCode), run.exitCode) << c.arguments;
        EXPECT_TRUE(run.windowTitles.empty()) << c.arguments; // no window of its own

        std::vector<std::string> files;
        std::map<std::string, std::string> probe = probeRecord(record, &files);
        // the text after the program name, as WinMain receives it, unchanged
        std::string expected = c.arguments;
        expected.erase(0, expected.find_first_not_of(' ') == std::string::npos ? expected.size()
                                                                               : expected.find_first_not_of(' '));
        EXPECT_EQ(expected, probe["arguments"]) << probe["cmdline"];
        // a folder of its own directly under the temporary folder, made the current folder
        std::string cwd = probe["cwd"];
        EXPECT_EQ(0, _stricmp(temp.c_str(), cwd.substr(0, cwd.find_last_of('\\')).c_str())) << cwd;
        EXPECT_EQ(0, _stricmp((cwd + "\\installer.exe").c_str(), probe["program"].c_str()));
        EXPECT_EQ(downloads, probe["startdir"]) << "startdir.txt names the folder of the setup program";
        std::sort(files.begin(), files.end());
        EXPECT_EQ((std::vector<std::string>{"META-INF\\", "META-INF\\MANIFEST.MF", "TestJvm.class", "cleanup.exe",
                                            "errors.log", "install.jar", "installer.exe", "lib\\",
                                            "lib\\$a ${NSISDIR} $(x) `q` 'y';#.txt", "qiv.control", "read me.txt",
                                            "startdir.txt", "tavrix-unpack.txt"}),
                  files);
        unpackFolders.push_back(cwd);
    }
    // every run had a new folder; the manifest names the package's files for the clean-up
    std::sort(unpackFolders.begin(), unpackFolders.end());
    EXPECT_EQ(unpackFolders.end(), std::unique(unpackFolders.begin(), unpackFolders.end()));
    EXPECT_EQ("Manifest-Version: 1.0\r\n\r\n"
              "Name: install.jar\r\n\r\n"
              "Name: lib\\$a ${NSISDIR} $(x) `q` 'y';#.txt\r\n\r\n"
              "Name: read me.txt\r\n\r\n"
              "Name: cleanup.exe\r\n\r\n"
              "Name: TestJvm.class\r\n\r\n",
              readFileText(unpackFolders[0] + "\\META-INF\\MANIFEST.MF"));
    EXPECT_EQ("odd name", readFileText(unpackFolders[0] + "\\lib\\$a ${NSISDIR} $(x) `q` 'y';#.txt"));
}

// The application manifest (resource 1) of a program, as Windows reads it.
std::string programManifest(const std::string &program)
{
    HMODULE module = LoadLibraryExA(program.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return "(no module)";
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    std::string manifest = resource ? std::string((const char *)LockResource(LoadResource(module, resource)),
                                                  SizeofResource(module, resource))
                                    : "(no manifest)";
    FreeLibrary(module);
    return manifest;
}

TEST_F(E2eSetupTest, AsksForAdministratorRightsAsInstallerExeDoes)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string output;
    std::string setup = pack(programs, machineOf(programs + "\\installer.exe"), &output);
    std::string manifest = programManifest(setup);
    EXPECT_NE(std::string::npos, manifest.find("level=\"requireAdministrator\"")) << manifest;
    // --run-as: the level Windows reads from the written program
    struct Case {
        const char *runAs;
        const char *level;
    } cases[] = {{"admin", "requireAdministrator"}, {"user", "asInvoker"}, {"highest", "highestAvailable"}};
    for (const Case &c : cases) {
        setup = pack(programs, machineOf(programs + "\\installer.exe"), &output, {"--run-as", c.runAs});
        std::string level = programManifest(setup);
        EXPECT_NE(std::string::npos, level.find(std::string("level=\"") + c.level + "\"")) << c.runAs << level;
        bool admin = std::string(c.runAs) == "admin";
        if (admin)
            EXPECT_EQ(manifest, level) << "the default is today's program";
        // installer.exe, whose own manifest asks for administrator rights,
        // is started with the rights of a setup program that asks for less
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        SetupResult run = runSetup(setup, "-q", runEnvironment("TAVRIX_UNPACK_PROBE", record), 60000);
        ASSERT_TRUE(run.ended);
        std::vector<std::string> files;
        EXPECT_EQ(admin ? "" : "RunAsInvoker", probeRecord(record, &files)["compatLayer"]) << c.runAs;
    }
}

// A setup program for a standard user ("--run-as user", asInvoker) installs
// a package that needs no administrator: the quiet install runs through,
// the wizard starts once with "-q".
TEST_F(E2eSetupTest, SetupProgramForAStandardUserInstallsAPackageThatNeedsNoAdministrator)
{
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmRequiredVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n"
                                             "configureWinRegistry=no\r\n");
    std::string output;
    std::string setup =
        pack(installer.substr(0, installer.find_last_of('\\')), arch, &output, {"--run-as", "user"});
    EXPECT_NE(std::string::npos, programManifest(setup).find("level=\"asInvoker\""));
    EXPECT_EQ(std::string::npos, output.find("a standard user cannot do this")) << output;
    std::string jre = registerFakeJre();
    SetupResult run = runSetup(setup, "-q", runEnvironment(), 60000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(std::vector<std::wstring>{}, run.anyWindowTitles);
    EXPECT_EQ(1, wizardRuns(jre));
    std::vector<std::string> arguments = wizardArguments(jre);
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ("-q", arguments.back());
    waitForProgramsGone("cleanup.exe", 30000);
}

// A temporary folder on a file system of 1 MB (a tmpfs this test mounts) and
// a package that does not fit: the unpack fails part-way.
TEST_F(E2eSetupTest, UnpackFailureLeavesNothingBehind)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string random;
    unsigned state = 12345;
    for (int i = 0; i < 1500000; i++) {
        state = state * 1103515245 + 12345;
        random += (char)(state >> 16);
    }
    writeFileText(package + "\\big.bin", random);
    std::string output;
    std::string setup = pack(programs, machineOf(programs + "\\installer.exe"), &output);
    std::string small = base + "\\small";
    makeFolders(small);
    if (runLinuxCommand({"mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", unixPathOf(small)}, &output) != 0) {
        GTEST_SKIP() << "no small file system to fill (mount needs root): " << output;
    }
    struct Unmount {
        std::string folder;
        ~Unmount()
        {
            std::string ignored;
            runLinuxCommand({"umount", folder}, &ignored);
        }
    } unmount = {unixPathOf(small)};
    struct Case {
        const char *arguments;
        bool box;
    } cases[] = {{"-q details", false}, {"", true}};
    for (const Case &c : cases) {
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        auto environment = runEnvironment("TAVRIX_UNPACK_PROBE", record);
        environment[0].second = environment[1].second = small;
        SetupResult run = runSetup(setup, c.arguments, environment, 60000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(20u, run.exitCode) << c.arguments;
        EXPECT_FALSE(fileExists(record)) << "installer.exe must not run";
        EXPECT_EQ(std::vector<std::string>{}, folderEntries(small, FoldersMarked)) << c.arguments;
        if (c.box) {
            ASSERT_EQ(1u, run.boxTexts.size());
            EXPECT_NE(std::wstring::npos, run.boxTexts[0].find(L"could not be unpacked")) << run.boxTexts[0];
        } else {
            EXPECT_TRUE(run.boxTexts.empty());
            EXPECT_TRUE(run.windowTitles.empty());
        }
    }
}

// What deployment tools write, and what installer.exe receives: the NSIS
// stub's own switches are taken out, a last "-q"/"-s" gets the blank that
// installer.exe's rule reads, "/S" alone becomes "-q ", and "/D=<folder>"
// arrives as TAVRIX_INSTALL_DIR, never as install details.
TEST_F(E2eSetupTest, DeploymentSwitchesReachInstallerExeInItsOwnForm)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string output;
    std::string setup = pack(programs, machineOf(programs + "\\installer.exe"), &output);
    ASSERT_TRUE(fileExists(setup)) << output;

    struct Case {
        const char *arguments;
        const char *handedOn;
        const char *installDir; // TAVRIX_INSTALL_DIR as installer.exe sees it
    } cases[] = {
        {"/S", "-q ", ""},
        {"-q", "-q ", ""},
        {"-s", "-s ", ""},
        {"a -q", "a -q ", ""},
        {"-q ", "-q ", ""},
        {"-q details", "-q details", ""},
        {"/S -s \"C:\\My Files\\a.properties\"", "-s \"C:\\My Files\\a.properties\"", ""},
        {"-s C:\\a.properties /S", "-s C:\\a.properties", ""},
        {"/NCRC -q x", "-q x", ""},
        {"/NCRC", "", ""},
        {"x /S", "x -q ", ""},
        {"/S /D=C:\\Apps\\My Demo", "-q ", "C:\\Apps\\My Demo"},
        {"-q x /D=C:\\Apps", "-q x", "C:\\Apps"},
        // not the stub's switches: handed on as they are
        {"/s -q x", "/s -q x", ""},
        {"\"/S\" x", "\"/S\" x", ""},
        {"-s \"C:\\a /S b.properties\"", "-s \"C:\\a /S b.properties\"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        SetupResult run = runSetup(setup, c.arguments, runEnvironment("TAVRIX_UNPACK_PROBE", record), 60000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(0u, run.exitCode);
        std::vector<std::string> files;
        std::map<std::string, std::string> probe = probeRecord(record, &files);
        EXPECT_EQ(c.handedOn, probe["arguments"]) << probe["cmdline"];
        EXPECT_EQ(c.installDir, probe["installdir"]);
    }
}

// The demo's package through the real programs: the machine's JDK runs the
// test class and the wizard in the unpack folder, the logs reach Downloads,
// and the clean-up program takes the unpack folder away.
TEST_F(E2eSetupTest, RealInstallThroughTheSetupProgram)
{
    std::string jdk = registerForwardingJdk("17");
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\install.jar").c_str(), (package + "\\install.jar").c_str(), FALSE));
    writeFileText(package + "\\readme.txt", "Tavrix demo application\r\n");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-cp\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    std::string setup = pack(installer.substr(0, installer.find_last_of('\\')), arch, &output);

    SetupResult run = runSetup(setup, "-q details", runEnvironment(), 180000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(run.windowTitles.empty());

    // the test run and the wizard ran in a folder of their own under Temp
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=TestJvm")) << runs;
    EXPECT_NE(std::string::npos, runs.find("arg=tavrix.demo.Wizard")) << runs;
    for (const std::string &line : splitLines(runs))
        if (line.compare(0, 4, "cwd=") == 0)
            EXPECT_EQ(0, _strnicmp(line.c_str() + 4, (temp + "\\").c_str(), temp.size() + 1)) << line;
    // the logs reached Downloads
    std::string report = readFileText(downloads + "\\wizard.log");
    EXPECT_NE(std::string::npos, report.find("start proved: true")) << report;
    EXPECT_NE(std::string::npos, report.find("] details\r\n")) << report;
    // the unpack folder goes within a bounded wait, and nothing else stays
    // in the temporary folder (the clean-up program's copy included)
    std::vector<std::string> left;
    DWORD waitStart = GetTickCount();
    for (int waited = 0; waited < 60000; waited += 250) {
        left = folderEntries(temp, FoldersMarked);
        if (left.empty())
            break;
        Sleep(250);
    }
    EXPECT_EQ(std::vector<std::string>{}, left) << "left in the temporary folder";
    printf("temporary folder empty %lu ms after setup.exe ended\n", GetTickCount() - waitStart);
}

// An install that fails (no JVM anywhere) through the setup program: its
// exit code is not 0 and its logs reach Downloads. A deployment tool's
// quiet command lines ("/S" as winget starts an NSIS-built program, "-q"
// alone as an administrator writes it) show no window of any process at
// any point: a box there would wait for a click that never comes.
TEST_F(E2eSetupTest, FailingInstallEndsWithTheInstallersCode)
{
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    std::string setup = pack(installer.substr(0, installer.find_last_of('\\')), arch, &output);

    for (const char *arguments : {"-q details", "-q", "/S", "-s"}) {
        SCOPED_TRACE(arguments);
        DeleteFileA((downloads + "\\errors.log").c_str());
        SetupResult run = runSetup(setup, arguments, runEnvironment(), 60000);
        ASSERT_TRUE(run.ended) << "still running (a box waiting for a click?)";
        // installer.exe's code: no installed JVM fits, the package carries
        // none; not the stub's 2 of a damaged download
        EXPECT_EQ((DWORD)InstallNoSuitableJvm, run.exitCode);
        EXPECT_TRUE(run.boxTexts.empty());
        EXPECT_EQ(std::vector<std::wstring>{}, run.anyWindowTitles) << "a window was shown";
        EXPECT_GT(readFileText(downloads + "\\errors.log").size(), 0u)
            << ::testing::PrintToString(folderEntries(downloads, FoldersMarked));
        waitForProgramsGone("cleanup.exe", 30000);
    }
}

// A damaged setup program (a broken download): the stub checks its data
// before any script code runs. A byte changed inside the data is caught
// after the stub has read its own header, which says the program runs
// without windows: no box with any switch. A byte changed in that header
// itself (its first block) leaves the stub without it: only the stub's own
// "/S" silences the box then, which is why deployment tools are given "/S".
// Every such run ends with the stub's code for a damaged file, 2, and
// installer.exe never runs.
TEST_F(E2eSetupTest, DamagedStubWithSlashSShowsNoWindowAndEndsWithTwo)
{
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    std::string setup = pack(installer.substr(0, installer.find_last_of('\\')), arch, &output);
    std::string bytes = readFileText(setup);
    size_t signature = bytes.find("NullsoftInst");
    ASSERT_NE(std::string::npos, signature) << "no stub header in " << setup;
    std::string inData = bytes, inHeader = bytes;
    inData[signature + 12 + (bytes.size() - signature - 12) / 2] ^= 0x20;
    inHeader[signature + 3] ^= 0x20;
    struct Case {
        const char *name;
        const std::string &bytes;
        const char *arguments;
        bool box; // the stub's own box
    } cases[] = {
        {"a byte of the data, /S", inData, "/S", false},
        {"a byte of the data, -q", inData, "-q", false},
        {"a byte of the stub's header, /S", inHeader, "/S", false},
        {"a byte of the stub's header, -q", inHeader, "-q", true},
    };
    std::string damagedSetup = downloads + "\\damaged-setup.exe";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileText(damagedSetup, c.bytes));
        DeleteFileA((downloads + "\\errors.log").c_str());
        SetupResult run = runSetup(damagedSetup, c.arguments, runEnvironment(), 60000);
        ASSERT_TRUE(run.ended) << "still running (a box waiting for a click?)";
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_FALSE(fileExists(downloads + "\\errors.log")) << "installer.exe never ran";
        if (c.box) {
            ASSERT_EQ(1u, run.boxTexts.size());
            EXPECT_NE(std::wstring::npos, run.boxTexts[0].find(L"integrity check has failed"));
        } else {
            EXPECT_TRUE(run.boxTexts.empty());
            EXPECT_EQ(std::vector<std::wstring>{}, run.anyWindowTitles) << "a window was shown";
        }
    }
}

// The same quiet command lines on a good install: the wizard starts once
// and hears that it runs quiet ("-q" alone: there are no details), and the
// setup program ends with 0, again without a window.
TEST_F(E2eSetupTest, QuietDeploymentRunStartsTheWizardOnceWithQ)
{
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmRequiredVersion=1.4\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    std::string setup = pack(installer.substr(0, installer.find_last_of('\\')), arch, &output);

    struct Case {
        const char *arguments;
        std::vector<std::string> added; // what the wizard gets after its class name
    } cases[] = {
        {"/S", {"-q"}},
        {"-q", {"-q"}},
        {"-s", {"-s"}},
        {"/S -s C:\\answers.properties", {"-s", "C:\\answers.properties"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        javaSoft.reset();
        javaSoft.reset(new RegistryKeyGuard(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft"));
        std::string jre = registerFakeJre();
        SetupResult run = runSetup(setup, c.arguments, runEnvironment(), 60000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(std::vector<std::wstring>{}, run.anyWindowTitles) << "a window was shown";
        EXPECT_EQ(1, wizardRuns(jre));
        std::vector<std::string> arguments = wizardArguments(jre);
        std::vector<std::string> added;
        auto loader = std::find(arguments.begin(), arguments.end(), "tavrix.demo.Wizard");
        if (loader != arguments.end())
            added.assign(loader + 1, arguments.end());
        EXPECT_EQ(c.added, added) << ::testing::PrintToString(arguments);
        waitForProgramsGone("cleanup.exe", 30000);
    }
}

// A junction (a mount point) at link leading to the folder target, as a
// user makes one with "mklink /J". False, with the reason in *note and
// nothing left at link, where the system cannot make one.
bool makeJunction(const std::string &link, const std::string &target, std::string *note)
{
    if (!CreateDirectoryA(link.c_str(), NULL)) {
        *note = "cannot create " + link;
        return false;
    }
    HANDLE folder = CreateFileA(link.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
    std::wstring print(target.begin(), target.end());
    // REPARSE_DATA_BUFFER for IO_REPARSE_TAG_MOUNT_POINT: the tag, the data
    // length, two reserved bytes, then four offsets/lengths and the names
    std::vector<BYTE> buffer(8 + 8 + (substitute.size() + print.size() + 2) * sizeof(wchar_t));
    struct Head {
        DWORD tag;
        WORD dataLength, reserved;
        WORD substituteOffset, substituteLength, printOffset, printLength;
    } *head = (Head *)buffer.data();
    head->tag = IO_REPARSE_TAG_MOUNT_POINT;
    head->dataLength = (WORD)(buffer.size() - 8);
    head->substituteOffset = 0;
    head->substituteLength = (WORD)(substitute.size() * sizeof(wchar_t));
    head->printOffset = head->substituteLength + sizeof(wchar_t);
    head->printLength = (WORD)(print.size() * sizeof(wchar_t));
    wchar_t *names = (wchar_t *)(buffer.data() + 16);
    memcpy(names, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    memcpy(names + substitute.size() + 1, print.c_str(), (print.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    bool made = folder != INVALID_HANDLE_VALUE &&
                DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(), (DWORD)buffer.size(), NULL, 0,
                                &returned, NULL);
    DWORD error = GetLastError();
    if (folder != INVALID_HANDLE_VALUE)
        CloseHandle(folder);
    if (!made) {
        RemoveDirectoryA(link.c_str());
        *note = "FSCTL_SET_REPARSE_POINT failed with error " + std::to_string(error);
    }
    return made;
}

// The architecture of the setup program to pack with the probe: that of the
// installer.exe under test, so that the x86 lane runs the 32-bit stub.
std::string setupArch()
{
    std::string arch = machineOf(productProgram("installer.exe"));
    return arch.empty() ? "x64" : arch;
}

// Who may change the unpack folder, read back by the probe (in place of
// installer.exe) while the setup program waits for it: SYSTEM and the
// Administrators, nobody else. A folder made the plain way beside it shows
// what the same check finds on a folder that others may use.
TEST_F(E2eSetupTest, UnpackFolderIsForSystemAndAdministratorsAlone)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    makeFolders(package + "\\lib");
    writeFileText(package + "\\lib\\part.txt", "inherits the folder's entries");
    std::string output;
    std::string setup = pack(programs, setupArch(), &output);
    std::string record = base + "\\probe.txt";
    SetupResult run = runSetup(setup, "-q", runEnvironment("TAVRIX_UNPACK_PROBE", record), 60000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode);
    std::vector<std::string> files;
    std::map<std::string, std::string> probe = probeRecord(record, &files);
    std::string unpacked = probe["folderSecurity"];
    ASSERT_EQ(0u, unpacked.find("O:")) << unpacked;

    std::string plain = temp + "\\plain folder";
    ASSERT_TRUE(CreateDirectoryA(plain.c_str(), NULL));
    struct Case {
        std::string what, sddl;
        bool forThemAlone;
    };
    std::vector<Case> cases = {
        {"the unpack folder", unpacked, true},
        {"a plain folder", securityText(plain), false},
    };
    // Wine gives a new file mode bits of its own, not its folder's inherited entries
    if (!runningUnderWine())
        cases.push_back({"a file unpacked below it", securityText(probe["cwd"] + "\\lib\\part.txt"), true});
    for (const Case &c : cases) {
        std::vector<std::string> beyond = grantsBeyondSystemAndAdministrators(c.sddl);
        EXPECT_EQ(c.forThemAlone, beyond.empty()) << c.what << ": " << c.sddl;
        for (const char *account : {"WD", "BU", "AU", "IU"}) {
            bool granted = std::find(beyond.begin(), beyond.end(), sidOf(account)) != beyond.end();
            if (c.forThemAlone) {
                EXPECT_FALSE(granted) << c.what << " grants " << account << ": " << c.sddl;
            }
        }
    }
    // Wine keeps no protected flag (the DACL lives on as mode bits); Windows must show it
    if (!runningUnderWine()) {
        EXPECT_TRUE(isProtectedDacl(unpacked)) << unpacked;
    }
    RemoveDirectoryA(plain.c_str());
}

// Before the setup program runs a single instruction (it is created
// suspended, so its process id is known), another user takes the names it
// tries first: a folder with a file of theirs, a link to a folder of theirs,
// a junction (where this Wine can make one; else another link) and a file.
// The setup program passes over every one of them and writes nothing into
// any.
TEST_F(E2eSetupTest, NamesTakenBeforehandAreNeverUsed)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string output;
    std::string setup = pack(programs, setupArch(), &output);
    std::string theirs = base + "\\theirs";
    makeFolders(theirs);
    std::string record = base + "\\probe.txt";
    std::string stem;
    std::vector<std::string> links;
    std::string junctionNote;
    auto takeNames = [&](DWORD processId) {
        stem = temp + "\\tavrix-" + std::to_string(processId) + "-";
        makeFolders(stem + "0");
        writeFileText(stem + "0\\installer.exe", "theirs");
        std::string linkOutput;
        std::string link = unixPathOf(temp) + "/tavrix-" + std::to_string(processId) + "-1";
        EXPECT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(theirs), link}, &linkOutput)) << linkOutput;
        links.push_back(link);
        if (!makeJunction(stem + "2", theirs, &junctionNote)) {
            link = unixPathOf(temp) + "/tavrix-" + std::to_string(processId) + "-2";
            EXPECT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(theirs), link}, &linkOutput)) << linkOutput;
            links.push_back(link);
        }
        writeFileText(stem + "3", "a file of theirs");
    };
    SetupResult run = runSetup(setup, "-q", runEnvironment("TAVRIX_UNPACK_PROBE", record), 60000, takeNames);
    if (!junctionNote.empty())
        printf("no junction: %s; a second link took its place\n", junctionNote.c_str());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode);
    std::vector<std::string> files;
    std::map<std::string, std::string> probe = probeRecord(record, &files);
    std::string cwd = probe["cwd"];
    // the fifth name: the four plain ones were taken
    EXPECT_EQ(0, _strnicmp(cwd.c_str(), (stem + "4-").c_str(), stem.size() + 2)) << cwd;
    EXPECT_EQ(std::vector<std::string>{}, folderEntries(theirs, FoldersMarked)) << "written through a link";
    EXPECT_EQ(std::vector<std::string>{"installer.exe"}, folderEntries(stem + "0", FoldersMarked));
    EXPECT_EQ("theirs", readFileText(stem + "0\\installer.exe"));
    EXPECT_EQ("a file of theirs", readFileText(stem + "3"));
    for (const std::string &link : links) {
        std::string ignored;
        runLinuxCommand({"/bin/rm", "-f", link}, &ignored);
    }
    RemoveDirectoryA((stem + "2").c_str()); // the junction, where there is one
}

} // namespace

// Variables of this process set for the programs it starts next (they
// inherit them), and put back as they were at the end of the scope.
class InheritedVariables {
public:
    explicit InheritedVariables(const std::vector<std::pair<std::string, std::string>> &settings)
    {
        for (const auto &setting : settings) {
            char value[32768];
            DWORD length = GetEnvironmentVariableA(setting.first.c_str(), value, sizeof value);
            bool present = length > 0 && length < sizeof value;
            saved.push_back({setting.first, present, std::string(value, present ? length : 0)});
            SetEnvironmentVariableA(setting.first.c_str(), setting.second.c_str());
        }
    }
    ~InheritedVariables()
    {
        for (const Saved &entry : saved)
            SetEnvironmentVariableA(entry.name.c_str(), entry.present ? entry.value.c_str() : NULL);
    }

private:
    struct Saved {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved;
};

// Setup programs started together in one prefix, as a deployment wave on a
// terminal server starts them: each gets a plug-in folder and an unpack
// folder of its own and ends with 0, its installer.exe ran once, and nothing
// of the stub's stays in the temporary folder. The stub's own plug-in folder
// (a temporary file's name taken, the file deleted, a folder made there)
// lost that race now and then: a second stub took the name in between, and
// the first ended with 2 before it had unpacked anything.
TEST_F(E2eSetupTest, SetupProgramsStartedTogetherAllInstall)
{
    probePrograms();
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string output;
    std::string arch = machineOf(programs + "\\installer.exe");
    std::string setup = pack(programs, arch, &output);
    ASSERT_TRUE(fileExists(setup)) << output;
    // the x86 lane's emulated Wine is too slow for 32 at once: one smaller round
    const char *bits = getenv("TAVRIX_PRODUCT_BITS");
    bool lane32 = bits && strcmp(bits, "32") == 0;
    std::vector<int> rounds = lane32 ? std::vector<int>{8} : std::vector<int>{16, 32, 16, 32, 16, 32};
    for (size_t round = 0; round < rounds.size(); round++) {
        int count = rounds[round];
        std::string roundTemp = temp + "\\round" + std::to_string(round);
        makeFolders(roundTemp);
        // made suspended and let go together, so that their stubs make their
        // first folders within the same few milliseconds
        std::vector<PROCESS_INFORMATION> started;
        std::vector<std::string> records;
        std::string commandLine = "\"" + setup + "\" -q";
        for (int i = 0; i < count; i++) {
            std::string record = base + "\\probe-" + std::to_string(round) + "-" + std::to_string(i) + ".txt";
            records.push_back(record);
            InheritedVariables variables({{"TEMP", roundTemp}, {"TMP", roundTemp}, {"TAVRIX_UNPACK_PROBE", record}});
            std::vector<char> line(commandLine.begin(), commandLine.end());
            line.push_back('\0');
            STARTUPINFOA startup = {};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION info = {};
            ASSERT_TRUE(CreateProcessA(setup.c_str(), line.data(), NULL, NULL, FALSE, CREATE_SUSPENDED, NULL,
                                       downloads.c_str(), &startup, &info))
                << GetLastError();
            started.push_back(info);
        }
        for (PROCESS_INFORMATION &info : started) {
            ResumeThread(info.hThread);
            CloseHandle(info.hThread);
        }
        std::vector<DWORD> codes;
        for (PROCESS_INFORMATION &info : started) {
            DWORD code = 99;
            if (WaitForSingleObject(info.hProcess, 240000) == WAIT_OBJECT_0)
                GetExitCodeProcess(info.hProcess, &code);
            else
                TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            codes.push_back(code);
        }
        EXPECT_EQ(std::vector<DWORD>(count, 0), codes) << count << " at once, round " << round;
        // each installer.exe ran, in a folder of its own
        std::set<std::string> folders;
        for (const std::string &record : records) {
            std::vector<std::string> files;
            std::map<std::string, std::string> probe = probeRecord(record, &files);
            EXPECT_TRUE(fileExists(record)) << record;
            folders.insert(probe["cwd"]);
        }
        EXPECT_EQ((size_t)count, folders.size()) << "round " << round;
        // the unpack folders (the probe does not hand them on to the clean-up)
        // and nothing else: no plug-in folder, no temporary file
        std::vector<std::string> left = folderEntries(roundTemp, FoldersMarked);
        std::vector<std::string> strays;
        for (const std::string &entry : left)
            if (entry.compare(0, 7, "tavrix-") != 0)
                strays.push_back(entry);
        EXPECT_EQ(std::vector<std::string>{}, strays) << "round " << round;
    }
}

// A failure of the setup program before installer.exe runs leaves one line
// with its code in errors.log of the folder it was started from (where
// installer.exe writes its logs), written by firstwindow.exe: a full
// temporary folder (20) and a command line too long to hand on (22, before
// anything is unpacked). A symbolic link planted under that name is not
// written through (every run here is elevated, as Wine runs every process):
// the line goes into a new file of its own beside it.
TEST_F(E2eSetupTest, FailureBeforeInstallerExeLeavesOneLineInTheStartFolder)
{
    probePrograms();
    ASSERT_TRUE(CopyFileA(productProgram("firstwindow.exe").c_str(), (programs + "\\firstwindow.exe").c_str(), FALSE))
        << productProgram("firstwindow.exe");
    writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string random;
    unsigned state = 12345;
    for (int i = 0; i < 1500000; i++) {
        state = state * 1103515245 + 12345;
        random += (char)(state >> 16);
    }
    writeFileText(package + "\\big.bin", random);
    std::string output;
    std::string setup = pack(programs, machineOf(programs + "\\installer.exe"), &output);
    ASSERT_TRUE(fileExists(setup)) << output;
    std::string small = base + "\\small";
    makeFolders(small);
    bool mounted = runLinuxCommand({"mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", unixPathOf(small)}, &output) == 0;
    struct Unmount {
        bool mounted;
        std::string folder;
        ~Unmount()
        {
            std::string ignored;
            if (mounted)
                runLinuxCommand({"umount", folder}, &ignored);
        }
    } unmount = {mounted, unixPathOf(small)};
    std::string errors = downloads + "\\errors.log";
    std::string longLine = "-s C:\\answers\\" + std::string(1500, 'a') + ".properties";
    struct Case {
        const char *name;
        std::string arguments;
        bool fullTemp;
        const char *says;
    } cases[] = {
        {"a full temporary folder", "-q details", true, "could not be unpacked into the temporary folder"},
        {"a command line too long", longLine, false, "the command line is too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullTemp && !mounted) {
            ADD_FAILURE() << "no small file system to fill (mount needs root): " << output;
            continue;
        }
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        DeleteFileA(errors.c_str());
        auto environment = runEnvironment("TAVRIX_UNPACK_PROBE", record);
        if (c.fullTemp)
            environment[0].second = environment[1].second = small;
        SetupResult run = runSetup(setup, c.arguments, environment, 60000);
        ASSERT_TRUE(run.ended);
        DWORD code = c.fullTemp ? 20 : 22;
        EXPECT_EQ(code, run.exitCode);
        EXPECT_FALSE(fileExists(record)) << "installer.exe must not run";
        EXPECT_TRUE(run.anyWindowTitles.empty()) << "a window in a quiet run";
        std::vector<std::string> lines = splitLines(readFileText(errors));
        ASSERT_EQ(1u, lines.size()) << readFileText(errors);
        EXPECT_NE(std::string::npos, lines[0].find("demo-setup.exe: ")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.says)) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(": exit code " + std::to_string(code))) << lines[0];
        EXPECT_EQ(lines[0].size(), lines[0].find(": exit code " + std::to_string(code)) + 12 + (code > 9 ? 2 : 1));
        // a second failure appends
        run = runSetup(setup, c.arguments, environment, 60000);
        EXPECT_EQ(code, run.exitCode);
        EXPECT_EQ(2u, splitLines(readFileText(errors)).size());
        // nothing of the stub's stays (the copy of firstwindow.exe went with its plug-in folder)
        if (!c.fullTemp)
            EXPECT_EQ(std::vector<std::string>{}, folderEntries(temp, FoldersMarked));
    }

    // errors.log a link to a file elsewhere: that file stays as it was
    DeleteFileA(errors.c_str());
    std::string elsewhere = base + "\\elsewhere.txt";
    writeFileText(elsewhere, "not the log\r\n");
    ASSERT_EQ(0, runLinuxCommand({"ln", "-s", unixPathOf(elsewhere), unixPathOf(errors)}, &output)) << output;
    SetupResult linked = runSetup(setup, longLine, runEnvironment(), 60000);
    EXPECT_EQ(22u, linked.exitCode);
    EXPECT_EQ("not the log\r\n", readFileText(elsewhere)) << "written through the link";
    std::vector<std::string> own = splitLines(readFileText(downloads + "\\errors-1.log"));
    ASSERT_EQ(1u, own.size()) << "the line in a file of its own";
    EXPECT_NE(std::string::npos, own[0].find(": exit code 22")) << own[0];
    std::string ignored;
    runLinuxCommand({"rm", "-f", unixPathOf(errors)}, &ignored);
}
