// The setup program's first window, seen from outside as a user sees it:
// a setup program with a packed runtime of some size shows firstwindow.exe's
// window with its bar moving while it unpacks, and installer.exe's status
// window takes over without a gap and at most for a moment together with it;
// a quiet run shows no window at all. Starts the product from
// TAVRIX_PRODUCT_DIR (dist\x64, or dist\x86 in the x86 lane).
#include <algorithm>
#include <map>

#include "E2eFixture.h"
#include "E2eHarness.h"
#include "LinuxCommand.h"
#include "RuntimePackage.h"
#include "SetupRuns.h"
#include "TestWindows.h"

namespace {

struct Sample {
    std::map<DWORD, std::string> programs; // process id -> program, remembered
    std::vector<HWND> before;              // visible before the run
    HWND first = NULL;                     // firstwindow.exe's visible window
    HWND status = NULL;                    // installer.exe's visible window
    std::vector<std::string> others;       // any other new visible window: its program
};

BOOL CALLBACK sampleWindow(HWND window, LPARAM param)
{
    Sample *sample = (Sample *)param;
    if (!IsWindowVisible(window) || std::find(sample->before.begin(), sample->before.end(), window) != sample->before.end())
        return TRUE;
    RECT rect;
    if (!GetWindowRect(window, &rect) || rect.right <= rect.left || rect.bottom <= rect.top)
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    auto known = sample->programs.find(processId);
    if (known == sample->programs.end())
        known = sample->programs.emplace(processId, programOfProcess(processId)).first;
    if (known->second == "firstwindow.exe")
        sample->first = window;
    else if (known->second == "installer.exe") {
        // the status dialog, and the main window that owns it (same place, no title)
        if (windowTextW(window) == StatusDialogTitle)
            sample->status = window;
    } else
        sample->others.push_back(known->second);
    return TRUE;
}

BOOL CALLBACK rememberVisible(HWND window, LPARAM param)
{
    if (IsWindowVisible(window))
        ((std::vector<HWND> *)param)->push_back(window);
    return TRUE;
}

// What a user saw of one run, sampled every few milliseconds to its end.
struct Seen {
    bool ended = false;
    DWORD exitCode = 0;
    std::wstring firstText;            // the first window's line
    std::vector<int> bar;              // each new percentage its bar said
    bool statusSeen = false;
    bool statusBeforeFirst = false;    // installer.exe's window up before the first window
    bool gap = false;                  // a sample with neither window, between the two
    bool statusAlone = false;          // a sample with the status window up and the first window gone
    DWORD togetherMs = 0;              // both visible
    std::vector<std::string> others;   // programs of any other window
};

Seen watchRun(const std::string &program, const std::string &arguments, const std::string &folder,
              const std::string &temp, DWORD timeoutMs)
{
    Seen seen;
    Sample sample;
    EnumWindows(rememberVisible, (LPARAM)&sample.before);
    bool firstSeen = false, firstGone = false;
    DWORD last = GetTickCount();
    QuietRun run = runWatched(program, arguments, {{"TEMP", temp}, {"TMP", temp}}, folder, timeoutMs, [&] {
        sample.first = sample.status = NULL;
        EnumWindows(sampleWindow, (LPARAM)&sample);
        DWORD now = GetTickCount();
        if (sample.first) {
            firstSeen = true;
            if (seen.firstText.empty())
                seen.firstText = windowTextW(GetDlgItem(sample.first, 104));
            noteBarPercent(GetDlgItem(sample.first, 105), &seen.bar);
        } else if (firstSeen) {
            firstGone = true;
        }
        if (sample.status) {
            if (!firstSeen)
                seen.statusBeforeFirst = true;
            seen.statusSeen = true;
        }
        if (firstGone && !seen.statusSeen)
            seen.gap = true;
        if (firstGone && sample.status)
            seen.statusAlone = true;
        if (sample.first && sample.status)
            seen.togetherMs += now - last;
        last = now;
    });
    if (!run.started)
        ADD_FAILURE() << "cannot start " << program << ": error " << run.startError;
    for (const std::string &other : sample.others)
        if (std::find(seen.others.begin(), seen.others.end(), other) == seen.others.end())
            seen.others.push_back(other);
    seen.ended = run.ended;
    seen.exitCode = run.exitCode;
    return seen;
}

class E2eFirstWindowTest : public E2eRuntimePackageTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        makeRuntimePackageFolders("firstwindow");
        ASSERT_TRUE(fileExists(productProgram("firstwindow.exe")));
    }
};

// A runtime of 32 MB that does not compress: long enough an unpack to see
// the bar move on any machine.
TEST_F(E2eFirstWindowTest, VisibleRunShowsTheFirstWindowAndItsBarQuietRunShowsNone)
{
    // a fitting JVM is registered: the runtime is unpacked (what the first
    // window follows) but not installed, so nothing stays on the machine
    std::string jre = writePackageWithARegisteredJvm(32u << 20, 11);
    std::string output;
    std::string setup = downloads + "\\demo-setup.exe";
    ASSERT_EQ(0, packWithRuntime(setup, false, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("shows its first window at once")) << output;

    Seen visible = watchRun(setup, "", downloads, temp, 240000);
    ASSERT_TRUE(visible.ended);
    EXPECT_EQ(0u, visible.exitCode);
    EXPECT_EQ(1, wizardRuns(jre)) << "the wizard ran on the registered JVM";
    EXPECT_EQ(L"Unpacking the installer...", visible.firstText) << "the status window's text, in the same language";
    EXPECT_FALSE(visible.statusBeforeFirst);
    EXPECT_TRUE(visible.statusSeen);
    EXPECT_FALSE(visible.gap) << "no moment without a window between the two";
    // the first window goes because the status window came, not at the
    // run's end; how long both were up depends on how busy the machine is
    // (a first window's process starved of time goes as soon as it runs)
    EXPECT_TRUE(visible.statusAlone) << "the first window stayed as long as the status window";
    EXPECT_LT(visible.togetherMs, 5000u) << "the first window goes as the status window comes";
    printf("both windows up together for %lu ms\n", (unsigned long)visible.togetherMs);
    EXPECT_TRUE(visible.others.empty()) << visible.others[0];
    // the bar: from where it starts, forward only, through values between
    std::string bar;
    for (int value : visible.bar)
        bar += std::to_string(value) + " ";
    ASSERT_FALSE(visible.bar.empty());
    EXPECT_TRUE(std::is_sorted(visible.bar.begin(), visible.bar.end())) << bar;
    EXPECT_TRUE(std::any_of(visible.bar.begin(), visible.bar.end(), [](int v) { return v > 0 && v < 100; })) << bar;

    Seen quiet = watchRun(setup, "-q details", downloads, temp, 240000);
    ASSERT_TRUE(quiet.ended);
    EXPECT_EQ(0u, quiet.exitCode);
    EXPECT_TRUE(quiet.firstText.empty());
    EXPECT_TRUE(quiet.bar.empty());
    EXPECT_FALSE(quiet.statusSeen);
    EXPECT_TRUE(quiet.others.empty()) << quiet.others[0];
}

// The hand-over's two signs: installer.exe writes the show file, which goes
// again when the status window steps aside, and the wait file, which stays
// until the install ends. The first window goes on either, also when it
// sees the show file never (its process was starved of time while it was
// there); started after them, it shows nothing.
TEST_F(E2eFirstWindowTest, GoesOnEitherSignThatTheStatusWindowIsUp)
{
    std::string program = productProgram("firstwindow.exe");
    struct Case {
        const char *file;
        bool before; // there before the first window starts
    } cases[] = {{"__qivshow.sem", false}, {"__qivinstall.sem", false}, {"__qivshow.sem", true},
                 {"__qivinstall.sem", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.before ? ", there before" : ", written once it is up"));
        std::string folder = scratchFolder("handover");
        std::string sign = folder + "\\" + c.file;
        if (c.before)
            writeFileText(sign, "ok\n");
        std::vector<HWND> before;
        EnumWindows(rememberVisible, (LPARAM)&before);
        bool shown = false;
        QuietRun run = runWatched(program, "1000 " + folder, {}, folder, 30000, [&] {
            Sample sample;
            sample.before = before;
            EnumWindows(sampleWindow, (LPARAM)&sample);
            if (sample.first && !shown) {
                shown = true;
                writeFileText(sign, "ok\n");
            }
        });
        ASSERT_TRUE(run.started) << "CreateProcess failed with error " << run.startError << " after "
                                 << run.startAttempts << " tries";
        EXPECT_TRUE(run.ended) << "the first window stayed";
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(!c.before, shown);
    }
}

} // namespace
