// The language of the running program under the Unix locales Wine turns into
// today's Windows locale names ("fr-FR", "de-DE", "ja-JP"): real processes of
// installer.exe, each started under its own LC_ALL, their texts read back
// from their windows and their detection lines from "locale.log". Pictures go
// to dist\x64\screenshots beside the others.
#include "E2eFixture.h"

namespace {

const DWORD RunTimeout = 90000;

std::string pictureFolder()
{
    std::string folder = programFolder() + "\\screenshots";
    makeFolders(folder);
    return folder;
}

void expectPicture(HWND window, const std::string &name)
{
    std::string path = pictureFolder() + "\\" + name;
    EXPECT_TRUE(saveWindowPicture(window, path)) << path;
    EXPECT_GT(readFileText(path).size(), 10000u) << path;
}

std::string narrow(const std::wstring &text)
{
    std::string bytes;
    for (wchar_t c : text)
        bytes += c < 0x80 ? (char)c : '?';
    return bytes;
}

// Each run starts after every process of the earlier runs has ended, and
// leaves none behind: a Wine process that starts meanwhile would write its
// own locale name over the one the run was started with.
class E2eLocaleTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        EXPECT_TRUE(waitForProgramsGone("__cleanup.exe", 20000));
    }
    void TearDown() override
    {
        EXPECT_TRUE(waitForProgramsGone("__cleanup.exe", 20000));
        E2eTest::TearDown();
    }
};

TEST_F(E2eLocaleTest, StatusWindowSpeaksTheLanguageOfTheUnixLocale)
{
    struct Case {
        const char *unixLocale;
        const wchar_t *statusText;
        const char *detectionLine; // the first line "locale.log" receives
        const char *picture;       // empty: none
    } cases[] = {
        {"de_DE.UTF-8", L"Bereite Wizard..", "German found locale: de-de language: german", "status-german.bmp"},
        {"ja_JP.UTF-8", L"\rPreparing wizard...", "Japanese found locale: ja-jp language: japanese",
         "status-japanese.bmp"},
        {"pt_BR.UTF-8", L"Preparando Wizard...", "Portuguese found locale: pt-br language: portuguese", ""},
        // a language the program does not speak
        {"sv_SE.UTF-8", L"Unpacking the installer...", "English found locale: sv-se language: english", ""},
    };
    std::string jre = registerFakeJre({{"sleepMs", "1500"}});
    // Every process of a case, not only the clean-up program, started under
    // that case's locale: the next case starts once they have ended (under
    // load one of them wrote its name over the next case's). A service that
    // Wine started on demand and keeps does not fail the case; it is waited
    // for a moment only.
    std::vector<std::string> before = runningProgramNames();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unixLocale);
        waitForOnlyPrograms(before, 10000);
        FakeJvm::clearRuns(jre);
        InstallPackage package("locale");
        package.addStandardFiles();
        package.writeControl("jvmRequiredVersion=1.4\r\n");
        package.addFile("locale.log", "");

        InstallerRun run(package, "", RunSettings{c.unixLocale});
        HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
        ASSERT_NE(nullptr, dialog);
        Sleep(400); // a moment to paint
        std::wstring shown = InstallerRun::statusText(dialog);
        EXPECT_EQ(std::wstring(c.statusText), shown) << narrow(shown);
        if (*c.picture)
            expectPicture(dialog, c.picture);
        ASSERT_TRUE(run.waitForEnd(RunTimeout));
        EXPECT_TRUE(waitForProgramsGone("__cleanup.exe", 20000));
        EXPECT_EQ(1, wizardRuns(jre)) << "the install went on as in English";

        std::vector<std::string> lines = splitLines(readFileText(package.file("locale.log")));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(c.detectionLine, lines[0]);
        std::string region = std::string(c.unixLocale).substr(3, 2);
        std::string language = lines[0].substr(lines[0].rfind(' ') + 1);
        EXPECT_EQ("getLang locale: " + std::string(c.unixLocale, 2) + "-" + region + " language: " + language,
                  lines[1]);
    }
}

TEST_F(E2eLocaleTest, ErrorBoxInFrenchUnderAFrenchUnixLocale)
{
    // A package without its control file: the reader's box has no details,
    // so its text ends in the sentence that points to the logs, in French.
    InstallPackage package("locale-fr");
    package.addStandardFiles();
    package.addFile("locale.log", "");

    InstallerRun run(package, "", RunSettings{"fr_FR.UTF-8"});
    HWND dialog = run.waitForWindow(StatusDialogTitle, 20000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Pr\u00e9paration Wizard...", InstallerRun::statusText(dialog));
    HWND box = run.waitForWindow(ErrorBoxTitle, 60000);
    ASSERT_NE(nullptr, box);
    Sleep(400); // a moment to paint
    std::wstring text = InstallerRun::boxText(box);
    EXPECT_EQ(L"Unable to open qiv.control\n\nVeuillez examiner les fichiers errors.log et jinstall.log pour plus "
              L"de d\u00e9tails sur l'erreur.",
              text)
        << narrow(text);
    expectPicture(box, "error-box-french.bmp");
    PostMessageA(box, WM_COMMAND, IDOK, 0);

    // then the install's own failure box (its details stand in for the sentence)
    EXPECT_TRUE(run.waitForWindowGone(box, 10000));
    HWND second = run.waitForWindow(ErrorBoxTitle, 30000);
    ASSERT_NE(nullptr, second);
    std::wstring secondText = InstallerRun::boxText(second);
    EXPECT_EQ(0u, secondText.find(L"Unable to install application.")) << narrow(secondText);
    PostMessageA(second, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.waitForEnd(20000));

    std::vector<std::string> lines = splitLines(readFileText(package.file("locale.log")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("French found locale: fr-fr language: french", lines[0]);
    EXPECT_EQ("getLang locale: fr-FR language: french", lines[1]);
}

} // namespace
