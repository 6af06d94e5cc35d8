/*
 * Builds the two error texts from the format strings of a language row, choosing the sentence by
 * which version settings are filled.
 */
#include "util/text.h"

#include "applauncher/AppMessage.h"

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// Settings without a value are empty strings, not null, so both count as absent.
static Flag given(const char *text)
{
    return text && text[0];
}

char *appNoJavaText(const AppLauncherTexts *texts, const char *name, const char *required, const char *minimum,
                    const char *maximum)
{
    // With no required version, a minimum of "17" and an empty maximum, needsMinimum is filled
    // with the name and "17".
    char needs[1024];
    if (given(required))
        textFormat(needs, sizeof needs, texts->needsExactly, name, required);
    else if (given(minimum) && given(maximum))
        textFormat(needs, sizeof needs, texts->needsRange, name, minimum, maximum);
    else if (given(minimum))
        textFormat(needs, sizeof needs, texts->needsMinimum, name, minimum);
    else if (given(maximum))
        textFormat(needs, sizeof needs, texts->needsMaximum, name, maximum);
    else
        textFormat(needs, sizeof needs, texts->needsAny, name);
    return textAllocFormat("%s\n\n%s", needs, texts->noneFound);
}

char *appSettingsFaultyText(const AppLauncherTexts *texts, const char *name)
{
    char text[1024];
    textFormat(text, sizeof text, texts->settingsFaulty, name);
    return textDuplicate(text);
}
