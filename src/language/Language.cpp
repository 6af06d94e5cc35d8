#include "util/platform.h"

#include "language/Language.h"
#include "language/LanguageAliases.h"
#include "package/PackageFileNames.h"

static const char InternationalKey[] = "Control Panel\\International";
static const char LocaleNameValue[] = "LocaleName";
enum { LocaleCapacity = 201, LanguageBufferCapacity = 1000 };

// The diagnostic line of the language detection: only when "locale.log" exists.
static void logLocaleMsg(const char *event, const char *locale, const char *language)
{
    if (_access(LocaleLogFilename, 0) != 0)
        return;
    FILE *file = fopen(LocaleLogFilename, "at");
    if (!file)
        return;
    textPrint(file, "%s locale: %s language: %s\n", event, locale, language);
    fclose(file);
}

// Reads the "LocaleName" value as 8-bit text, whatever its type; the result is
// always terminated inside the buffer.
static void readLocaleName(char *locale, DWORD capacity)
{
    locale[0] = '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, InternationalKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD size = capacity - 1;
    if (RegQueryValueExA(key, LocaleNameValue, NULL, NULL, (LPBYTE)locale, &size) == ERROR_SUCCESS)
        locale[size < capacity ? size : capacity - 1] = '\0';
    else
        locale[0] = '\0';
    RegCloseKey(key);
}

void getLanguage(char *language)
{
    language[0] = '\0';
    char locale[LocaleCapacity];
    readLocaleName(locale, sizeof locale);
    if (locale[0]) {
        char lowered[LocaleCapacity];
        textCopy(lowered, sizeof lowered, locale);
        textLowerAscii(lowered);
        const char *event = NULL;
        textCopy(language, LanguageBufferCapacity, languageForLocale(lowered, &event));
        logLocaleMsg(event, lowered, language);
        logLocaleMsg("getLang", locale, language);
    }
    if (!language[0])
        textCopy(language, LanguageBufferCapacity, "english");
}
