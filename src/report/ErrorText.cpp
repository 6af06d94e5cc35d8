#include "report/ErrorText.h"

#include "language/LanguageRows.h"

const char ErrorBoxTitle[] = "Tavrix Installer: Error";

const char *errorPointerSentence(const char *language)
{
    return languageRow(language).errorPointer;
}

char *composeErrorBoxText(const char *mainText, const char *details, const char *language)
{
    if (!mainText)
        mainText = "";
    if (details && *details)
        return textAllocFormat("%s\r\r%s", mainText, details);
    return textAllocFormat("%s%s", mainText, errorPointerSentence(language));
}
