// The status window's bar while the packaged runtime is installed, seen from
// outside: on a machine without Java a visible run of a package that
// tavrix-pack made with a runtime shows the bar below the status window's
// line, moving forward through values between while the archive writes, and
// takes it away again; the same archive shipped as the author's own file (no
// size in the manifest) installs as it always did, without a bar; a quiet run
// shows no window. Starts the product from TAVRIX_PRODUCT_DIR (dist\x64, or
// dist\x86 in the x86 lane).
#include <algorithm>

#include "E2eHarness.h"
#include "LinuxCommand.h"
#include "RuntimePackage.h"
#include "SetupRuns.h"
#include "TestWindows.h"

namespace {

// installer.exe's visible status dialog (the first window has the same
// title, line and bar, in firstwindow.exe), or null
BOOL CALLBACK findStatusDialog(HWND window, LPARAM param)
{
    if (!IsWindowVisible(window) || windowTextW(window) != StatusDialogTitle || !GetDlgItem(window, 104))
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (programOfProcess(processId) != "installer.exe")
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
    QuietRun run = runWatched(program, arguments, {{"TEMP", temp}, {"TMP", temp}}, folder, timeoutMs, [&] {
        HWND status = NULL;
        EnumWindows(findStatusDialog, (LPARAM)&status);
        if (status) {
            seen.statusSeen = true;
            HWND bar = GetDlgItem(status, 105);
            if (bar && IsWindowVisible(bar))
                noteBarPercent(bar, &seen.bar);
        }
    });
    if (!run.started)
        ADD_FAILURE() << "cannot start " << program << ": error " << run.startError;
    seen.ended = run.ended;
    seen.exitCode = run.exitCode;
    return seen;
}

std::string barText(const std::vector<int> &bar)
{
    std::string text;
    for (int value : bar)
        text += std::to_string(value) + " ";
    return text;
}

class E2eRuntimeProgressTest : public E2eRuntimePackageTest {
protected:
    void SetUp() override
    {
        E2eRuntimePackageTest::SetUp();
        makeRuntimePackageFolders("runtimebar");
    }

    // tavrix-pack on a folder of the author's own, without a runtime
    void packWithoutRuntime(const std::string &folder, const std::string &out)
    {
        std::string output;
        ASSERT_EQ(0, runLinuxCommand({packProgram(), "--arch", machineOf(installer), "--programs",
                                      unixPathOf(installer.substr(0, installer.find_last_of('\\'))), "--out",
                                      unixPathOf(out), unixPathOf(folder)},
                                     &output))
            << output;
    }
};

// A runtime of 48 MB in 768 files that do not compress: an install long
// enough to see the bar move on any machine. The JVM goes into the unpack
// folder ([$AppDir]), so nothing stays on the machine.
TEST_F(E2eRuntimeProgressTest, BarFollowsTheRuntimeOnlyWhenThePackageRecordsItsSize)
{
    writeFakeRuntime({{"version", "17.0.9"}}, "JAVA_VERSION=\"17.0.9\"\n", 0, 23);
    // many files, as a runtime has: each costs the archive its own open and close
    for (int folder = 0; folder < 8; folder++) {
        std::string lib = runtime + "\\lib\\part" + std::to_string(folder);
        makeFolders(lib);
        for (int file = 0; file < 96; file++)
            writeFileText(lib + "\\f" + std::to_string(file), randomBytes(64 << 10, 96 * folder + file));
    }
    const std::string control = "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                "jvmSelfExtractor=runtime-setup.exe\r\npredefinedJvmInstallDir=[$AppDir]\r\n"
                                "jvmHomeDir=./jre\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n";
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", control);
    std::string output;
    std::string recorded = downloads + "\\recorded-setup.exe";
    ASSERT_EQ(0, packWithRuntime(recorded, false, &output)) << output;

    // the same archive, shipped as a file of the author's own package
    std::string own = base + "\\own";
    makeFolders(own);
    writeFileText(own + "\\install.jar", "jar");
    writeFileText(own + "\\qiv.control", control);
    ASSERT_EQ(0, packWithRuntime(downloads + "\\demo-setup.nsi", true, &output)) << output;
    std::string script = readFileText(downloads + "\\demo-setup.nsi");
    size_t at = script.find("File \"/oname=runtime-setup.exe\" \"demo-setup.files/");
    ASSERT_NE(std::string::npos, at) << script;
    size_t from = script.find("demo-setup.files/", at) + strlen("demo-setup.files/");
    std::string archive = downloads + "\\demo-setup.files\\" + script.substr(from, script.find('"', from) - from);
    ASSERT_TRUE(CopyFileA(archive.c_str(), (own + "\\runtime-setup.exe").c_str(), FALSE)) << archive;
    std::string unrecorded = downloads + "\\own-setup.exe";
    packWithoutRuntime(own, unrecorded);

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
