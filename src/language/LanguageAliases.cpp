#include "language/LanguageAliases.h"

#include "language/LanguageRows.h"
#include "util/text.h"

// A row the value names: its name exactly or one of its aliases as the
// value's beginning.
static bool matchesAliases(const char *loweredLocale, const LanguageRow &row)
{
    if (strcmp(loweredLocale, row.name) == 0)
        return true;
    for (const char *const *alias = row.aliases; *alias; alias++)
        if (textStartsWith(loweredLocale, *alias))
            return true;
    return false;
}

// A value that is a code alone or a code followed by "-".
static bool matchesLanguageCode(const char *loweredLocale, const char *code)
{
    size_t length = strlen(code);
    return strncmp(loweredLocale, code, length) == 0 && (loweredLocale[length] == '\0' || loweredLocale[length] == '-');
}

const char *languageForLocale(const char *loweredLocale, const char **event)
{
    if (!loweredLocale)
        loweredLocale = "";
    const LanguageRow *found = NULL;
    for (size_t r = 0; !found && r < LanguageRowCount; r++)
        if (matchesAliases(loweredLocale, LanguageRows[r]))
            found = &LanguageRows[r];
    // Only a value that no alias takes: the alias table keeps its word.
    for (size_t r = 0; !found && r < LanguageRowCount; r++)
        if (matchesLanguageCode(loweredLocale, LanguageRows[r].code))
            found = &LanguageRows[r];
    if (!found)
        found = &languageRow(NULL);
    if (event)
        *event = found->foundEvent;
    return found->name;
}
