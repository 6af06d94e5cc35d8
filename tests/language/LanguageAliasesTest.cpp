#include <gtest/gtest.h>

#include <string>

#include "language/LanguageAliases.h"

namespace {

TEST(LanguageAliases, GroupsDecideInTheirOrder)
{
    struct Case {
        const char *locale; // already lower-cased
        const char *language;
        const char *event;
    } cases[] = {
        {"french", "french", "French found"},
        {"frenchy", "english", "English found"}, // exact entry only for the name itself
        {"swiss-french", "german", "German found"},
        {"its", "italian", "Italian found"},
        {"italian", "italian", "Italian found"},
        {"espa\xEF\xBF\xBDoles", "spanish", "Spanish found"},
        {"portugu\xEF\xBF\xBDses", "portuguese", "Portuguese found"},
        {"portugu\xC3\xAAses", "english", "English found"}, // real letter: not the stored bytes
        {"landinstellingen-x", "dutch", "Dutch found"},
        {"jpn", "japanese", "Japanese found"},
        {"plk", "polish", "Polish found"},
        {"", "english", "English found"},
        {"FRA", "english", "English found"}, // matching is on the lower-cased copy
    };
    for (const Case &c : cases) {
        const char *event = nullptr;
        EXPECT_STREQ(c.language, languageForLocale(c.locale, &event)) << c.locale;
        EXPECT_STREQ(c.event, event) << c.locale;
    }
}

} // namespace
