// Text of the error box, free of platform calls.
#ifndef TAVRIX_REPORT_ERRORTEXT_H
#define TAVRIX_REPORT_ERRORTEXT_H

#include "util/text.h"

extern const char ErrorBoxTitle[];

// The sentence that points the user to the log files, in UTF-8, from the row
// of a language name (exact, case-sensitive); any other name gets english.
const char *errorPointerSentence(const char *language);

// The box text: "main\r\rdetails" when details are given and not empty,
// otherwise main followed by the language's pointer sentence. malloc'd.
char *composeErrorBoxText(const char *mainText, const char *details, const char *language);

#endif
