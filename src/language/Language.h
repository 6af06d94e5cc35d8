// Language detection from the user's Windows locale.
#ifndef TAVRIX_LANGUAGE_LANGUAGE_H
#define TAVRIX_LANGUAGE_LANGUAGE_H

// Writes one of the language rows' lower-case names into language
// (a buffer of at least 1000 bytes); "english" when nothing else fits.
void getLanguage(char *language);

#endif
