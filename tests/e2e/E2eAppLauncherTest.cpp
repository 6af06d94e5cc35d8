// The application launcher on the machine's own JDK (through the forwarding
// JVM, found through the registry like any installed JVM): a real jar
// started with the user's arguments, its exit code given back, the JVM
// remembered per user and found again when it changes, the box when no Java
// fits, and what an elevated start (every Wine process is one) passes over.
#include "E2eFixture.h"
#include "LinuxCommand.h"
#include "UnicodeFolders.h"

#include <algorithm>

namespace {

// The launcher's folder, with a blank in its name: the program under a name
// of the application's, its settings file, the test class and jars.
struct AppFolder {
    std::string dir;
    std::string exe;

    void setUp(const std::string &folder, const std::string &program, const std::string &settings)
    {
        dir = folder;
        exe = dir + "\\Echo App.exe";
        makeFolders(dir);
        ASSERT_TRUE(CopyFileA(productProgram(program).c_str(), exe.c_str(), FALSE)) << productProgram(program);
        ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\TestJvm.class").c_str(), (dir + "\\TestJvm.class").c_str(),
                              FALSE));
        writeFileText(dir + "\\Echo App.cfg", settings);
    }
    void addJar(const std::string &built, const std::string &name)
    {
        makeFolders(dir + "\\" + name.substr(0, name.rfind('\\') == std::string::npos ? 0 : name.rfind('\\')));
        ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\" + built).c_str(), (dir + "\\" + name).c_str(), FALSE));
    }
};

struct BoxSeen {
    std::wstring title;
    std::wstring text;
};

std::wstring childText(HWND window)
{
    wchar_t text[2048] = L"";
    GetWindowTextW(window, text, 2047);
    return text;
}

struct AppRunResult {
    bool ended = false;
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<BoxSeen> boxes;
    std::string errorOutput; // the console build's error stream, when redirected
};

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM context)
{
    WindowSearch *search = (WindowSearch *)context;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// Runs the launcher with the argument text from the start folder; every box
// it shows is recorded and closed. redirect: its output and error streams
// go into a file (the console build then writes its message there).
AppRunResult runLauncher(const std::string &exe, const std::string &arguments, const std::string &startFolder,
                         bool redirect = false)
{
    AppRunResult result;
    std::string commandLine = "\"" + exe + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE output = INVALID_HANDLE_VALUE;
    std::string outputPath = startFolder + "\\launcher-output.txt";
    if (redirect) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
        output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, NULL);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    if (!CreateProcessA(exe.c_str(), line.data(), NULL, NULL, redirect, 0, NULL, startFolder.c_str(), &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << exe << ": " << GetLastError();
        return result;
    }
    CloseHandle(process.hThread);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 180000) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            result.ended = true;
            break;
        }
        WindowSearch search = {process.dwProcessId, {}};
        EnumWindows(collectWindow, (LPARAM)&search);
        for (HWND box : search.found) {
            BoxSeen seen;
            seen.title = childText(box);
            seen.text = childText(GetDlgItem(box, 0xFFFF));
            if (seen.text.empty())
                continue; // not drawn yet
            result.boxes.push_back(seen);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            Sleep(200);
        }
    }
    if (!result.ended)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    if (output != INVALID_HANDLE_VALUE) {
        CloseHandle(output);
        result.errorOutput = readFileText(outputPath);
    }
    return result;
}

std::string narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? (char)c : '?';
    return out;
}

int linesWith(const std::string &text, const std::string &part)
{
    int count = 0;
    for (const std::string &line : splitLines(text))
        if (line.find(part) != std::string::npos)
            count++;
    return count;
}

// The application's runs on the forwarding JVM of a Java home.
int applicationRuns(const std::string &home)
{
    return linesWith(readFileText(home + "\\javafwd-runs.txt"), "cmdline=") -
           linesWith(readFileText(home + "\\javafwd-runs.txt"), "arg=TestJvm");
}

class E2eAppLauncherTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        // the remembered choices go into a local application data folder of the test's own
        char previous[MAX_PATH] = "";
        hadLocalAppData = GetEnvironmentVariableA("LOCALAPPDATA", previous, sizeof previous) > 0;
        savedLocalAppData = previous;
        localAppData = scratchFolder("localappdata");
        makeFolders(localAppData);
        SetEnvironmentVariableA("LOCALAPPDATA", localAppData.c_str());
        start = scratchFolder("start here");
        makeFolders(start);
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("LOCALAPPDATA", hadLocalAppData ? savedLocalAppData.c_str() : NULL);
        E2eTest::TearDown();
    }
    // the one remembered choice's text, "" when there is none
    std::string record()
    {
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA((localAppData + "\\Tavrix\\launcher\\*.jvm").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return "";
        FindClose(search);
        return readFileText(localAppData + "\\Tavrix\\launcher\\" + entry.cFileName);
    }
    std::string echoRun() { return readFileText(start + "\\echo-run.txt"); }

    std::string localAppData;
    std::string savedLocalAppData;
    bool hadLocalAppData = false;
    std::string start;
    AppFolder app;
};

TEST_F(E2eAppLauncherTest, StartsTheJarWithTheArgumentsAndGivesBackItsExitCode)
{
    std::string jdk = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher.exe",
              "appName=Echo App\r\nmainJar=echo app.jar\r\njvmMinVersion=11\r\njvmVersionRule=numeric\r\n"
              "javaOptions=-Xmx64m \"-Decho.option=$APPDIR\\my data\"\r\n");
    app.addJar("echoapp.jar", "echo app.jar");

    // (the forwarding JVM turns back slashes into slashes: the native rules test those)
    AppRunResult run = runLauncher(app.exe, "exit=7 \"two words\" \"say \\\"hi\\\"\" \"\" last", start);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(7u, run.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    // the application ran in the user's current folder with its arguments as given
    std::string report = echoRun();
    EXPECT_NE(std::string::npos,
              report.find("arg=exit=7\narg=two words\narg=say \"hi\"\narg=\narg=last\n"))
        << report;
    std::string dir = app.dir;
    std::replace(dir.begin(), dir.end(), '\\', '/');
    EXPECT_NE(std::string::npos, report.find("appdir=" + dir + "\n")) << report;
    EXPECT_NE(std::string::npos, report.find("option=" + dir + "/my data\n")) << report;

    // javaw.exe of the registered home, after one test run of the class
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_EQ(1, linesWith(runs, "arg=TestJvm")) << runs;
    EXPECT_NE(std::string::npos, record().find("jvm=" + jdk + "\\bin\\javaw.exe")) << record();
}

TEST_F(E2eAppLauncherTest, RemembersTheJvmAndSearchesAgainWhenItChanges)
{
    std::string first = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher.exe", "appName=Echo App\r\nmainJar=echo.jar\r\n"
                                                        "jvmMinVersion=11\r\njvmVersionRule=numeric\r\n");
    app.addJar("echoapp.jar", "echo.jar");

    AppRunResult run = runLauncher(app.exe, "exit=3", start);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(3u, run.exitCode) << readFileText(first + "\\javafwd-runs.txt");
    // the next start takes the remembered JVM without a test run
    run = runLauncher(app.exe, "exit=4", start);
    EXPECT_EQ(4u, run.exitCode);
    EXPECT_EQ(1, linesWith(readFileText(first + "\\javafwd-runs.txt"), "arg=TestJvm"));

    // the same file with another time: tested again
    std::string launcher = first + "\\bin\\javaw.exe";
    HANDLE file = CreateFileA(launcher.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME earlier = {0x12345678, 0x01D00000};
    SetFileTime(file, NULL, NULL, &earlier);
    CloseHandle(file);
    run = runLauncher(app.exe, "exit=5", start);
    EXPECT_EQ(5u, run.exitCode);
    EXPECT_EQ(2, linesWith(readFileText(first + "\\javafwd-runs.txt"), "arg=TestJvm"));

    // that JDK removed and another registered: found and remembered
    std::string second = registerForwardingJdk("17");
    removeTree(first);
    run = runLauncher(app.exe, "exit=6", start);
    EXPECT_EQ(6u, run.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(1, linesWith(readFileText(second + "\\javafwd-runs.txt"), "arg=TestJvm"));
    EXPECT_NE(std::string::npos, record().find("jvm=" + second + "\\bin\\javaw.exe")) << record();
}

TEST_F(E2eAppLauncherTest, RememberedJvmThatNoLongerStartsIsSearchedAgain)
{
    std::string first = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher.exe", "appName=Echo App\r\nmainJar=echo.jar\r\n");
    app.addJar("echoapp.jar", "echo.jar");
    ASSERT_EQ(1u, runLauncher(app.exe, "exit=1", start).exitCode);
    ASSERT_NE(std::string::npos, record().find(first)) << record();

    // the same size and time, but no program any more: the cheap check passes
    std::string launcher = first + "\\bin\\javaw.exe";
    WIN32_FILE_ATTRIBUTE_DATA facts;
    ASSERT_TRUE(GetFileAttributesExA(launcher.c_str(), GetFileExInfoStandard, &facts));
    writeFileText(launcher, std::string(facts.nFileSizeLow, 'x'));
    HANDLE file = CreateFileA(launcher.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, NULL, NULL, &facts.ftLastWriteTime);
    CloseHandle(file);
    std::string second = registerForwardingJdk("17");

    AppRunResult run = runLauncher(app.exe, "exit=2", start);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(1, applicationRuns(second));
    EXPECT_NE(std::string::npos, record().find(second)) << record();
}

TEST_F(E2eAppLauncherTest, NoFittingJvmGivesTheBoxAndItsCode)
{
    // Java 17 registered, 21 asked for (the test class reports the real version)
    std::string jdk = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher.exe",
              "appName=Echo App\r\nmainJar=echo.jar\r\njvmMinVersion=99\r\njvmVersionRule=numeric\r\n");
    app.addJar("echoapp.jar", "echo.jar");

    AppRunResult run = runLauncher(app.exe, "", start);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(9001u, run.exitCode);
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ(L"Echo App", run.boxes[0].title);
    EXPECT_EQ("Echo App needs Java 99 or later.\n\nNo fitting Java was found on this computer.",
              narrow(run.boxes[0].text));
    EXPECT_EQ("", record());
    EXPECT_FALSE(fileExists(start + "\\echo-run.txt"));

    // the console build with its output redirected: no box, the text on the error stream
    AppFolder console;
    console.setUp(scratchFolder("Console App"), "applauncher-console.exe",
                  "appName=Echo App\r\nmainJar=echo.jar\r\njvmMinVersion=99\r\njvmVersionRule=numeric\r\n");
    run = runLauncher(console.exe, "", start, true);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(9001u, run.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_NE(std::string::npos, run.errorOutput.find("Echo App: Echo App needs Java 99 or later.")) << run.errorOutput;

    // a missing settings file: its own box and code
    DeleteFileA((app.dir + "\\Echo App.cfg").c_str());
    run = runLauncher(app.exe, "", start);
    EXPECT_EQ(9002u, run.exitCode);
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ("Echo App cannot be started: its settings file is missing or faulty.", narrow(run.boxes[0].text));
}

TEST_F(E2eAppLauncherTest, ConsoleBuildStartsAClassPathOfLibJarsWithBlanks)
{
    std::string jdk = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher-console.exe",
              "appName=Echo App\r\nmainClass=acme.EchoApp\r\nclassPath=lib dir\\*\r\n"
              "jvmMinVersion=11\r\njvmVersionRule=numeric\r\n");
    app.addJar("echoapp.jar", "lib dir\\echo app.jar");
    app.addJar("echohelper.jar", "lib dir\\echo helper.jar");

    AppRunResult run = runLauncher(app.exe, "exit=2 x", start);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(2u, run.exitCode);
    std::string report = echoRun();
    EXPECT_NE(std::string::npos, report.find("helper=found\n")) << report;
    EXPECT_NE(std::string::npos, report.find("arg=exit=2\narg=x\n")) << report;
    // java.exe, the console launcher
    EXPECT_NE(std::string::npos, record().find("jvm=" + jdk + "\\bin\\java.exe")) << record();
}

TEST_F(E2eAppLauncherTest, LauncherWrittenByTavrixPackStartsTheJar)
{
    std::string jdk = registerForwardingJdk("17");
    std::string dir = scratchFolder("Packed App");
    makeFolders(dir + "\\lib");
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\echoapp.jar").c_str(), (dir + "\\lib\\echo app.jar").c_str(),
                          FALSE));
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\echohelper.jar").c_str(), (dir + "\\lib\\helper.jar").c_str(),
                          FALSE));
    // the shipped build of the lane, as an author packs it
    std::string product = productProgram("applauncher.exe");
    product = product.substr(0, product.rfind('\\'));
    const char *bits = getenv("TAVRIX_PRODUCT_BITS");
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({unixPathOf(programFolder() + "\\..\\linux\\tavrix-pack"), "--launcher",
                                  unixPathOf(dir), "--name", "Echo App", "--main-class", "acme.EchoApp",
                                  "--class-path", "lib\\*", "--min-java", "11", "--arch",
                                  bits && std::string(bits) == "32" ? "x86" : "x64", "--programs",
                                  unixPathOf(product)},
                                 &output))
        << output;

    AppRunResult run = runLauncher(dir + "\\Echo App.exe", "exit=9 \"a b\"", start);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(9u, run.exitCode);
    EXPECT_TRUE(run.boxes.empty());
    std::string report = echoRun();
    EXPECT_NE(std::string::npos, report.find("helper=found\narg=exit=9\narg=a b\n")) << report;
    EXPECT_EQ(1, linesWith(readFileText(jdk + "\\javafwd-runs.txt"), "arg=TestJvm"));
}

void removeWideTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeWideTree(folder + L"\\" + name);
            else
                DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// Names beyond the code page, in the launcher's folder and in the user's
// arguments, reach the JVM as they are (the fake JVM records its command
// line in UTF-8).
TEST_F(E2eAppLauncherTest, NamesBeyondTheCodePageReachTheJvm)
{
    std::string jre = registerFakeJre();
    std::string parent = scratchFolder("wide");
    makeFolders(parent);
    std::wstring dir = wideOf(parent) + L"\\" + UnicodeDownloadName + L" \x65E5\x672C";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), NULL));
    std::wstring exe = dir + L"\\Echo App.exe";
    ASSERT_TRUE(CopyFileW(wideOf(productProgram("applauncher.exe")).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(wideOf(javaBuildFolder() + "\\TestJvm.class").c_str(), (dir + L"\\TestJvm.class").c_str(),
                          FALSE));
    HANDLE cfg = CreateFileW((dir + L"\\Echo App.cfg").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, cfg);
    std::string settings = "appName=Echo App\r\nmainJar=app.jar\r\njvmMinVersion=1.4\r\n";
    DWORD written = 0;
    WriteFile(cfg, settings.data(), (DWORD)settings.size(), &written, NULL);
    CloseHandle(cfg);

    std::wstring argument = L"\x0141\x00F3d\x017A \x65E5\x672C";
    std::wstring line = L"\"" + exe + L"\" \"" + argument + L"\" plain";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<wchar_t> text(line.begin(), line.end());
    text.push_back(0);
    ASSERT_TRUE(CreateProcessW(exe.c_str(), text.data(), NULL, NULL, FALSE, 0, NULL, wideOf(start).c_str(), &startup,
                               &process));
    CloseHandle(process.hThread);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    EXPECT_EQ(0u, code);

    std::string runs = readFileText(jre + "\\fakejava-runs.txt");
    std::string expected = utf8Of(L"\"-Dtavrix.app.dir=" + dir + L"\" -jar \"" + dir + L"\\app.jar\" \"" + argument +
                                  L"\" plain");
    EXPECT_NE(std::string::npos, runs.find(expected)) << runs;
    removeWideTree(dir);
}

// Wine keeps a folder's DACL as Unix mode bits: a folder open to everyone
// (0777) reads back with an Everyone entry that may write.
void openToEveryone(const std::string &path)
{
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(path)}, &output)) << output;
}

TEST_F(E2eAppLauncherTest, ElevatedStartPassesOverJvmFoldersOthersMayChange)
{
    std::string first = registerForwardingJdk("17");
    app.setUp(scratchFolder("My App"), "applauncher.exe", "appName=Echo App\r\nmainJar=echo.jar\r\n");
    app.addJar("echoapp.jar", "echo.jar");
    AppRunResult run = runLauncher(app.exe, "exit=1", start);
    ASSERT_EQ(1u, run.exitCode);
    ASSERT_NE(std::string::npos, record().find(first)) << record();

    // the remembered JVM still fits, but others may now change its folder
    openToEveryone(first + "\\bin");
    std::string second = registerForwardingJdk("17");
    run = runLauncher(app.exe, "exit=2", start);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, applicationRuns(second));
    EXPECT_NE(std::string::npos, record().find(second)) << record();

    // a private runtime beside the launcher wins over the registered JVM,
    // unless others may change it
    std::string runtime = app.dir + "\\runtime";
    makeFolders(runtime + "\\bin");
    ASSERT_TRUE(CopyFileA((programFolder() + "\\javafwd.exe").c_str(), (runtime + "\\bin\\javaw.exe").c_str(), FALSE));
    writeFileText(runtime + "\\javafwd.ini", readFileText(second + "\\javafwd.ini"));
    run = runLauncher(app.exe, "exit=3", start);
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_EQ(1, applicationRuns(runtime));
    openToEveryone(runtime + "\\bin");
    run = runLauncher(app.exe, "exit=4", start);
    EXPECT_EQ(4u, run.exitCode);
    EXPECT_EQ(1, applicationRuns(runtime));
}

} // namespace
