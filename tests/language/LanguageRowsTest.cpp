#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/LanguageRows.h"

namespace {

// The languages, in the rows' order: a new language is one more line here.
struct Expected {
    const char *name;
    const char *code;
    const char *foundEvent;
} const Languages[] = {
    {"english", "en", "English found"},
    {"french", "fr", "French found"},
    {"german", "de", "German found"},
    {"spanish", "es", "Spanish found"},
    {"polish", "pl", "Polish found"},
    {"japanese", "ja", "Japanese found"},
    {"italian", "it", "Italian found"},
    {"portuguese", "pt", "Portuguese found"},
    {"dutch", "nl", "Dutch found"},
};

// One shown text of a row with its field's name, for the messages.
struct Text {
    std::string field;
    const char *text;
};

std::vector<Text> shownTexts(const LanguageRow &row)
{
    std::vector<Text> texts = {{"statusWindow", row.statusWindow}};
    for (int i = 0; i < LanguageProgressTextCount; i++)
        texts.push_back({"progress[" + std::to_string(i) + "]", row.progress[i]});
    texts.push_back({"errorPointer", row.errorPointer});
    texts.push_back({"backupRenamed", row.backupRenamed});
    texts.push_back({"backupTo", row.backupTo});
    const AppLauncherTexts &app = row.appLauncher;
    texts.push_back({"appLauncher.needsMinimum", app.needsMinimum});
    texts.push_back({"appLauncher.needsRange", app.needsRange});
    texts.push_back({"appLauncher.needsMaximum", app.needsMaximum});
    texts.push_back({"appLauncher.needsExactly", app.needsExactly});
    texts.push_back({"appLauncher.needsAny", app.needsAny});
    texts.push_back({"appLauncher.noneFound", app.noneFound});
    texts.push_back({"appLauncher.settingsFaulty", app.settingsFaulty});
    return texts;
}

// Well-formed UTF-8: every lead byte followed by its continuation bytes, no
// over-long form, nothing beyond U+10FFFF and no surrogate.
bool isUtf8(const char *text)
{
    const unsigned char *p = (const unsigned char *)text;
    while (*p) {
        unsigned c = *p++;
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0)
            return false;
        unsigned code = more == 0 ? c : c & (0x3F >> more);
        for (int i = 0; i < more; i++, p++) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        static const unsigned Lowest[] = {0, 0x80, 0x800, 0x10000};
        if (code < Lowest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// The format placeholders of a text in their order: "%" up to and with its
// conversion letter ("%s", "%03d", "%%").
std::vector<std::string> placeholders(const char *text)
{
    std::vector<std::string> found;
    for (const char *p = text; *p; p++) {
        if (*p != '%')
            continue;
        std::string token(1, *p++);
        while (*p && !((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '%'))
            token += *p++;
        if (*p)
            token += *p;
        found.push_back(token);
        if (!*p)
            break;
    }
    return found;
}

bool hasControlCharacter(const char *text)
{
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
        if (*p < 0x20)
            return true;
    return false;
}

TEST(LanguageRows, HoldTheLanguagesInTheirOrder)
{
    ASSERT_EQ(sizeof Languages / sizeof Languages[0], LanguageRowCount);
    for (size_t r = 0; r < LanguageRowCount; r++) {
        const LanguageRow &row = LanguageRows[r];
        EXPECT_STREQ(Languages[r].name, row.name) << r;
        EXPECT_STREQ(Languages[r].code, row.code) << r;
        EXPECT_STREQ(Languages[r].foundEvent, row.foundEvent) << r;
        EXPECT_EQ(&row, &languageRow(Languages[r].name)) << row.name;
    }
    // any other name, in any other letter case, and none: english
    for (const char *other : {"English", "FRENCH", "klingon", "", "french "})
        EXPECT_EQ(&LanguageRows[0], &languageRow(other)) << other;
    EXPECT_EQ(&LanguageRows[0], &languageRow(nullptr));
}

TEST(LanguageRows, EveryLanguageHasEveryText)
{
    for (size_t r = 0; r < LanguageRowCount; r++) {
        const LanguageRow &row = LanguageRows[r];
        for (const Text &t : shownTexts(row)) {
            ASSERT_NE(nullptr, t.text) << row.name << " " << t.field;
            EXPECT_NE('\0', t.text[0]) << row.name << " " << t.field;
            EXPECT_TRUE(isUtf8(t.text)) << row.name << " " << t.field;
        }
        // the aliases end inside the row, each a lower-case beginning (the
        // value is lower-cased before matching: an upper-case letter never matches)
        EXPECT_EQ(nullptr, row.aliases[LanguageAliasCapacity - 1]) << row.name;
        for (const char *const *alias = row.aliases; *alias; alias++) {
            EXPECT_NE('\0', (*alias)[0]) << row.name;
            EXPECT_TRUE(isUtf8(*alias)) << row.name << " " << *alias;
            for (const char *p = *alias; *p; p++)
                EXPECT_FALSE(*p >= 'A' && *p <= 'Z') << row.name << " " << *alias;
        }
        // a name or code another row also has is never chosen for it
        for (size_t other = 0; other < r; other++) {
            EXPECT_STRNE(LanguageRows[other].name, row.name);
            EXPECT_STRNE(LanguageRows[other].code, row.code);
        }
        ASSERT_EQ(2u, strlen(row.code)) << row.name;
        for (const char *p = row.code; *p; p++)
            EXPECT_TRUE(*p >= 'a' && *p <= 'z') << row.name;
    }
}

TEST(LanguageRows, StayInStepWithEnglish)
{
    const std::vector<Text> english = shownTexts(LanguageRows[0]);
    for (size_t r = 1; r < LanguageRowCount; r++) {
        const LanguageRow &row = LanguageRows[r];
        const std::vector<Text> texts = shownTexts(row);
        ASSERT_EQ(english.size(), texts.size());
        for (size_t t = 0; t < texts.size(); t++) {
            if (!texts[t].text)
                continue; // reported by EveryLanguageHasEveryText
            EXPECT_EQ(placeholders(english[t].text), placeholders(texts[t].text)) << row.name << " " << texts[t].field;
        }
        // the pointer sentence is set off from the main text by the same line
        // breaks; the progress texts and the backup words are one line each
        if (!row.errorPointer)
            continue;
        EXPECT_EQ(0, strncmp(row.errorPointer, "\n\n", 2)) << row.name;
        EXPECT_FALSE(hasControlCharacter(row.errorPointer + 2)) << row.name;
        for (const Text &t : texts)
            if (t.text && t.field != "statusWindow" && t.field != "errorPointer")
                EXPECT_FALSE(hasControlCharacter(t.text)) << row.name << " " << t.field;
    }
}

TEST(LanguageRows, NoAliasIsHiddenOrHidesACode)
{
    for (size_t r = 0; r < LanguageRowCount; r++) {
        for (const char *const *alias = LanguageRows[r].aliases; *alias; alias++) {
            for (size_t other = 0; other < LanguageRowCount; other++) {
                if (other == r)
                    continue;
                // an earlier row's alias that begins this one takes every value it would
                for (const char *const *earlier = LanguageRows[other].aliases; other < r && *earlier; earlier++)
                    EXPECT_FALSE(strncmp(*alias, *earlier, strlen(*earlier)) == 0)
                        << LanguageRows[r].name << " " << *alias << " is hidden by " << LanguageRows[other].name
                        << " " << *earlier;
                // an alias that begins "xx" or "xx-" takes today's locale names of another row's code
                std::string codeForm = std::string(LanguageRows[other].code) + "-";
                size_t length = strlen(*alias) < codeForm.size() ? strlen(*alias) : codeForm.size();
                EXPECT_FALSE(strncmp(*alias, codeForm.c_str(), length) == 0)
                    << LanguageRows[r].name << " " << *alias << " takes " << codeForm;
            }
        }
    }
}

} // namespace
