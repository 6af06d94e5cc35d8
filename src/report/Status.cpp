#include "util/platform.h"

#include "language/Language.h"
#include "report/ErrorBox.h"
#include "report/ErrorText.h"
#include "report/Status.h"
#include "util/wide.h"
#include "package/PackageFileNames.h"

Status::Status() : quietMode(0)
{
    language = (char *)malloc(LanguageCapacity);
    if (language) {
        language[0] = '\0';
        getLanguage(language);
    }
}

Status::~Status()
{
    free(language);
}

void Status::showError(const char *mainText, const char *details)
{
    // paths and messages arrive in the ANSI code page, the catalogue in UTF-8
    char *mainUtf8 = utf8FromAnsi(mainText ? mainText : "");
    char *detailsUtf8 = details ? utf8FromAnsi(details) : NULL;
    char *boxText = composeErrorBoxText(mainUtf8, detailsUtf8, language ? language : "english");
    free(mainUtf8);
    free(detailsUtf8);

    if (!quietMode) {
        remove(ShowDialogFilename);
        showErrorBox(boxText);
    }
    free(boxText);
}
