// The runtime archive that a setup program carries after the NSIS stub's
// data, seen from outside: an intact setup program installs; one whose
// payload has a byte changed or that is cut short (an incomplete download)
// ends with the stub's own code for a damaged file (2) before installer.exe
// runs, leaves nothing in the temporary folder, and says so in a box unless
// the run is quiet. Starts the product from TAVRIX_PRODUCT_DIR (dist\x64,
// or dist\x86 in the x86 lane).
#include <algorithm>

#include "E2eFixture.h"
#include "E2eHarness.h"
#include "FolderEntries.h"
#include "RuntimePackage.h"
#include "SetupRuns.h"
#include "firstwindow/SetupPayload.h"

namespace {

// What a run showed: the text of each message box (answered with OK).
struct BoxRun {
    QuietRun run;
    std::vector<std::wstring> boxTexts;
};

BOOL CALLBACK collectStatic(HWND child, LPARAM param)
{
    wchar_t text[2048];
    if (GetDlgCtrlID(child) == 0xFFFF && GetWindowTextW(child, text, 2048) > 0)
        *(std::wstring *)param += text;
    return TRUE;
}

struct BoxScan {
    std::vector<HWND> answered;
    std::vector<std::wstring> *texts;
};

BOOL CALLBACK answerBox(HWND window, LPARAM param)
{
    BoxScan *scan = (BoxScan *)param;
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (!IsWindowVisible(window) || std::string(className) != "#32770" ||
        std::find(scan->answered.begin(), scan->answered.end(), window) != scan->answered.end())
        return TRUE;
    // the first window and the status window are dialogs too: their text line is control 104
    if (GetDlgItem(window, 104))
        return TRUE;
    scan->answered.push_back(window);
    std::wstring text;
    EnumChildWindows(window, collectStatic, (LPARAM)&text);
    scan->texts->push_back(text);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

BoxRun runAnswering(const std::string &setup, const std::string &arguments, const std::string &folder,
                    const std::string &temp)
{
    BoxRun result;
    BoxScan scan;
    scan.texts = &result.boxTexts;
    result.run = runWatched(setup, arguments, {{"TEMP", temp}, {"TMP", temp}}, folder, 240000,
                            [&] { EnumWindows(answerBox, (LPARAM)&scan); });
    return result;
}

// the lines of errors.log that say the damaged setup program ended with 2
size_t damagedLines(const std::string &errors)
{
    size_t count = 0;
    for (const std::string &line : splitLines(readFileText(errors)))
        if (line.find("damaged-setup.exe: the setup program is damaged") != std::string::npos &&
            line.size() >= 13 && line.compare(line.size() - 13, 13, ": exit code 2") == 0)
            count++;
    return count;
}

class E2eSetupPayloadTest : public E2eRuntimePackageTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        makeRuntimePackageFolders("payload");
    }
};

TEST_F(E2eSetupPayloadTest, DamagedOrCutPayloadStopsBeforeInstallerExeRuns)
{
    // a fitting JVM is registered: the archive is taken out, then not run
    std::string jre = writePackageWithARegisteredJvm(2u << 20, 3);
    std::string intact = downloads + "\\intact-setup.exe", output;
    ASSERT_EQ(0, packWithRuntime(intact, false, &output)) << output;
    std::string bytes = readFileText(intact);
    SetupPayloadPlace place;
    const size_t tail = SetupPayloadTrailerBytes + SetupPayloadSignerPadding;
    ASSERT_TRUE(findSetupPayload((const unsigned char *)bytes.data() + bytes.size() - tail, tail, bytes.size(), &place))
        << "no payload after the stub's data";
    ASSERT_GT(place.length, 1000000u);

    // the intact program installs, quietly and visibly
    for (const char *arguments : {"-q details", ""}) {
        BoxRun intactRun = runAnswering(intact, arguments, downloads, temp);
        ASSERT_TRUE(intactRun.run.ended);
        EXPECT_EQ(0u, intactRun.run.exitCode) << arguments;
        EXPECT_TRUE(intactRun.boxTexts.empty()) << arguments;
    }
    EXPECT_EQ(2, wizardRuns(jre));
    waitForProgramsGone("cleanup.exe", 30000);

    std::string flipped = bytes;
    flipped[place.start + place.length / 2] ^= 0x40;
    struct Case {
        const char *name;
        std::string bytes;
        const char *arguments;
    } cases[] = {
        {"a byte of the archive changed, quiet", flipped, "-q details"},
        {"a byte of the archive changed", flipped, ""},
        {"cut short in the archive", bytes.substr(0, place.start + place.length / 2), "-q details"},
        {"cut short in the trailer", bytes.substr(0, bytes.size() - 5), "-q details"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string setup = downloads + "\\damaged-setup.exe";
        writeFileText(setup, c.bytes);
        size_t notedBefore = damagedLines(downloads + "\\errors.log");
        BoxRun damaged = runAnswering(setup, c.arguments, downloads, temp);
        ASSERT_TRUE(damaged.run.ended);
        EXPECT_EQ(2u, damaged.run.exitCode);
        EXPECT_EQ(2, wizardRuns(jre)) << "installer.exe must not run";
        EXPECT_EQ(std::vector<std::string>{}, folderEntries(temp)) << "the unpack folder goes";
        // one line in the start folder's errors.log, with the code
        EXPECT_EQ(notedBefore + 1, damagedLines(downloads + "\\errors.log"))
            << readFileText(downloads + "\\errors.log");
        if (*c.arguments) {
            EXPECT_TRUE(damaged.boxTexts.empty());
        } else {
            ASSERT_EQ(1u, damaged.boxTexts.size());
            EXPECT_NE(std::wstring::npos, damaged.boxTexts[0].find(L"The setup program is damaged"));
            EXPECT_NE(std::wstring::npos, damaged.boxTexts[0].find(L"damaged-setup.exe"));
        }
        DeleteFileA(setup.c_str());
    }
}

} // namespace
