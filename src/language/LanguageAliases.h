// The locale alias table: which of the nine language names a Windows
// "LocaleName" value stands for. Free of platform calls.
#ifndef TAVRIX_LANGUAGE_LANGUAGEALIASES_H
#define TAVRIX_LANGUAGE_LANGUAGEALIASES_H

// Matches an already lower-cased locale value against the alias groups in
// their order. Returns the language name ("english" when no group matches)
// and, through event, the group's diagnostic event ("French found", ...).
const char *languageForLocale(const char *loweredLocale, const char **event);

#endif
