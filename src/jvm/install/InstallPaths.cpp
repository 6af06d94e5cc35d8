#include "util/text.h"

#include "control/ControlGrammar.h"
#include "jvm/install/InstallPaths.h"
#include "package/PackageFileNames.h"

static const char DirEnd = '\\';
static const char BinSuffix[] = "\\bin";
static const char JvmHomeDirRelative[] = "./";
static const char ProgFilesDirVariable[] = "[$ProgFilesDir]";
static const char WindowsDirVariable[] = "[$WinDir]";
static const char VariableStart[] = "[$";

InstallDirVariable installDirVariable(const char *predefinedJvmInstallDir)
{
    if (!predefinedJvmInstallDir || !textStartsWith(predefinedJvmInstallDir, VariableStart))
        return InstallDirNoVariable;
    if (textStartsWith(predefinedJvmInstallDir, ProgFilesDirVariable))
        return InstallDirProgramFiles;
    if (textStartsWith(predefinedJvmInstallDir, WindowsDirVariable))
        return InstallDirWindows;
    if (textStartsWith(predefinedJvmInstallDir, AppDirVariable))
        return InstallDirApp;
    return InstallDirUnknownVariable;
}

const char *installDirVariableText(InstallDirVariable variable)
{
    switch (variable) {
    case InstallDirProgramFiles:
        return ProgFilesDirVariable;
    case InstallDirWindows:
        return WindowsDirVariable;
    case InstallDirApp:
        return AppDirVariable;
    default:
        return "";
    }
}

VariableDirResult resolveVariableDir(const char *variable, const char *value, const char *predefinedJvmInstallDir,
                                     char *resolved, size_t capacity)
{
    size_t variableLength = strlen(variable);
    if (!textStartsWith(predefinedJvmInstallDir, variable) || predefinedJvmInstallDir[variableLength] != DirEnd)
        return VariableDirNoSeparator;
    const char *rest = predefinedJvmInstallDir + variableLength; // from the back slash on
    if (rest[1] == '\0')
        return VariableDirNothingAfter;
    if (strlen(value) + strlen(rest) >= capacity)
        return VariableDirTooLong;
    textCopy(resolved, capacity, value);
    textAppend(resolved, capacity, rest);
    return VariableDirResolved;
}

Flag joinPath(char *out, size_t capacity, const char *folder, const char *name)
{
    if (!folder)
        folder = "";
    if (!name)
        name = "";
    size_t folderLength = strlen(folder);
    bool separator = folderLength > 0 && folder[folderLength - 1] != DirEnd;
    size_t total = folderLength + (separator ? 1 : 0) + strlen(name);
    if (total >= capacity)
        return 0;
    char *joined = textAllocFormat("%s%s%s", folder, separator ? "\\" : "", name);
    if (!joined)
        return 0;
    textCopy(out, capacity, joined);
    free(joined);
    return 1;
}

const char *archiveNameOf(const char *installJvmFrom)
{
    if (!installJvmFrom)
        return "";
    const char *slash = strrchr(installJvmFrom, '/');
    return slash ? slash + 1 : installJvmFrom;
}

Flag applyJvmHomeDir(char *folder, size_t capacity, const char *jvmHomeDir)
{
    if (!jvmHomeDir || !*jvmHomeDir)
        return 1;
    char *home;
    if (textStartsWith(jvmHomeDir, JvmHomeDirRelative))
        home = textAllocFormat("%s%s", folder, jvmHomeDir + 1);
    else
        home = textDuplicate(jvmHomeDir);
    if (!home)
        return 0;
    Flag fits = strlen(home) < capacity;
    if (fits) {
        for (char *c = home; *c; c++)
            if (*c == '/')
                *c = DirEnd;
        textCopy(folder, capacity, home);
    }
    free(home);
    return fits;
}

void registryHomeOf(const char *javaHome, char *out, size_t capacity)
{
    textCopy(out, capacity, javaHome);
    textLowerAscii(out);
    // only a last folder "bin" is the launcher folder; a "\bin" earlier in
    // the path (D:\bin\jvm\1.4.2, C:\binaries\jre) belongs to the home
    size_t length = strlen(out);
    if (length > 0 && out[length - 1] == DirEnd)
        length--;
    size_t suffix = strlen(BinSuffix);
    if (length >= suffix && strncmp(out + length - suffix, BinSuffix, suffix) == 0)
        out[length - suffix] = '\0';
}

Flag configureRegistryLine(const char *line, Flag *answer)
{
    const char *value = controlLineValue(line, ConfigureRegistryKey);
    if (!value)
        return 0;
    if (answer)
        *answer = configureRegistryAnswer(value);
    return 1;
}

Flag hasBlank(const char *text)
{
    return text && strchr(text, ' ') != NULL;
}
