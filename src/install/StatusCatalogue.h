// The one-line progress texts of the status window, from the language rows
// (language/LanguageRows.h). Texts are UTF-8 (the accented letters as
// themselves), for the wide-character calls. Free of platform calls.
#ifndef TAVRIX_INSTALL_STATUSCATALOGUE_H
#define TAVRIX_INSTALL_STATUSCATALOGUE_H

enum { FirstProgressPoint = 1, LastProgressPoint = 5 };

// The status window's text for a language name (exact, case-sensitive; any
// other name gets english): the row's window text, the text of progress
// point 1 except for japanese, which gets "\rPreparing wizard...".
const char *statusWindowText(const char *language);

// The text of progress point 1 to 5 for a language name (exact,
// case-sensitive; any other name gets english); "" for any other number.
const char *progressText(const char *language, unsigned number);

#endif
