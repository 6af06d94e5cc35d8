// The texts the application launcher shows when it cannot start the
// application: what the application needs, in the user's language, from the
// settings' version rule. Free of <windows.h>.
#ifndef TAVRIX_APPLAUNCHER_APPMESSAGE_H
#define TAVRIX_APPLAUNCHER_APPMESSAGE_H

#include "language/LanguageRows.h"
#include "util/text.h"

// "<Name> needs Java 17 or later." and the sentence that none was found,
// after a blank line (a malloc'd text; null when memory runs out). A
// required version alone decides; then the minimum and maximum.
char *appNoJavaText(const AppLauncherTexts *texts, const char *name, const char *required, const char *minimum,
                    const char *maximum);

// The faulty-settings text (malloc'd).
char *appSettingsFaultyText(const AppLauncherTexts *texts, const char *name);

#endif
