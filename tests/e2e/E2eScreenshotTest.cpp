// The status dialog as the user sees it; the pictures go to the screenshots
// folder beside the test program (dist\x64, or dist\x86test in the emulated
// x86 lane) for a person to look at (centred text, readable, with
// its icon). scripts/test has Wine draw window captions itself (no window
// manager runs on Xvfb).
//
// The French picture here is made in this process from the program's own
// dialog resource, dialog procedure and text, with an older locale name
// ("French") set in a redirected registry; pictures of the running program
// in other languages come from E2eLocaleTest, which starts it under a Unix
// locale.
#include "E2eFixture.h"

#include "install/ProcessGlobals.h"
#include "install/StatusMessages.h"
#include "launcher/StatusWindow.h"

namespace {

std::string pictureFolder()
{
    std::string folder = programFolder() + "\\screenshots";
    makeFolders(folder);
    return folder;
}

void expectPicture(HWND dialog, const std::string &name)
{
    std::string path = pictureFolder() + "\\" + name;
    EXPECT_TRUE(saveWindowPicture(dialog, path)) << path;
    EXPECT_GT(readFileText(path).size(), 10000u) << path;
}

class E2eScreenshotTest : public E2eTest {};

TEST_F(E2eScreenshotTest, StatusDialogOfTheRunningProgramInEnglish)
{
    registerFakeJre({{"sleepMs", "1000"}});
    InstallPackage package("picture");
    package.addStandardFiles();
    package.writeControl("jvmRequiredVersion=1.4\r\n");

    InstallerRun run(package, "");
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    Sleep(400); // a moment to paint
    EXPECT_EQ(L"Unpacking the installer...", InstallerRun::statusText(dialog));
    expectPicture(dialog, "status-english.bmp");
    ASSERT_TRUE(run.waitForEnd(90000));
}

void pumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
}

TEST(E2eScreenshotInProcess, StatusDialogInFrench)
{
    HMODULE resources =
        LoadLibraryExA(productProgram("installer.exe").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, resources);
    RegistrySandbox registry("E2eScreenshotInProcess.French");
    RegistrySandbox::setString(HKEY_CURRENT_USER, "Control Panel\\International", "LocaleName", "French");

    ASSERT_TRUE(registerMainWindowClass(GetModuleHandleA(NULL)));
    HWND mainWindow = createMainWindow(GetModuleHandleA(NULL));
    hDlgMain = createStatusDialog(resources, mainWindow);
    ASSERT_NE(nullptr, hDlgMain);
    HWND dialog = hDlgMain;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    ShowWindow(dialog, SW_SHOW);
    char message[StatusMessageCapacity];
    getMessage(dialog, StatusTextControl, message);
    setStatusText(dialog, StatusTextControl, message);
    pumpFor(600);

    wchar_t shown[200] = L"";
    GetDlgItemTextW(dialog, StatusTextControl, shown, 200);
    EXPECT_EQ(std::wstring(L"Pr\u00e9paration Wizard..."), std::wstring(shown));
    expectPicture(dialog, "status-french.bmp");

    DestroyWindow(dialog);
    DestroyWindow(mainWindow);
    hDlgMain = NULL;
    pumpFor(100);
}

} // namespace
