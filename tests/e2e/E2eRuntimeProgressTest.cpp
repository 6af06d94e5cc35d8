// The status window's bar while the packaged runtime is installed, seen from
// outside: on a machine without Java a visible run of a package that
// tavrix-pack made with a runtime shows the bar below the status window's
// line, moving forward through values between while the archive writes, and
// takes it away again; the same archive shipped as the author's own file (no
// size in the manifest) installs as it always did, without a bar; a quiet run
// shows no window. Starts the product from TAVRIX_PRODUCT_DIR (dist\x64, or
// dist\x86 in the x86 lane).
#include <algorithm>

#include "E2eFixture.h"
#include "E2eHarness.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"
#include "TestWindows.h"

namespace {

// The program file name (lower case, no folder) of a process.
std::string programOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return "";
    char image[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameA(process, 0, image, &size))
        image[0] = '\0';
    CloseHandle(process);
    std::string name = image;
    name = name.substr(name.find_last_of('\\') + 1);
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return name;
}

// installer.exe's visible status dialog (the first window has the same
// title, line and bar, in firstwindow.exe), or null
BOOL CALLBACK findStatusDialog(HWND window, LPARAM param)
{
    if (!IsWindowVisible(window) || windowTextW(window) != StatusDialogTitle || !GetDlgItem(window, 104))
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (programOf(processId) != "installer.exe")
        return TRUE;
    *(HWND *)param = window;
    return FALSE;
}

// What the status window's bar said during one run, to its end.
struct BarSeen {
    bool ended = false;
    DWORD exitCode = 0;
    bool statusSeen = false;
    std::vector<int> bar; // each new percentage the bar's text said
};

BarSeen watchStatusBar(const std::string &program, const std::string &arguments, const std::string &folder,
                       const std::string &temp, DWORD timeoutMs)
{
    BarSeen seen;
    PROCESS_INFORMATION info;
    DWORD startError = 0;
    if (!startProgram(program, arguments, {{"TEMP", temp}, {"TMP", temp}}, folder, &info, &startError)) {
        ADD_FAILURE() << "cannot start " << program << ": error " << startError;
        return seen;
    }
    CloseHandle(info.hThread);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        bool ended = WaitForSingleObject(info.hProcess, 5) == WAIT_OBJECT_0;
        HWND status = NULL;
        EnumWindows(findStatusDialog, (LPARAM)&status);
        if (status) {
            seen.statusSeen = true;
            HWND bar = GetDlgItem(status, 105);
            if (bar && IsWindowVisible(bar)) {
                int value = _wtoi(windowTextW(bar).c_str());
                if (seen.bar.empty() || seen.bar.back() != value)
                    seen.bar.push_back(value);
            }
        }
        if (ended)
            break;
    }
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
        seen.ended = true;
        GetExitCodeProcess(info.hProcess, &seen.exitCode);
    } else {
        TerminateProcess(info.hProcess, 99);
    }
    CloseHandle(info.hProcess);
    return seen;
}

std::string barText(const std::vector<int> &bar)
{
    std::string text;
    for (int value : bar)
        text += std::to_string(value) + " ";
    return text;
}

class E2eRuntimeProgressTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        base = scratchFolder("runtimebar");
        package = base + "\\demo";
        runtime = base + "\\runtime";
        downloads = base + "\\Downloads";
        temp = base + "\\Temp";
        for (const std::string &folder : {package, runtime, downloads, temp})
            makeFolders(folder);
        installer = productProgram("installer.exe");
    }

    // tavrix-pack on a package folder, with a runtime folder or without one
    void pack(const std::string &folder, const std::string &runtimeFolder, const std::string &out,
              bool nsiOnly = false)
    {
        std::vector<std::string> argv = {packProgram(), "--arch", machineOf(installer), "--programs",
                                         unixPathOf(installer.substr(0, installer.find_last_of('\\')))};
        if (!runtimeFolder.empty())
            argv.insert(argv.end(), {"--runtime", unixPathOf(runtimeFolder)});
        argv.insert(argv.end(), {"--out", unixPathOf(out)});
        if (nsiOnly)
            argv.push_back("--nsi-only");
        argv.push_back(unixPathOf(folder));
        std::string output;
        ASSERT_EQ(0, runLinuxCommand(argv, &output)) << output;
    }

    std::string base, package, runtime, downloads, temp, installer;
};

// A runtime of 48 MB in 768 files that do not compress: an install long
// enough to see the bar move on any machine. The JVM goes into the unpack
// folder ([$AppDir]), so nothing stays on the machine.
TEST_F(E2eRuntimeProgressTest, BarFollowsTheRuntimeOnlyWhenThePackageRecordsItsSize)
{
    FakeJvm::createHome(runtime, {"java.exe", "javaw.exe"}, {{"version", "17.0.9"}});
    writeFileText(runtime + "\\release", "JAVA_VERSION=\"17.0.9\"\n");
    // many files, as a runtime has: each costs the archive its own open and close
    unsigned seed = 23;
    for (int folder = 0; folder < 8; folder++) {
        std::string lib = runtime + "\\lib\\part" + std::to_string(folder);
        makeFolders(lib);
        for (int file = 0; file < 96; file++) {
            std::string bytes;
            bytes.reserve(64 << 10);
            for (size_t i = 0; i < (64u << 10); i++) {
                seed = seed * 1103515245 + 12345;
                bytes += (char)(seed >> 16);
            }
            writeFileText(lib + "\\f" + std::to_string(file), bytes);
        }
    }
    const std::string control = "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                "jvmSelfExtractor=runtime-setup.exe\r\npredefinedJvmInstallDir=[$AppDir]\r\n"
                                "jvmHomeDir=./jre\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n";
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", control);
    std::string recorded = downloads + "\\recorded-setup.exe";
    pack(package, runtime, recorded);

    // the same archive, shipped as a file of the author's own package
    std::string own = base + "\\own";
    makeFolders(own);
    writeFileText(own + "\\install.jar", "jar");
    writeFileText(own + "\\qiv.control", control);
    pack(package, runtime, downloads + "\\demo-setup.nsi", true);
    std::string script = readFileText(downloads + "\\demo-setup.nsi");
    size_t at = script.find("File \"/oname=runtime-setup.exe\" \"demo-setup.files/");
    ASSERT_NE(std::string::npos, at) << script;
    size_t from = script.find("demo-setup.files/", at) + strlen("demo-setup.files/");
    std::string archive = downloads + "\\demo-setup.files\\" + script.substr(from, script.find('"', from) - from);
    ASSERT_TRUE(CopyFileA(archive.c_str(), (own + "\\runtime-setup.exe").c_str(), FALSE)) << archive;
    std::string unrecorded = downloads + "\\own-setup.exe";
    pack(own, "", unrecorded);

    BarSeen visible = watchStatusBar(recorded, "", downloads, temp, 300000);
    ASSERT_TRUE(visible.ended);
    EXPECT_EQ(0u, visible.exitCode);
    EXPECT_TRUE(visible.statusSeen);
    ASSERT_FALSE(visible.bar.empty()) << "no bar in the status window while the runtime was installed";
    EXPECT_TRUE(std::is_sorted(visible.bar.begin(), visible.bar.end())) << barText(visible.bar);
    EXPECT_TRUE(std::any_of(visible.bar.begin(), visible.bar.end(), [](int v) { return v > 0 && v < 100; }))
        << barText(visible.bar);
    EXPECT_LE(visible.bar.back(), 100);

    BarSeen author = watchStatusBar(unrecorded, "", downloads, temp, 300000);
    ASSERT_TRUE(author.ended);
    EXPECT_EQ(0u, author.exitCode) << "the author's archive installs the runtime as before";
    EXPECT_TRUE(author.statusSeen);
    EXPECT_TRUE(author.bar.empty()) << barText(author.bar);

    BarSeen quiet = watchStatusBar(recorded, "-q details", downloads, temp, 300000);
    ASSERT_TRUE(quiet.ended);
    EXPECT_EQ(0u, quiet.exitCode);
    EXPECT_FALSE(quiet.statusSeen);
    EXPECT_TRUE(quiet.bar.empty());
}

} // namespace
