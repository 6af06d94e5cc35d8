#include "util/text.h"

#include "control/ControlGrammar.h"
#include "control/ControlValues.h"
#include "package/PackageFileNames.h"

static const char DefaultLoaderClasspath[] = ".;install.jar";
static const char DefaultVersion[] = "1.4";
static const char DefaultJvm[] = "JRE";
static const char OldDefaultJreFilename[] = "jre.exe";
static const char OldDefaultJrewFilename[] = "jrew.exe";

bool isFilenameChar(char c)
{
    switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return false;
    default:
        return true;
    }
}

void unescapeInstallDir(char *text)
{
    if (!text)
        return;
    size_t out = 0;
    for (size_t in = 0; text[in]; in++) {
        char c = text[in];
        if (c == '/') {
            text[out++] = '\\';
        } else if (c == '\\' && text[in + 1] == ':') {
            // the colon stays, the back slash before it goes
        } else if (c == '\\' && text[in + 1] == '\\') {
            text[out++] = '\\';
            in++; // go on after the back slash that remains
        } else {
            text[out++] = c;
        }
    }
    text[out] = '\0';
}

int storeControlLine(const char *line, ControlParameters *parameters)
{
    const char *value = NULL;
    int key = controlKeyOfLine(line, &value);
    if (key < 0)
        return -1; // blank, comment, indented or unknown
    parameters->set(key, value);
    if (key == ControlPredefinedJvmInstallDir)
        unescapeInstallDir((*parameters)[key]);
    return key;
}

void removeExtraBackSlashesFrom(char *text, BackSlashRemoved removed, void *context)
{
    if (!text)
        return;
    size_t length = strlen(text);
    char right = '\0';
    for (size_t i = length; i-- > 0;) {
        if (text[i] == '\\' && !isFilenameChar(right)) {
            char *before = removed ? textDuplicate(text) : NULL;
            memmove(text + i, text + i + 1, length - i); // terminator included
            length--;
            if (removed && before)
                removed(context, before, text);
            free(before);
            // the right-hand character stays the same
        } else {
            right = text[i];
        }
    }
}

// True when the first occurrence of extension stands at the very end of name.
static bool endsWithFirst(const char *name, const char *extension)
{
    const char *found = strstr(name, extension);
    return found && found[strlen(extension)] == '\0';
}

void normaliseJvmCommandName(char *name, size_t capacity, bool userTrace)
{
    if (!name || capacity == 0)
        return;
    char *scratch = (char *)malloc(LauncherScratchCapacity);
    if (!scratch)
        return;
    textCopy(scratch, LauncherScratchCapacity, name);
    textLowerAscii(scratch);

    if (!endsWithFirst(scratch, ".exe") && !endsWithFirst(scratch, ".bat") && !endsWithFirst(scratch, ".com")) {
        char *dot = strchr(scratch, '.');
        if (dot)
            *dot = '\0';
        textAppend(scratch, LauncherScratchCapacity, ".exe");
    }

    if (!userTrace) {
        if (textStartsWith(scratch, OldDefaultJreFilename))
            textCopy(scratch, LauncherScratchCapacity, OldDefaultJrewFilename);
        else if (textStartsWith(scratch, JavaLauncherFilename))
            textCopy(scratch, LauncherScratchCapacity, JavawLauncherFilename);
    }

    textCopy(name, capacity, scratch);
    free(scratch);
}

void applyControlDefaults(ControlParameters *parameters, bool userTrace)
{
    ControlParameters &p = *parameters;
    if (!p.classpath()[0])
        p.set(ControlClasspath, DefaultLoaderClasspath);

    // A range given only by its bounds leaves the required version empty.
    if (!p.requiredVersion()[0] && !p.minVersion()[0])
        p.set(ControlRequiredVersion, p.jvmVersion()[0] ? p.jvmVersion() : DefaultVersion);
    if (!p.jvmVersion()[0])
        p.set(ControlJvmVersion, p.requiredVersion());

    if (!p.jvmType()[0])
        p.set(ControlJvmType, DefaultJvm);

    if (!p.jvmCommandName()[0])
        p.set(ControlJvmCommandName, OldDefaultJreFilename);
    if (p.ready())
        normaliseJvmCommandName(p.jvmCommandName(), p.capacity(ControlJvmCommandName), userTrace);
}
