// The locale matching: which language a Windows "LocaleName" value stands
// for, by the aliases and codes of the language rows (LanguageRows.h). Free
// of platform calls.
#ifndef TAVRIX_LANGUAGE_LANGUAGEALIASES_H
#define TAVRIX_LANGUAGE_LANGUAGEALIASES_H

// Matches an already lower-cased locale value against the rows' names and
// aliases in the rows' order; a value no alias takes and that is one of the
// rows' language codes (fr, de, es, pl, ja, it, pt, nl, ...), alone or
// followed by "-" ("fr-fr", "pt-br"), stands for that code's row. Returns the
// language name ("english" when nothing matches) and, through event, the
// row's diagnostic event ("French found", ...).
const char *languageForLocale(const char *loweredLocale, const char **event);

#endif
