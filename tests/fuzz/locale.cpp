// Fuzzes the locale alias matching with the value as the registry read gives
// it: at most 200 bytes, lower-cased, NUL-terminated. Checks what holds
// whatever the aliases are: the result is one row's name with that row's
// own event, and a value of today's form (a language code alone or followed
// by "-") gives that code's language, since no alias is of that form (the
// rows and their codes themselves are fixed by LanguageRowsTest).
#include <cstdint>
#include <cstring>

#include "language/LanguageAliases.h"
#include "language/LanguageRows.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *locale = (char *)malloc(201); // the registry read's capacity, exactly
    textCopyN(locale, 201, (const char *)data, size);
    textLowerAscii(locale);
    const char *event = NULL;
    const char *language = languageForLocale(locale, &event);
    if (!language || !event)
        __builtin_trap();

    const LanguageRow *named = NULL;
    for (size_t r = 0; r < LanguageRowCount; r++)
        if (strcmp(language, LanguageRows[r].name) == 0)
            named = &LanguageRows[r];
    if (!named || strcmp(event, named->foundEvent) != 0)
        __builtin_trap();

    for (size_t r = 0; r < LanguageRowCount; r++) {
        const char *code = LanguageRows[r].code;
        size_t length = strlen(code);
        bool codeForm = strncmp(locale, code, length) == 0 && (locale[length] == '\0' || locale[length] == '-');
        if (codeForm && named != &LanguageRows[r])
            __builtin_trap();
    }
    free(locale);
    return 0;
}
