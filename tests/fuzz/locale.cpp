// Fuzzes the locale alias matching with the value as the registry read gives
// it: at most 200 bytes, lower-cased, NUL-terminated.
#include <cstdint>
#include <cstring>

#include "language/LanguageAliases.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char locale[201];
    textCopyN(locale, sizeof locale, (const char *)data, size);
    textLowerAscii(locale);
    const char *event = NULL;
    const char *language = languageForLocale(locale, &event);
    if (!language || !event)
        __builtin_trap();
    return 0;
}
