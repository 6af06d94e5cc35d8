/*
 * Checks status texts at two levels: the plain lookup from language name and progress number to
 * UTF-8 text, and the path that starts at the user's locale value in the registry. The catalogue
 * tests call progressText and statusWindowText directly and compare them with one expected table.
 * The fixture tests write LocaleName first, then call getMessage or showStatusMessage, so the
 * language has to come from that value.
 */
#include "TestSupport.h"
#include "TestWindows.h"

#include "install/Install.h"
#include "install/StatusCatalogue.h"
#include "install/StatusMessages.h"

namespace {

// Paired by index with the rows of Expected, and the loops take their bound from this array, so a
// name added here without a row there would read past the table. English must stay at row 0,
// because the fallback test compares with Expected[0].
const char *const Languages[] = {"english", "french", "german", "spanish", "polish",
                                 "italian", "portuguese", "japanese", "dutch"};

// Expected catalogue: language x progress points 1 to 5, in UTF-8.
const char *const Expected[][5] = {
    {"Unpacking the installer...", "Starting the installer...", "Searching for the JVM...",
     "Installing the JVM...", "Restarting the installer..."},
    {"Pr\xC3\xA9paration Wizard...", "D\xC3\xA9marrage Wizard...", "Recherche de JVM...", "Recherche de JVM...",
     "D\xC3\xA9marrage Wizard..."},
    {"Bereite Wizard..", "Starte Wizard...", "Suche nach JVM...", "Suche nach JVM...", "Starte Wizard..."},
    {"Preparando wizard...", "Comienza wizard...", "Busqueda para el JVM...", "Instala el JVM...",
     "Comienza wizard de nuevo..."},
    {"Inicjalizacja Wizard...", "Ci dodatkowych...", "Searching for JVM...", "Installing the JVM...",
     "Ci dodatkowych..."},
    {"Preparazione Wizard...", "Esecuzione...", "Ricerca di JVM...", "Ricerca di JVM...", "Esecuzione..."},
    {"Preparando Wizard...", "Iniciando Wizard...", "Busca para JVM...", "Busca para JVM...",
     "Iniciando Wizard..."},
    {".", ".", ".", ".", "."},
    {"Voorbereiden Wizard...", "Applicatie wordt gestart...", "Searching for JVM...", "Installing the JVM...",
     "Applicatie wordt gestart..."},
};

TEST(StatusCatalogue, EveryLanguageAndProgressPoint)
{
    for (size_t row = 0; row < sizeof Languages / sizeof Languages[0]; row++) {
        for (unsigned number = 1; number <= 5; number++)
            EXPECT_STREQ(Expected[row][number - 1], progressText(Languages[row], number))
                << Languages[row] << " " << number;
        // Numbers outside 1 to 5 must give an empty string, not a null pointer, which EXPECT_STREQ
        // would tell apart. Zero matters because an index of number - 1 would wrap to the largest
        // unsigned value.
        EXPECT_STREQ("", progressText(Languages[row], 0)) << Languages[row];
        EXPECT_STREQ("", progressText(Languages[row], 6)) << Languages[row];
        EXPECT_STREQ("", progressText(Languages[row], 0xFFFFFFFFu)) << Languages[row];
    }
}

TEST(StatusCatalogue, OtherNamesGetTheEnglishRow)
{
    // Matching is exact: a change of case or a trailing space, as in "japanese ", already falls
    // back to English, and so do an empty and a null name.
    const char *others[] = {"English", "FRENCH", "klingon", "", "japanese ", NULL};
    for (const char *other : others) {
        for (unsigned number = 1; number <= 5; number++)
            EXPECT_STREQ(Expected[0][number - 1], progressText(other, number)) << (other ? other : "(null)");
        EXPECT_STREQ("Unpacking the installer...", statusWindowText(other)) << (other ? other : "(null)");
    }
}

TEST(StatusCatalogue, WindowTextIsTheFirstPointExceptForJapanese)
{
    for (size_t row = 0; row < sizeof Languages / sizeof Languages[0]; row++) {
        // Japanese has "." at all five points, yet its window text is a separate English sentence
        // starting with a carriage return.
        if (std::string(Languages[row]) == "japanese")
            EXPECT_STREQ("\rPreparing wizard...", statusWindowText(Languages[row]));
        else
            EXPECT_STREQ(Expected[row][0], statusWindowText(Languages[row])) << Languages[row];
    }
}

class StatusMessagesTest : public SandboxTest {
protected:
    // Null writes nothing and doesn't remove an earlier value, so a case without a locale must
    // come before the others in a test.
    void setLocale(const char *value)
    {
        if (value)
            RegistrySandbox::setString(HKEY_CURRENT_USER, "Control Panel\\International", "LocaleName", value);
    }
};

TEST_F(StatusMessagesTest, WindowShowsTheLocalisedTextWithItsLetters)
{
    HWND dialog = createStatusLikeDialog(104);
    ASSERT_NE(nullptr, dialog);
    struct Case {
        const char *locale; // null: no value at all
        const wchar_t *shown;
    } cases[] = {
        {NULL, L"Unpacking the installer..."},
        {"English", L"Unpacking the installer..."},
        {"FRA", L"Pr\u00E9paration Wizard..."},
        {"deu", L"Bereite Wizard.."},
        {"esp", L"Preparando wizard..."},
        {"plk", L"Inicjalizacja Wizard..."},
        {"ita", L"Preparazione Wizard..."},
        {"ptb", L"Preparando Wizard..."},
        {"JPN", L"\rPreparing wizard..."},
        {"Dutch", L"Voorbereiden Wizard..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "no LocaleName");
        setLocale(c.locale);
        char output[StatusMessageCapacity];
        // Filling the buffer with 'x' makes the memchr check meaningful: a terminator found there
        // was written by getMessage, not left over.
        memset(output, 'x', sizeof output);
        getMessage(dialog, 104, output);
        ASSERT_NE(nullptr, memchr(output, '\0', sizeof output));

        wchar_t wide[200];
        // The flag makes malformed UTF-8 return 0 instead of being replaced silently; for "FRA"
        // the bytes C3 A9 must become the single character U+00E9.
        ASSERT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, output, -1, wide, 200), 0) << "valid UTF-8";
        ASSERT_TRUE(SetDlgItemTextW(dialog, 104, wide));
        EXPECT_EQ(std::wstring(c.shown), windowTextW(GetDlgItem(dialog, 104)));
    }
    DestroyWindow(dialog);
}

TEST_F(StatusMessagesTest, QuietOrPropertiesInstallDoesNotEvenAskTheLanguage)
{
    // The language detection writes two lines into an existing "locale.log"
    // each time it runs on a value: that shows whether it ran.
    setLocale("FRA");
    Install install; // its status base asks once at construction
    struct Case {
        Flag quiet;
        Flag properties;
        size_t lines;
    } cases[] = {
        {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 2},
    };
    for (const Case &c : cases) {
        // Emptying the file per case keeps counts from adding up and drops what the constructor
        // caused. The file must exist for detection to write to it, so 0 lines means it was
        // skipped; only the case with both flags 0 expects 2.
        ASSERT_TRUE(writeFileText("locale.log", ""));
        install.quiet = c.quiet;
        install.propertiesInstall = c.properties;
        install.showStatusMessage(1);
        EXPECT_EQ(c.lines, splitLines(readFileText("locale.log")).size())
            << "quiet " << (int)c.quiet << " properties " << (int)c.properties;
    }
    // any number is accepted; outside 1 to 5 the text is empty
    for (unsigned number : {0u, 3u, 6u})
        install.showStatusMessage(number);
}

} // namespace
