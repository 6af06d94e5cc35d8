#include "util/text.h"

#include "jvm/install/LauncherNames.h"
#include "package/PackageFileNames.h"

#include <ctype.h>
#include <stdlib.h>

static const char NewJreFilename[] = "java";
static const char NewJrewFilename[] = "javaw";
static const char OldJreFilename[] = "jre";
static const char OldJrewFilename[] = "jrew";
static const char OldDefaultJreFilename[] = "jre.exe";
static const char OldDefaultJrewFilename[] = "jrew.exe";
static const char ExeExtension[] = ".exe";
static const char Jre11Head[] = "1.1";

enum { StemCapacity = 16 }; // longer stems are no launcher names we know

void launcherStem(const char *launcher, char *stem, size_t capacity)
{
    if (!launcher)
        launcher = "";
    const char *dot = strrchr(launcher, '.');
    size_t length = dot ? (size_t)(dot - launcher) : strlen(launcher);
    textCopyN(stem, capacity, launcher, length);
}

// the stem equals one of the names (a longer stem never fits the buffer
// whole, so it cannot equal them by being cut)
static Flag stemIsOneOf(const char *launcher, const char *const *names, size_t count)
{
    char stem[StemCapacity];
    if (!launcher)
        return 0;
    const char *dot = strrchr(launcher, '.');
    size_t length = dot ? (size_t)(dot - launcher) : strlen(launcher);
    if (length >= sizeof stem)
        return 0;
    launcherStem(launcher, stem, sizeof stem);
    for (size_t i = 0; i < count; i++)
        if (textCompareNoCase(stem, names[i]) == 0)
            return 1;
    return 0;
}

Flag isJava2Launcher(const char *launcher)
{
    static const char *const names[] = {NewJreFilename, NewJrewFilename};
    return stemIsOneOf(launcher, names, sizeof names / sizeof names[0]);
}

Flag isJreLauncher(const char *launcher)
{
    static const char *const names[] = {OldJreFilename, OldJrewFilename, NewJreFilename, NewJrewFilename};
    return stemIsOneOf(launcher, names, sizeof names / sizeof names[0]);
}

const char *launcherCounterpart(const char *head, const char *launcher)
{
    if (!launcher)
        launcher = "";
    const char *extension = strstr(launcher, ExeExtension);
    size_t length = extension ? (size_t)(extension - launcher) : strlen(launcher);
    if (textStartsWith(head ? head : "", Jre11Head)) {
        bool windowless = length == strlen(OldJrewFilename) && strncmp(launcher, OldJrewFilename, length) == 0;
        return windowless ? OldDefaultJreFilename : OldDefaultJrewFilename;
    }
    bool windowless = length == strlen(NewJrewFilename) && strncmp(launcher, NewJrewFilename, length) == 0;
    return windowless ? JavaLauncherFilename : JavawLauncherFilename;
}

Flag launcherNeedsItsRuntime(const char *version)
{
    if (!version || !isdigit((unsigned char)version[0]))
        return 0;
    unsigned long feature = strtoul(version, NULL, 10);
    return feature >= 9;
}
