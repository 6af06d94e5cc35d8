// The texts of a security backup: the numbered name, the words and the line.
// Free of Windows: runs in the test build and natively under the sanitizers.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "security/BackupText.h"
#include "security/SecurityTemplate.h"

namespace {

TEST(BackupTextRules, BackupNameCutsTheExtensionOfTheNameOnly)
{
    // The cut is made at the last dot after the last back slash: "a.b.c" becomes "a.b.003", while
    // the dot in "dir.x" belongs to a folder and is left alone. A path without a back slash keeps
    // its extension. Numbers outside 1 to 999 are refused.
    const struct {
        const char *path;
        int number;
        bool formed;
        const char *backupName;
    } cases[] = {
        {"C:\\j\\lib\\security\\java.policy", 1, true, "C:\\j\\lib\\security\\java.001"},
        {"C:\\j\\lib\\security\\java.policy", 2, true, "C:\\j\\lib\\security\\java.002"},
        {"C:\\j\\lib\\security\\java.policy", 999, true, "C:\\j\\lib\\security\\java.999"},
        {"C:\\home\\identitydb.obj", 1, true, "C:\\home\\identitydb.001"},
        {"C:\\home\\.java.policy", 1, true, "C:\\home\\.java.001"},
        {"C:\\home\\a.b.c", 3, true, "C:\\home\\a.b.003"},
        {"C:\\dir.x\\keystore", 1, true, "C:\\dir.x\\keystore.001"},
        {"java.policy", 1, true, "java.policy.001"},
        {"C:\\j\\java.policy", 0, false, ""},
        {"C:\\j\\java.policy", 1000, false, ""},
    };
    for (const auto &c : cases) {
        // The old content shows that a refused call empties the buffer instead of leaving it as it
        // was.
        char name[SecurityPathCapacity] = "junk";
        EXPECT_EQ(c.formed, backupFileName(c.path, c.number, name, sizeof name)) << c.path;
        EXPECT_STREQ(c.backupName, name) << c.path;
    }

    // never cut: a name that does not fit is refused
    char name[SecurityPathCapacity] = "junk";
    // The limit counts the result, not the input: 3 + 4,993 + 4 characters for ".001" make 5,000,
    // although the path itself has 5,003. One more letter is refused.
    std::string longPath = "C:\\" + std::string(4993, 'p') + ".policy";
    EXPECT_TRUE(backupFileName(longPath.c_str(), 1, name, sizeof name));
    EXPECT_EQ(5000u, strlen(name));
    longPath = "C:\\" + std::string(4994, 'p') + ".policy";
    EXPECT_FALSE(backupFileName(longPath.c_str(), 1, name, sizeof name));
    EXPECT_STREQ("", name);
}

TEST(BackupTextRules, WordsByLanguage)
{
    // An unknown language falls back to the English words, and japanese gets them too. The Spanish
    // first word carries a blank of its own at the end.
    const struct {
        const char *language;
        const char *first;
        const char *second;
    } cases[] = {
        {"english", "Renamed", "to"},
        {"french", "Renomm\xC3\xA9", "en"},
        {"german", "Alt:", "zu"},
        {"spanish", "Reagrupado ", "a"},
        {"polish", "Zmieniono", "na"},
        {"italian", "Rinominato", "a"},
        {"portuguese", "Nome modificado", "Para"},
        {"japanese", "Renamed", "to"},
        {"dutch", "Hernoemd", "naar"},
        {"English", "Renamed", "to"},
        {"klingon", "Renamed", "to"},
    };
    for (const auto &c : cases) {
        const char *first;
        const char *second;
        // The words come back as pointers through the two out parameters, and the test does not
        // free them.
        backupWords(c.language, &first, &second);
        EXPECT_STREQ(c.first, first) << c.language;
        EXPECT_STREQ(c.second, second) << c.language;
    }
}

TEST(BackupTextRules, SpanishLineHasTwoBlanksBeforeItsSecondWord)
{
    const char *first;
    const char *second;
    backupWords("spanish", &first, &second);
    // Joins first word, second word, path and the fixed "identitydb.001" with single blanks; the
    // second blank here comes from the Spanish word itself.
    char *line = backupLine(first, second, "C:\\j\\lib\\security\\java.policy");
    EXPECT_STREQ("Reagrupado  a C:\\j\\lib\\security\\java.policy identitydb.001", line);
    // The line is allocated for the caller, who must release it with free.
    free(line);
}

} // namespace
