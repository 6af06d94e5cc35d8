// The status dialog as the user sees it, in two languages; the pictures go
// to dist\x64\screenshots for a person to look at (centred text, readable,
// with its icon).
#include "E2eFixture.h"

namespace {

class E2eScreenshotTest : public E2eTest {};

struct Language {
    const char *localeName;
    const wchar_t *text;
    const char *picture;
};

TEST_F(E2eScreenshotTest, StatusDialogInEnglishAndFrench)
{
    Language languages[] = {
        {"English", L"Unpacking the installer...", "status-english.bmp"},
        {"French", L"Pr\u00e9paration Wizard...", "status-french.bmp"},
    };
    // Without a window manager (Xvfb) Wine draws the caption itself only when told so.
    RegistryValueGuard decorated(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Decorated");
    setRegistryString(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Decorated", "N");
    std::string pictures = programFolder() + "\\screenshots";
    makeFolders(pictures);
    for (const Language &language : languages) {
        setLocaleName(language.localeName);
        registerFakeJre({{"sleepMs", "1000"}});
        InstallPackage package("picture");
        package.addStandardFiles();
        package.writeControl("jvmRequiredVersion=1.4\r\n");

        InstallerRun run(package, "");
        HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
        ASSERT_NE(nullptr, dialog) << language.localeName;
        // give it a moment to paint
        Sleep(400);
        EXPECT_EQ(std::wstring(language.text), InstallerRun::statusText(dialog)) << language.localeName;
        std::string path = pictures + "\\" + language.picture;
        EXPECT_TRUE(saveWindowPicture(dialog, path)) << path;
        EXPECT_GT(readFileText(path).size(), 10000u) << path;
        ASSERT_TRUE(run.waitForEnd(90000));
    }
}

} // namespace
