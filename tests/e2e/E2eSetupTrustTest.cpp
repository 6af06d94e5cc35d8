// What a setup program made by tavrix-pack takes from the user and hands
// on: a probe in place of installer.exe records its environment, its
// token and its command line. Wine runs every process elevated, as an
// administrator's run through UAC or SYSTEM's is; a standard user's run is
// the setup program started with the limited token linked to the test's
// own. The user's own variables are set where that user's unelevated
// programs can set them (HKCU\Environment), and the setup program gets the
// environment a process started by that user inherits.
#include <algorithm>
#include <map>
#include <memory>

#include "E2eFixture.h"
#include "FolderEntries.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"
#include "UnicodeFolders.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Environment;

// The values of names in HKCU\Environment, as a new process of the user
// inherits them. Wine hands a value set there only to the processes started
// from Linux afterwards, never to a running program's children, so the test
// passes them on itself.
Environment userEnvironment(const std::vector<std::string> &names)
{
    Environment environment;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Environment", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return environment;
    for (const std::string &name : names) {
        char value[2048];
        DWORD size = sizeof value - 1, type = 0;
        if (RegQueryValueExA(key, name.c_str(), NULL, &type, (BYTE *)value, &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            value[size] = '\0';
            environment.push_back({name, value});
        }
    }
    RegCloseKey(key);
    return environment;
}

// One run: the probe's record (empty when it never ran), the title of every
// visible window of another process, and the text of each message box
// (answered with OK).
struct ProbeRun {
    QuietRun run;
    std::map<std::string, std::string> record;
    std::vector<std::wstring> windows, boxTexts;
};

BOOL CALLBACK collectStatic(HWND child, LPARAM param)
{
    wchar_t text[2048];
    if (GetDlgCtrlID(child) == 0xFFFF && GetWindowTextW(child, text, 2048) > 0)
        *(std::wstring *)param += text;
    return TRUE;
}

struct WindowScan {
    ProbeRun *run;
    std::vector<HWND> seen;
};

BOOL CALLBACK scanWindow(HWND window, LPARAM param)
{
    WindowScan *scan = (WindowScan *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId() || !IsWindowVisible(window) ||
        std::find(scan->seen.begin(), scan->seen.end(), window) != scan->seen.end())
        return TRUE;
    scan->seen.push_back(window);
    wchar_t title[512] = L"";
    GetWindowTextW(window, title, 512);
    scan->run->windows.push_back(title);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770" && !GetDlgItem(window, 104)) {
        std::wstring text;
        EnumChildWindows(window, collectStatic, (LPARAM)&text);
        scan->run->boxTexts.push_back(text);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

class E2eSetupTrustTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        base = scratchFolder("trust");
        package = base + "\\demo";
        downloads = base + "\\Downloads";
        temp = base + "\\Temp";
        programs = base + "\\programs";
        for (const std::string &folder : {package, downloads, temp, programs})
            makeFolders(folder);
        ASSERT_TRUE(CopyFileA((programFolder() + "\\unpackprobe.exe").c_str(), (programs + "\\installer.exe").c_str(),
                              FALSE));
        ASSERT_TRUE(CopyFileA((programFolder() + "\\fakecleanup.exe").c_str(), (programs + "\\cleanup.exe").c_str(),
                              FALSE));
        writeFileText(package + "\\qiv.control", "loaderJavaCommand=tavrix.demo.Wizard\r\n");
        writeFileText(package + "\\install.jar", "jar");
    }

    // the setup program for --run-as runAs, of the machine of the
    // installer.exe under test (the 32-bit stub in the x86 lane)
    std::string pack(const std::string &runAs)
    {
        std::string arch = machineOf(productProgram("installer.exe"));
        std::string setup = downloads + "\\" + runAs + "-setup.exe", output;
        EXPECT_EQ(0, runLinuxCommand({packProgram(), "--arch", arch.empty() ? "x64" : arch, "--programs",
                                      unixPathOf(programs), "--run-as", runAs, "--out", unixPathOf(setup),
                                      unixPathOf(package)},
                                     &output))
            << output;
        return setup;
    }

    ProbeRun run(const std::string &setup, const std::string &arguments, const Environment &user,
                 HANDLE token = NULL)
    {
        ProbeRun result;
        std::string record = base + "\\probe.txt";
        DeleteFileA(record.c_str());
        Environment environment = {{"TEMP", temp}, {"TMP", temp}, {"TAVRIX_UNPACK_PROBE", record}};
        environment.insert(environment.end(), user.begin(), user.end());
        WindowScan scan = {&result, {}};
        result.run = runWatched(setup, arguments, environment, "", 60000,
                                [&] { EnumWindows(scanWindow, (LPARAM)&scan); }, token);
        for (const std::string &line : splitLines(fileExists(record) ? readFileText(record) : ""))
            if (line.find('=') != std::string::npos)
                result.record[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        return result;
    }

    std::string base, package, downloads, temp, programs;
};

struct TokenCloser {
    HANDLE token;
    ~TokenCloser()
    {
        if (token)
            CloseHandle(token);
    }
};

// A TAVRIX_INSTALL_DIR left in the user's environment never reaches
// installer.exe (nor, through it, the wizard) as the folder a deployment
// tool asked for; "/D=" does, elevated or not.
TEST_F(E2eSetupTrustTest, InstallFolderComesFromTheCommandLineAlone)
{
    EnvironmentValueGuard stale(L"TAVRIX_INSTALL_DIR", L"C:\\Users\\Public\\Stale");
    Environment user = userEnvironment({"TAVRIX_INSTALL_DIR"});
    ASSERT_EQ(1u, user.size());
    std::string why;
    TokenCloser limited = {unelevatedToken(&why)};
    ASSERT_TRUE(limited.token) << why;
    std::string admin = pack("admin"), forUser = pack("user");
    struct Case {
        const char *name;
        const std::string &setup;
        HANDLE token;
        const char *arguments, *elevated, *installDir; // NULL: no such variable
    } cases[] = {
        {"elevated, /S", admin, NULL, "/S", "1", NULL},
        {"elevated, /S /D=", admin, NULL, "/S /D=C:\\Apps\\Demo", "1", "C:\\Apps\\Demo"},
        {"elevated, visible", admin, NULL, "details", "1", NULL},
        {"standard user, -q", forUser, limited.token, "-q", "0", NULL},
        {"standard user, /D=", forUser, limited.token, "-q x /D=C:\\Apps", "0", "C:\\Apps"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun probe = run(c.setup, c.arguments, user, c.token);
        ASSERT_TRUE(probe.run.ended);
        EXPECT_EQ(0u, probe.run.exitCode);
        EXPECT_EQ(c.elevated, probe.record["elevated"]);
        bool set = probe.record.count("set:TAVRIX_INSTALL_DIR") > 0;
        EXPECT_EQ(c.installDir != NULL, set) << probe.record["set:TAVRIX_INSTALL_DIR"];
        if (c.installDir && set)
            EXPECT_EQ(c.installDir, probe.record["set:TAVRIX_INSTALL_DIR"]);
    }
}

// The Java option variables and CLASSPATH of the user's environment, each
// able to load code into every JVM the install starts, reach no elevated
// run's installer.exe, whatever rights the program asks for; a standard
// user's run keeps them (that user's own choice).
TEST_F(E2eSetupTrustTest, JavaOptionVariablesOfTheUserReachNoElevatedRun)
{
    struct Variable {
        const char *name;
        const wchar_t *wide, *value;
    } variables[] = {
        {"JAVA_TOOL_OPTIONS", L"JAVA_TOOL_OPTIONS", L"-javaagent:C:\\Users\\Public\\agent.jar"},
        {"_JAVA_OPTIONS", L"_JAVA_OPTIONS", L"-javaagent:C:\\Users\\Public\\other.jar"},
        {"JDK_JAVA_OPTIONS", L"JDK_JAVA_OPTIONS", L"-Dtavrix.planted=1"},
        {"CLASSPATH", L"CLASSPATH", L"C:\\Users\\Public\\classes"},
    };
    std::vector<std::unique_ptr<EnvironmentValueGuard>> guards;
    std::vector<std::string> names;
    for (const Variable &v : variables) {
        guards.emplace_back(new EnvironmentValueGuard(v.wide, v.value));
        names.push_back(v.name);
    }
    Environment user = userEnvironment(names);
    ASSERT_EQ(4u, user.size());
    std::string why;
    TokenCloser limited = {unelevatedToken(&why)};
    ASSERT_TRUE(limited.token) << why;
    std::string admin = pack("admin"), forUser = pack("user"), highest = pack("highest");
    struct Case {
        const char *name;
        const std::string &setup;
        HANDLE token;
        const char *arguments;
        bool elevated;
    } cases[] = {
        {"admin, elevated", admin, NULL, "-q", true},
        {"admin, elevated, visible", admin, NULL, "", true},
        {"user, elevated", forUser, NULL, "/S", true},
        {"highest, elevated", highest, NULL, "-q", true},
        {"user, standard user", forUser, limited.token, "-q", false},
        {"highest, standard user", highest, limited.token, "/S", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun probe = run(c.setup, c.arguments, user, c.token);
        ASSERT_TRUE(probe.run.ended);
        EXPECT_EQ(0u, probe.run.exitCode);
        EXPECT_EQ(c.elevated ? "1" : "0", probe.record["elevated"]);
        for (const auto &variable : user) {
            auto seen = probe.record.find("set:" + variable.first);
            if (c.elevated) {
                EXPECT_TRUE(seen == probe.record.end()) << variable.first << " reached installer.exe";
            } else {
                ASSERT_TRUE(seen != probe.record.end()) << variable.first << " was taken from a standard user";
                EXPECT_EQ(variable.second, seen->second);
            }
        }
    }
}

// A command line longer than the setup program's strings can hand on (the
// whole line, or installer.exe's with the longest unpack folder name) is
// refused before anything is unpacked, with exit code 22: a cut
// "-s <answers file>" would name another file. No window in a quiet run,
// however far back its switch; a box naming the limit in a visible one. A
// line at either limit reaches installer.exe whole.
TEST_F(E2eSetupTrustTest, CommandLineLongerThanItsStringsIsRefused)
{
    std::string setup = pack("admin");
    // a program path longer than the unpack folder's, so that the whole line
    // is the one that reaches the limit first
    std::string deep = downloads + "\\" + std::string(60, 'd');
    makeFolders(deep);
    std::string deepSetup = deep + "\\admin-setup.exe";
    ASSERT_TRUE(CopyFileA(setup.c_str(), deepSetup.c_str(), FALSE));
    // installer.exe's line: the quotes, "<temp>\tavrix-<pid>-<n>-<tick>" of
    // at most 33 characters after the temporary folder, "\installer.exe", a
    // blank; the whole line: the quoted program and a blank
    const size_t limit = 1023;
    size_t installerLineRoom = limit - (1 + temp.size() + 33 + 14 + 1 + 1);
    size_t wholeLineRoom = limit - (deepSetup.size() + 3);
    ASSERT_LT(wholeLineRoom, installerLineRoom);
    auto answers = [](size_t length) {
        std::string head = "-s C:\\answers\\", tail = ".properties";
        return head + std::string(length - head.size() - tail.size(), 'a') + tail;
    };
    auto details = [](size_t length) { return "details " + std::string(length - 8, 'x'); };
    struct Case {
        const char *name;
        const std::string &setup;
        std::string arguments;
        bool refused, box;
    } cases[] = {
        {"1,500 characters, -s", setup, answers(1500), true, false},
        {"1,500 characters, /S after them", setup, details(1500) + " /S", true, false},
        {"1,500 characters, -q after them", setup, details(1500) + " -q", true, false},
        {"1,500 characters, visible", setup, details(1500), true, true},
        {"one beyond installer.exe's line", setup, answers(installerLineRoom + 1), true, false},
        {"one beyond installer.exe's line, visible", setup, details(installerLineRoom + 1), true, true},
        {"one beyond the whole line", deepSetup, answers(wholeLineRoom + 1), true, false},
        {"installer.exe's line at the limit", setup, answers(installerLineRoom), false, false},
        {"the whole line at the limit", deepSetup, answers(wholeLineRoom), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> before = folderEntries(temp, FoldersMarked);
        ProbeRun probe = run(c.setup, c.arguments, {});
        ASSERT_TRUE(probe.run.ended) << "still running (a box waiting for a click?)";
        if (!c.refused) {
            EXPECT_EQ(0u, probe.run.exitCode);
            EXPECT_EQ(c.arguments, probe.record["arguments"]) << "handed on cut";
            EXPECT_EQ(std::vector<std::wstring>{}, probe.windows);
            continue;
        }
        EXPECT_EQ(22u, probe.run.exitCode);
        EXPECT_TRUE(probe.record.empty()) << "installer.exe ran with: " << probe.record["arguments"];
        EXPECT_EQ(before, folderEntries(temp, FoldersMarked)) << "unpacked";
        if (!c.box) {
            EXPECT_EQ(std::vector<std::wstring>{}, probe.windows) << "a window in a quiet run";
            continue;
        }
        EXPECT_EQ(1u, probe.boxTexts.size()) << ::testing::PrintToString(probe.windows);
        if (probe.boxTexts.size() != 1)
            continue;
        EXPECT_NE(std::wstring::npos, probe.boxTexts[0].find(L"The command line is too long")) << probe.boxTexts[0];
        EXPECT_NE(std::wstring::npos, probe.boxTexts[0].find(L"at most 1023 characters")) << probe.boxTexts[0];
    }
}

} // namespace
