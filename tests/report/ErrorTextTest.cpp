/*
 * Checks the text of the error box without opening one: the main text is followed either by the
 * given details or by a sentence in the chosen language that points to the log files.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "report/ErrorText.h"

namespace {

TEST(ErrorText, DetailsReplaceThePointerSentence)
{
    // NULL and empty details both bring the sentence, and an unknown language falls back to
    // English.
    struct Case {
        const char *details;
        const char *language;
        const char *expected;
    } cases[] = {
        {"why", "german", "main\r\rwhy"},
        {NULL, "english", "main\n\nSee errors.log and jinstall.log files for details."},
        {"", "English", "main\n\nSee errors.log and jinstall.log files for details."},
        {"", "klingon", "main\n\nSee errors.log and jinstall.log files for details."},
        {"", "french",
         "main\n\nVeuillez examiner les fichiers errors.log et jinstall.log pour plus de d\xC3\xA9tails sur l'erreur."},
        {"", "polish",
         "main\n\nW celu uzyskania dok\xC5\x82" "adnej informacji o b\xC5\x82\xC4\x99" "dach prosz\xC4\x99 "
         "przejrze\xC4\x87 pliki errors.log i jinstall.log files."},
    };
    for (const Case &c : cases) {
        char *text = composeErrorBoxText("main", c.details, c.language);
        EXPECT_STREQ(c.expected, text) << c.language;
        // The composed text is allocated for the caller, who must release it with free.
        free(text);
    }
}

} // namespace
