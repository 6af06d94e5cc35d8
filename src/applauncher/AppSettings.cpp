/*
 * Parses the settings in one pass: each line is copied to a local buffer, looked up in a key table
 * and its value stored at that key's offset in the caller's struct. Lines without a table key go
 * to the search settings' own reader, whose note is dropped. A length problem is kept while
 * reading goes on, and the checks between keys follow the last line, so the order of keys does not
 * matter. The rule line is later printed from the filled struct.
 */
#include "util/text.h"

#include "applauncher/AppSettings.h"
#include "control/ControlGrammar.h"

namespace {

// The offset and capacity must belong to the same char array of AppSettings, since the value is
// copied through them without a type check.
struct AppKey {
    const char *key;
    size_t offset;
    size_t capacity;
};

const AppKey AppKeys[] = {
    {"appName", offsetof(AppSettings, name), AppNameCapacity},
    {"mainJar", offsetof(AppSettings, mainJar), AppValueCapacity},
    {"mainClass", offsetof(AppSettings, mainClass), AppValueCapacity},
    {"classPath", offsetof(AppSettings, classPath), AppValueCapacity},
    {"javaOptions", offsetof(AppSettings, javaOptions), AppValueCapacity},
    {"jvmRequiredVersion", offsetof(AppSettings, requiredVersion), AppVersionCapacity},
    {"jvmMinVersion", offsetof(AppSettings, minVersion), AppVersionCapacity},
    {"jvmMaxVersion", offsetof(AppSettings, maxVersion), AppVersionCapacity},
};
const size_t AppKeyCount = sizeof AppKeys / sizeof AppKeys[0];

// The value of a line of one of the keys; a longer key that begins with
// another one ("jvmVersionRule" and none here) is no concern: every key is
// followed by its separator, so the longest match is taken.
int appKeyOfLine(const char *line, const char **value)
{
    // Stays -1 when no key matches, and *value is then left untouched.
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < AppKeyCount; i++) {
        const char *found = controlLineValue(line, AppKeys[i].key);
        size_t length = strlen(AppKeys[i].key);
        if (found && length > bestLength) {
            best = (int)i;
            bestLength = length;
            *value = found;
        }
    }
    return best;
}

Flag hasBlankOrNothing(const char *text)
{
    for (; *text; text++)
        if (*text != ' ' && *text != '\t')
            return 0;
    return 1;
}

} // namespace

AppSettingsProblem readAppSettings(const char *text, size_t size, AppSettings *settings)
{
    memset(settings, 0, sizeof *settings);
    defaultJvmSearchSettings(&settings->search);
    // With the mark left in, the first line's key would not stand at the first character and would
    // be missed.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }
    AppSettingsProblem problem = AppSettingsFine;
    char line[AppValueCapacity + 64];
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && text[end] != '\n')
            end++;
        size_t length = end - at;
        // The buffer holds 8192 + 64 bytes, so a line of 8256 bytes is already too long, even a
        // comment. Its start is still parsed, but the problem stays set.
        if (length >= sizeof line) {
            problem = AppSettingsValueTooLong;
            length = sizeof line - 1;
        }
        textCopyN(line, sizeof line, text + at, length);
        // a line may hold no NUL of its own: the copy ends at one
        size_t kept = strlen(line);
        if (kept && line[kept - 1] == '\r')
            line[kept - 1] = 0;
        at = end + 1;

        const char *value = NULL;
        int key = appKeyOfLine(line, &value);
        if (key >= 0) {
            char *field = (char *)settings + AppKeys[key].offset;
            // Measured before the blanks at the end are cut: a 256-byte appName is refused even if
            // its last byte is a blank. A later, shorter line does not clear the problem.
            if (strlen(value) >= AppKeys[key].capacity)
                problem = AppSettingsValueTooLong;
            textCopy(field, AppKeys[key].capacity, value);
            // an editor's blanks at the end would become part of a name
            size_t length = strlen(field);
            while (length && (field[length - 1] == ' ' || field[length - 1] == '\t'))
                field[--length] = 0;
            continue;
        }
        char note[200];
        storeJvmSearchLine(line, &settings->search, note, sizeof note);
    }
    if (problem != AppSettingsFine)
        return problem;
    if (hasBlankOrNothing(settings->mainJar) && hasBlankOrNothing(settings->mainClass))
        return AppSettingsNoMain;
    // Without a main class the start is by "-jar", with which Java ignores any other class path.
    if (!hasBlankOrNothing(settings->classPath) && hasBlankOrNothing(settings->mainClass))
        return AppSettingsClassPathNeedsClass;
    return AppSettingsFine;
}

const char *appSettingsProblemText(AppSettingsProblem problem)
{
    switch (problem) {
    case AppSettingsFine:
        return "fine";
    case AppSettingsNoMain:
        return "neither mainJar nor mainClass is set";
    case AppSettingsClassPathNeedsClass:
        return "classPath is set but mainClass is not";
    case AppSettingsValueTooLong:
        return "a line is too long";
    }
    return "unknown";
}

void appJvmRuleLine(const AppSettings *settings, const char *launcherName, char *line, size_t capacity)
{
    // With only a minimum of 17, the line begins "required=;min=17;max=;". The launcher's name is
    // part of it, so java.exe and javaw.exe give different lines.
    textFormat(line, capacity, "required=%s;min=%s;max=%s;rule=%s;keys=%s;views=%s;launcher=%s",
               settings->requiredVersion, settings->minVersion, settings->maxVersion,
               settings->search.numericRule ? "numeric" : "text", settings->search.modernKeys ? "modern" : "classic",
               settings->search.bothViews ? "both" : "own", launcherName);
}
