#include "util/text.h"

#include "install/StatusCatalogue.h"
#include "language/LanguageRows.h"

static_assert(LastProgressPoint - FirstProgressPoint + 1 == LanguageProgressTextCount,
              "a language row holds one text per progress point");

const char *statusWindowText(const char *language)
{
    return languageRow(language).statusWindow;
}

const char *progressText(const char *language, unsigned number)
{
    if (number < FirstProgressPoint || number > LastProgressPoint)
        return "";
    return languageRow(language).progress[number - FirstProgressPoint];
}
