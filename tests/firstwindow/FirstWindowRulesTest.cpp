// The first window's command line and bar. Free of Windows: runs natively
// under the sanitizers as well.
#include <gtest/gtest.h>

#include "firstwindow/FirstWindowRules.h"
#include "firstwindow/SetupFailureNote.h"
#include "report/ProgressRule.h"

namespace {

// The program name ends at its closing quote when it is quoted, else at the first blank, and the
// spaces and tabs after it are skipped. So the space in "tavrix 1" inside the quotes splits
// nothing, while the later one stays in the arguments. A quote that is never closed leaves no
// arguments.
TEST(FirstWindowRules, ArgumentsAfterTheProgramName)
{
    struct Case {
        const wchar_t *commandLine;
        const wchar_t *arguments;
    } cases[] = {
        {L"\"C:\\Temp\\tavrix 1\\firstwindow.exe\" 12 C:\\Temp\\tavrix 1", L"12 C:\\Temp\\tavrix 1"},
        {L"firstwindow.exe  \t 12 x", L"12 x"},
        {L"firstwindow.exe", L""},
        {L"\"unclosed 12 x", L""},
        {L"", L""},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.arguments, firstWindowArguments(c.commandLine)) << c.commandLine;
    // A null command line still gives an empty string, not null.
    EXPECT_STREQ(L"", firstWindowArguments(nullptr));
}

// The text must open with a digit, and at least one space must part the number from a folder that
// is not empty. The folder is all the rest, so its own spaces and non-ASCII letters stay.
TEST(FirstWindowRules, PayloadAndFolder)
{
    struct Case {
        const wchar_t *arguments;
        bool ok;
        unsigned long long bytes;
        const wchar_t *folder;
    } cases[] = {
        {L"9683752 C:\\users\\\u0141ukasz \u30E6\\Temp\\tavrix-8-0", true, 9683752,
         L"C:\\users\\\u0141ukasz \u30E6\\Temp\\tavrix-8-0"},
        {L"0   C:\\x", true, 0, L"C:\\x"},
        {L"9999999999999999999 C:\\x", true, 9999999999999999999ULL, L"C:\\x"}, // 19 digits
        {L"99999999999999999999 C:\\x", false, 0, nullptr},                     // 20: refused, not wrapped
        {L"12", false, 0, nullptr},
        {L"12   ", false, 0, nullptr},
        {L"12x C:\\x", false, 0, nullptr},
        {L" 12 C:\\x", false, 0, nullptr},
        {L"C:\\x", false, 0, nullptr},
        {L"", false, 0, nullptr},
    };
    for (const Case &c : cases) {
        // Preset values show whether a refused text leaves the byte count alone: 77 must still be
        // there afterwards.
        FirstWindowArgs args = {77, L"untouched"};
        EXPECT_EQ(c.ok, parseFirstWindowArgs(c.arguments, &args)) << c.arguments;
        if (c.ok) {
            EXPECT_EQ(c.bytes, args.payloadBytes) << c.arguments;
            EXPECT_STREQ(c.folder, args.folder);
        } else {
            EXPECT_EQ(77u, args.payloadBytes) << c.arguments;
        }
    }
    FirstWindowArgs args;
    EXPECT_FALSE(parseFirstWindowArgs(nullptr, &args));
}

// The share is rounded down, and a total of 0 gives 0 whatever was done. In the last case done
// times 1000 would not fit in 64 bits, yet the answer must be 999, as done is one short of the
// total.
TEST(FirstWindowRules, BarInThousandths)
{
    struct Case {
        unsigned long long done, total;
        unsigned permille;
    } cases[] = {
        {0, 0, 0},        {5, 0, 0},          {0, 100, 0},        {1, 1000, 1},
        {999, 1000, 999}, {1000, 1000, 1000}, {2000, 1000, 1000}, // more than the payload: full, never beyond
        {300000000ULL, 600000000ULL, 500},
        {18446744073709551614ULL, 18446744073709551615ULL, 999}, // no overflow near the top
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.permille, progressPermille(c.done, c.total)) << c.done << " of " << c.total;
}

// firstwindow.exe --note "<start folder>" "<line>": both quoted, neither
// empty, nothing after them; the bar's command line is never taken for it
TEST(FirstWindowRules, NoteOfASetupFailure)
{
    // A back slash before a quote does not escape it: "C:\" ends at that quote and gives the
    // folder C:\.
    struct Case {
        const wchar_t *arguments;
        bool parsed;
        const wchar_t *folder, *line;
    } cases[] = {
        {L"--note \"C:\\My Downloads\" \"setup.exe: too long: exit code 22\"", true, L"C:\\My Downloads",
         L"setup.exe: too long: exit code 22"},
        {L"--note\t\"C:\\\"  \"x\"  ", true, L"C:\\", L"x"},
        {L"--note \"C:\\d\"", false, nullptr, nullptr},
        {L"--note \"\" \"x\"", false, nullptr, nullptr},
        {L"--note \"C:\\d\" \"\"", false, nullptr, nullptr},
        {L"--note \"C:\\d\" \"x\" more", false, nullptr, nullptr},
        {L"--note \"C:\\d\" \"unclosed", false, nullptr, nullptr},
        {L"--note C:\\d x", false, nullptr, nullptr},
        {L"--notes \"C:\\d\" \"x\"", false, nullptr, nullptr},
        {L"12 C:\\Temp\\tavrix 1", false, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SetupFailureNote note = {};
        // A wrong answer ends the test here, so the fields of a note that was not parsed are never
        // compared.
        ASSERT_EQ(c.parsed, parseSetupFailureNote(c.arguments, &note)) << c.arguments;
        if (!c.parsed)
            continue;
        // Both parts carry a length, so the comparison needs no NUL after them.
        EXPECT_EQ(std::wstring(c.folder), std::wstring(note.startFolder.text, note.startFolder.length));
        EXPECT_EQ(std::wstring(c.line), std::wstring(note.line.text, note.line.length));
    }
    // The bare switch is enough here, while parseSetupFailureNote also wants both quoted texts.
    EXPECT_TRUE(startsWithNoteSwitch(L"--note"));
    EXPECT_FALSE(startsWithNoteSwitch(L"--take 1 2"));
    EXPECT_FALSE(startsWithNoteSwitch(nullptr));
}

} // namespace
