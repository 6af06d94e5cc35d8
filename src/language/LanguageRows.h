// Every text of every language, one row per language: the locale names that
// choose it, the status texts, the error box's pointer to the logs and the
// backup line's words. The code that shows a text looks up its language's
// row; a new language is one more row (and one line in the rows test).
// Free of platform calls.
#ifndef TAVRIX_LANGUAGE_LANGUAGEROWS_H
#define TAVRIX_LANGUAGE_LANGUAGEROWS_H

#include <stddef.h>

enum {
    // the progress points 1 to 5 of the status window
    LanguageProgressTextCount = 5,
    // the most older locale names one language has (french has 12), with
    // room for the list's null end
    LanguageAliasCapacity = 13
};

// The application launcher's box when no Java fits or its settings are
// faulty: "<Name> needs Java 17 or later." and the like (printf forms with
// the application's name first, then the versions), the sentence after it,
// and the faulty-settings text.
struct AppLauncherTexts {
    const char *needsMinimum; // name, minimum
    const char *needsRange;   // name, minimum, maximum
    const char *needsMaximum; // name, maximum
    const char *needsExactly; // name, version
    const char *needsAny;     // name
    const char *noneFound;    // after a blank line
    const char *settingsFaulty; // name
};

struct LanguageRow {
    // the lower-case name getLanguage writes ("french"), looked up exactly
    const char *name;
    // the two-letter code of the locale names Windows has written since Vista
    // ("fr" for "fr-FR", "fr-CA"); taken after every row's aliases
    const char *code;
    // the locale log's event when this language is found ("French found")
    const char *foundEvent;
    // beginnings of older locale names, lower-case, null-ended; the name
    // itself matches only exactly. "\xEF\xBF\xBD" (the replacement character)
    // is kept byte for byte: such an alias matches only a value holding those
    // bytes there
    const char *aliases[LanguageAliasCapacity];

    // The texts shown, UTF-8 (the accented letters as themselves), for the
    // wide-character calls:
    // the status window's text before the first progress point
    const char *statusWindow;
    // progress points 1 to 5
    const char *progress[LanguageProgressTextCount];
    // the error box's sentence after the main text that points to the logs
    const char *errorPointer;
    // the backup line "<renamed> <to> <path> identitydb.001" in changes.txt
    const char *backupRenamed;
    const char *backupTo;
    // the application launcher's error box
    AppLauncherTexts appLauncher;
};

// The rows, english first. The alias matching takes them in this order, so
// an earlier row's alias wins over a later one's.
extern const LanguageRow LanguageRows[];
extern const size_t LanguageRowCount;

// The row of a language name (exact, case-sensitive); the english row for
// any other name and for null.
const LanguageRow &languageRow(const char *name);

#endif
