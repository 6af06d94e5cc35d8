#include "util/platform.h"

#include "install/Install.h"
#include "install/StatusCatalogue.h"
#include "install/StatusMessages.h"
#include "language/JapaneseFont.h"
#include "language/Language.h"

enum { LanguageWorkCapacity = 1000, StatusTextCapacity = 1000 };

void getMessage(HWND dialog, int control, char *output)
{
    if (!output)
        return;
    output[0] = '\0';
    char *language = (char *)malloc(LanguageWorkCapacity);
    if (!language) {
        textCopy(output, StatusMessageCapacity, statusWindowText(NULL));
        return;
    }
    getLanguage(language);
    selectControlIdCharType(dialog, control, language);
    textCopy(output, StatusMessageCapacity, statusWindowText(language));
    free(language);
}

void Install::showStatusMessage(unsigned number)
{
    if (quiet || propertiesInstall)
        return;
    char *language = (char *)malloc(LanguageWorkCapacity);
    char *text = (char *)calloc(StatusTextCapacity, 1);
    if (language && text) {
        getLanguage(language);
        textCopy(text, StatusTextCapacity, progressText(language, number));
        showStatus(text);
    }
    free(language);
    free(text);
}
