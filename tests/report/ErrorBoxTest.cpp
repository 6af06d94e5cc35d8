/*
 * Opens the real error box and checks what a user would see in it. showError keeps the test's
 * thread busy until the box is closed, so a second thread looks for the window by its title, notes
 * its text, its style and whether the show file still exists, and then presses OK. The notes are
 * shared without a lock: the test reads them only after joining the watcher.
 */
#include "TestSupport.h"
#include "TestWindows.h"

#include <thread>

#include "report/Trace.h"

namespace {

// What a helper thread saw of the error box before pressing its OK button.
struct BoxSeen {
    // Both flags start at the failing value, so a box that was not found cannot pass for one that
    // came after the show file went.
    bool found = false;
    bool showFileThere = true;
    std::wstring text;
    LONG_PTR exStyle = 0;
};

// A message box may hold more than one static control, such as one for its icon, so the longest
// text is taken as the message. Returning TRUE keeps the enumeration going.
BOOL CALLBACK collectStaticText(HWND child, LPARAM param)
{
    char className[64];
    GetClassNameA(child, className, sizeof className);
    std::wstring text = windowTextW(child);
    std::wstring *longest = (std::wstring *)param;
    if (_stricmp(className, "Static") == 0 && text.size() > longest->size())
        *longest = text;
    return TRUE;
}

void watchForBox(BoxSeen *seen)
{
    // 600 rounds of 50 ms give the box about 30 seconds; after that the thread ends with found
    // still false.
    for (int i = 0; i < 600 && !seen->found; i++) {
        // the box is found as soon as it exists; it is set up once visible
        HWND box = FindWindowW(L"#32770", L"Tavrix Installer: Error");
        if (!box || !IsWindowVisible(box)) {
            Sleep(50);
            continue;
        }
        seen->found = true;
        seen->showFileThere = fileExists("__qivshow.sem");
        seen->exStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
        EnumChildWindows(box, collectStaticText, (LPARAM)&seen->text);
        // Posted and not sent, so the watcher does not wait for the box to handle the click.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
    }
}

class ErrorBoxTest : public SandboxTest {};

TEST_F(ErrorBoxTest, BoxShowsThePointerSentenceWithItsLettersAfterTheShowFileWent)
{
    RegistrySandbox::setString(HKEY_CURRENT_USER, "Control Panel\\International", "LocaleName", "deu");
    ASSERT_TRUE(writeFileText("__qivshow.sem", "ok\n"));
    Trace trace;
    ASSERT_STREQ("german", trace.getLanguageName());

    BoxSeen seen;
    // Started before showError, which would otherwise wait for an OK that nobody presses.
    std::thread watcher(watchForBox, &seen);
    // the main text comes in the ANSI code page
    trace.showError("Unable to install application in C:\\Pr\xFC" "fung.");
    watcher.join();

    // Checked only after the join: leaving the test with the thread still joinable would end the
    // whole program.
    ASSERT_TRUE(seen.found) << "no box titled \"Tavrix Installer: Error\"";
    EXPECT_FALSE(seen.showFileThere) << "__qivshow.sem must be gone before the box";
    EXPECT_FALSE(fileExists("__qivshow.sem"));
    wchar_t mainWide[100];
    MultiByteToWideChar(CP_ACP, 0, "Unable to install application in C:\\Pr\xFC" "fung.", -1, mainWide, 100);
    EXPECT_EQ(std::wstring(mainWide) +
                  L"\n\nBitte \u00DCberpr\u00FCfen Sie die Dateien errors.log und jinstall.log f\u00FCr "
                  L"n\u00E4here Angaben zu diesem Problem.",
              seen.text);
    EXPECT_TRUE(seen.exStyle & WS_EX_TOPMOST) << "system-modal box stays on top";
}

TEST_F(ErrorBoxTest, DetailsReplaceThePointerSentenceInTheBox)
{
    RegistrySandbox::setString(HKEY_CURRENT_USER, "Control Panel\\International", "LocaleName", "FRA");
    Trace trace;
    BoxSeen seen;
    std::thread watcher(watchForBox, &seen);
    trace.showError("Unable to save errors.log", "Try installing from a non-write protected drive.");
    watcher.join();
    ASSERT_TRUE(seen.found);
    // French is set, yet no French sentence appears: given details take its place, after two \r
    // instead of two \n.
    EXPECT_EQ(L"Unable to save errors.log\r\rTry installing from a non-write protected drive.", seen.text);
}

} // namespace
