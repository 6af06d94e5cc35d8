// The rules that decide which 8-bit spelling of a path the program uses,
// as tables. Platform-free.
#include <gtest/gtest.h>

#include <string>

#include "util/AnsiPathRule.h"

TEST(AnsiPathRuleTest, WhatSurvivesTheCodePage)
{
    struct Case {
        const wchar_t *original;
        const wchar_t *roundTrip;
        bool usedDefault;
        bool survives;
    } cases[] = {
        {L"C:\\Users\\Anna\\Temp", L"C:\\Users\\Anna\\Temp", false, true},
        {L"C:\\T\u00e9l\u00e9chargements", L"C:\\T\u00e9l\u00e9chargements", false, true}, // é is in the page
        {L"", L"", false, true},
        // a best fit ("Ł" written as "L") reads back as another name
        {L"C:\\users\\\u0141ukasz", L"C:\\users\\Lukasz", false, false},
        // a default character: the conversion says so even when the texts agree
        {L"C:\\users\\?", L"C:\\users\\?", true, false},
        {L"C:\\users\\\u30e6", L"C:\\users\\?", true, false},
        // one text a prefix of the other
        {L"C:\\a", L"C:\\ab", false, false},
        {L"C:\\ab", L"C:\\a", false, false},
        // letter case counts: another spelling is not the same text
        {L"C:\\A", L"C:\\a", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.survives, survivesCodePage(c.original, c.roundTrip, c.usedDefault)) << "row " << (&c - cases);
    EXPECT_FALSE(survivesCodePage(nullptr, L"", false));
    EXPECT_FALSE(survivesCodePage(L"", nullptr, false));
}

TEST(AnsiPathRuleTest, TheFormToUse)
{
    struct Case {
        bool longSurvives, shortKnown, shortSurvives;
        AnsiPathForm form;
    } cases[] = {
        {true, false, false, AnsiPathLong},  // no short form needed, none asked for
        {true, true, true, AnsiPathLong},    // the long name wins where it works
        {false, true, true, AnsiPathShort},  // "C:\users\_UKA~15E"
        {false, true, false, AnsiPathUnusable}, // short names off: the "short" form is the long name
        {false, false, false, AnsiPathUnusable}, // no short form at all (missing, or the call failed)
        {false, false, true, AnsiPathUnusable},  // survival of a form that is not known does not count
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.form, chooseAnsiPathForm(c.longSurvives, c.shortKnown, c.shortSurvives))
            << c.longSurvives << c.shortKnown << c.shortSurvives;
}

TEST(AnsiPathRuleTest, RootsKeptAsTheyAre)
{
    struct Case {
        const wchar_t *path;
        size_t root;
    } cases[] = {
        {L"C:\\users\\x", 3},
        {L"c:/users/x", 3},
        {L"C:\\", 3},
        {L"C:", 0},           // drive-relative
        {L"C:users", 0},      // drive-relative
        {L"users\\x", 0},     // relative
        {L"\\users\\x", 0},   // rooted on no drive
        {L"", 0},
        {L"\\\\server\\share\\folder", 15},
        {L"\\\\server\\share\\", 15},
        {L"\\\\server\\share", 0}, // no back slash after the share: nothing below it to spell
        {L"\\\\server\\\\x", 0},   // an empty share name
        {L"\\\\?\\C:\\users", 7},
        {L"\\\\.\\C:\\users", 7},
        {L"\\\\?\\UNC\\s\\x", 0},  // not one this rule knows: no short forms there
        {L"1:\\x", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.root, pathRootLength(c.path)) << "row " << (&c - cases);
    EXPECT_EQ(0u, pathRootLength(nullptr));
}

TEST(AnsiPathRuleTest, LostLettersAndTheMessage)
{
    struct Case {
        const char *path;
        bool lost;
    } cases[] = {
        {"C:\\users\\Lukasz ????\\Downloads", true},
        {"C:\\users\\_UKA~15E\\Downloads", false},
        {"C:\\T\xe9l\xe9" "chargements", false},
        {"", false},
        {"?", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.lost, hasLostLetter(c.path)) << c.path;
    EXPECT_FALSE(hasLostLetter(nullptr));

    const char *folder = "C:\\users\\\xc5\x81ukasz \xe3\x83\xa6\\Temp\\nsa1.tmp"; // UTF-8
    char *message = unusableFolderMessage(folder, 1252);
    ASSERT_TRUE(message != nullptr);
    std::string text = message;
    free(message);
    EXPECT_NE(std::string::npos, text.find(folder)) << text;          // the folder as it is
    EXPECT_NE(std::string::npos, text.find("code page (1252)")) << text; // why
    EXPECT_NE(std::string::npos, text.find("short (8.3) name")) << text;
    EXPECT_NE(std::string::npos, text.find("TEMP")) << text;            // what to do
}
