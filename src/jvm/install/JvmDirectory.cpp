// Choosing and creating the folder that receives the packaged JVM: the
// requested folder, else a default under the programs folder, else a "jvm"
// tree on the programs folder's drive, under the Windows folder, in a
// search-path folder, and last in the package's own folder. A folder that
// already holds a JVM passing the version test is recognised and kept.
// In an elevated run every level is made afresh with a protected DACL or
// must show that only administrators can change it (JvmFolderTrust.h);
// a folder that does not is never tested, kept or unpacked into.
// No JVM is unpacked inside another JVM's home or around one (JvmNesting.h).
#include "util/platform.h"

#include "jvm/install/InstallJvm.h"
#include "jvm/install/InstallPaths.h"
#include "jvm/install/JvmFolderTrust.h"
#include "jvm/install/JvmNesting.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmVersion.h"
#include "util/AnsiPathRule.h"
#include "util/RunRights.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

static const char JreType[] = "JRE";
static const char JdkType[] = "JDK";
static const char PluginType[] = "Java Plug-in";
static const char JavaSoftDir[] = "JavaSoft";
static const char JvmDir[] = "jvm";

enum { CurrentDirCapacity = 5000 };

// A folder exists with that name; a drive such as C: stands for its root.
static Flag folderExists(const char *path)
{
    if (strlen(path) == 2 && path[1] == ':') {
        char root[4] = {path[0], ':', '\\', '\0'};
        return isDir(root);
    }
    return isDir(path);
}

// A folder a new JVM is unpacked into: never inside another JVM's home nor
// around one.
static Flag mayUnpackInto(InstallJvm *installer, const char *folder)
{
    char home[JvmInstallPathCapacity];
    JvmNesting nesting = jvmNestingOf(folder, home, sizeof home);
    if (nesting == JvmNestingNone)
        return 1;
    installer->trace(nesting == JvmNestingInside ? "folder passed over, it lies inside the JVM home"
                                                 : "folder passed over, it holds the JVM home",
                     home);
    installer->trace("                 folder passed over", folder);
    return 0;
}

Flag InstallJvm::createJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath)
{
    Flag result = _createJvmDirectory(request, targetDirectory, jvmPath);

    // The whole search path, however long: every entry is tried, and an
    // entry too long for a path is passed over rather than cut.
    const char *searchPath = result ? NULL : getPathPtr();
    char *entries = searchPath ? textDuplicate(searchPath) : NULL;
    if (entries) {
        char *entry = entries;
        for (;;) {
            char *end = strchr(entry, ';');
            if (end)
                *end = '\0';
            if (strlen(entry) < JvmInstallPathCapacity) {
                textCopy(targetDirectory, JvmInstallPathCapacity, entry);
                result = createJvmSubdirectory(request, targetDirectory, jvmPath);
            }
            if (result || !end)
                break;
            entry = end + 1;
        }
        free(entries);
    }

    if (!result) {
        getCurrentDir(targetDirectory, CurrentDirCapacity);
        deleteTempJvmDir(targetDirectory);
        result = createJvmSubdirectory(request, targetDirectory, jvmPath);
        if (!result)
            logAndTrace("Unable to create a new directory to install JVM");
    }
    trace("createJvmDirectory ok", result);
    return result;
}

Flag InstallJvm::_createJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath)
{
    const char *predefinedJvmInstallDir = request->packaged.predefinedJvmInstallDir;
    if (predefinedJvmInstallDir[0]) {
        trace("default install directory for JVM", predefinedJvmInstallDir);
        char resolved[JvmInstallPathCapacity];
        if (getNewInstallJvmTo(predefinedJvmInstallDir, resolved)) {
            textCopy(targetDirectory, JvmInstallPathCapacity, resolved);
            if (createPredeterminedJvmDirectory(request, targetDirectory, jvmPath))
                return 1;
        }
    }
    Flag result = createWinJvmDirectory(request, targetDirectory, jvmPath);
    if (!result)
        trace("unable to create Windows JVM directory");
    return result;
}

Flag InstallJvm::getNewInstallJvmTo(const char *predefinedJvmInstallDir, char *resolvedDirectory)
{
    resolvedDirectory[0] = '\0';
    char folder[JvmInstallPathCapacity];
    Flag resolved = 0;
    InstallDirVariable variable = installDirVariable(predefinedJvmInstallDir);
    switch (variable) {
    case InstallDirNoVariable:
        // a folder too long for the path buffer is not cut into another one
        resolved = strlen(predefinedJvmInstallDir) < JvmInstallPathCapacity;
        if (resolved)
            textCopy(resolvedDirectory, JvmInstallPathCapacity, predefinedJvmInstallDir);
        break;
    case InstallDirProgramFiles:
        if (!getProgramsDirectory(folder))
            trace("unable to get Programs File directory for JVM");
        else
            resolved = getVariableDir(installDirVariableText(variable), folder, predefinedJvmInstallDir,
                                      resolvedDirectory);
        break;
    case InstallDirWindows:
        if (!getWindowsDirectory(folder))
            trace("unable to get Windows directory for JVM");
        else
            resolved = getVariableDir(installDirVariableText(variable), folder, predefinedJvmInstallDir,
                                      resolvedDirectory);
        break;
    case InstallDirApp:
        getCurrentDir(folder, CurrentDirCapacity);
        resolved = joinPath(resolvedDirectory, JvmInstallPathCapacity, folder, JvmDir);
        break;
    default:
        trace("unknown variable used to install the JVM");
        break;
    }

    // A "?" stands for a letter the code page could not write: the text
    // names no folder (the folders of the variables come in a usable form).
    if (resolved && hasLostLetter(resolvedDirectory)) {
        trace("JVM folder name lost letters in the code page", resolvedDirectory);
        resolved = 0;
    }
    if (resolved) {
        trace("installing JVM in", resolvedDirectory);
        return 1;
    }
    trace("unable to install JVM in", resolvedDirectory);
    return 0;
}

Flag InstallJvm::getVariableDir(const char *variable, const char *variableValue, const char *predefinedJvmInstallDir,
                                char *resolvedDirectory)
{
    VariableDirResult result = resolveVariableDir(variable, variableValue, predefinedJvmInstallDir, resolvedDirectory,
                                                  JvmInstallPathCapacity);
    if (result == VariableDirNoSeparator) {
        trace("invalid predefined directory for JVM", predefinedJvmInstallDir);
        return 0;
    }
    if (result == VariableDirNothingAfter) {
        trace("invalid default jvm install directory", predefinedJvmInstallDir);
        return 0;
    }
    char pattern[64];
    textFormat(pattern, sizeof pattern, "%s\\", variable);
    trace("predefinedJvmInstallDir != testDir", pattern);
    if (result != VariableDirResolved)
        return 0; // a cut folder would be another folder
    trace("trying to install JVM into", resolvedDirectory);
    return 1;
}

Flag InstallJvm::createPredeterminedJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath)
{
    trace("creating predefined jvm dir", targetDirectory);

    // every level of the folder, left to right, on a copy ending in a back slash
    char levels[JvmInstallPathCapacity + 1];
    textCopy(levels, sizeof levels, targetDirectory);
    size_t length = strlen(levels);
    if (length == 0 || levels[length - 1] != '\\')
        textAppend(levels, sizeof levels, "\\");
    char *last = NULL;
    for (char *separator = strchr(levels, '\\'); separator; separator = strchr(separator + 1, '\\')) {
        *separator = '\0';
        if (levels[0] && !pathExists(levels) && !addDirectory(levels)) {
            *separator = '\\';
            return 0;
        }
        last = levels[0] ? separator : last;
        *separator = '\\';
    }
    // the folder itself must be a folder: a file of that name cannot
    // receive the JVM
    if (last) {
        *last = '\0';
        if (!folderExists(levels)) {
            trace("unable to add directory", levels);
            return 0;
        }
    }

    // every missing level was made afresh; a folder that was there already
    // must show that only administrators change it before it is tested
    if (runIsElevated() && last && !jvmFolderMayBeUsed(this, levels))
        return 0;

    JvmOk jvmOk;
    jvmOk.setHwnd(hwndStatus);
    existingJvmFound = jvmOk.jvmCorrectVersion(request, targetDirectory, jvmPath);
    return existingJvmFound || mayUnpackInto(this, targetDirectory);
}

// A candidate of the Windows default that already exists: its JVM decides
// whether it is kept.
static Flag keepValidCandidate(InstallJvm *installer, const JvmRequest *request, const char *candidate,
                               char *targetDirectory, char *jvmPath)
{
    installer->trace("found a possible directory", candidate);
    Flag valid = (!runIsElevated() || jvmFolderMayBeUsed(installer, candidate)) &&
                 installer->foundValidJvm(request, candidate, jvmPath);
    installer->existingJvmFound = valid;
    if (valid)
        textCopy(targetDirectory, JvmInstallPathCapacity, candidate);
    installer->trace("directory ok", valid);
    installer->trace("discovered jvm", installer->existingJvmFound);
    return valid;
}

Flag InstallJvm::createWinJvmDirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath)
{
    const char *jvmVersion = request->packaged.jvmVersion;
    const char *jvmType = request->launcher.jvmType;
    char head[JvmVersionPartCapacity];
    char micro[JvmVersionPartCapacity];
    parseVersion(jvmVersion, head, micro);

    char programs[JvmInstallPathCapacity];
    char drive[JvmInstallPathCapacity];
    drive[0] = '\0';
    if (getProgramsDirectory(programs)) {
        const char *colon = strchr(programs, ':');
        if (colon)
            textCopyN(drive, sizeof drive, programs, (size_t)(colon - programs) + 1);
        textCopy(targetDirectory, JvmInstallPathCapacity, programs);

        char name[JvmInstallPathCapacity];
        bool javaSoftKind = strcmp(jvmType, JreType) == 0 || strcmp(jvmType, JdkType) == 0 ||
                            strcmp(jvmType, PluginType) == 0;
        bool made;
        if (javaSoftKind) {
            textFormat(name, sizeof name, "%s%s", jvmType, head);
            made = addDirectory(targetDirectory, JavaSoftDir) && addDirectory(targetDirectory, name);
        } else {
            textFormat(name, sizeof name, "JVM%s", head);
            made = addDirectory(targetDirectory, name);
        }
        if (!made) {
            trace("Unable to create: ", targetDirectory);
            textFormat(name, sizeof name, "Java%s", head);
            made = addDirectory(targetDirectory, name);
        }

        char candidate[JvmInstallPathCapacity];
        textFormat(name, sizeof name, "%s.%s", head, micro);
        if (made && joinPath(candidate, sizeof candidate, targetDirectory, name)) {
            // first candidate: W\head.micro
            char chosen[JvmInstallPathCapacity];
            if (!pathExists(candidate)) {
                textCopy(chosen, sizeof chosen, targetDirectory);
                if (addDirectory(chosen, jvmVersion) && mayUnpackInto(this, chosen)) {
                    textCopy(targetDirectory, JvmInstallPathCapacity, chosen);
                    return 1;
                }
            } else if (keepValidCandidate(this, request, candidate, targetDirectory, jvmPath)) {
                return 1;
            }
            // second candidate: W\jvmVersion
            if (joinPath(candidate, sizeof candidate, targetDirectory, jvmVersion)) {
                if (!pathExists(candidate)) {
                    textFormat(name, sizeof name, "Jvm%s", jvmVersion);
                    textCopy(chosen, sizeof chosen, targetDirectory);
                    if (addDirectory(chosen, name) && mayUnpackInto(this, chosen)) {
                        textCopy(targetDirectory, JvmInstallPathCapacity, chosen);
                        return 1;
                    }
                } else if (keepValidCandidate(this, request, candidate, targetDirectory, jvmPath)) {
                    return 1;
                }
            }
        }
    }

    // the "jvm" tree on the drive of the programs folder, else in the
    // Windows folder
    textCopy(targetDirectory, JvmInstallPathCapacity, drive);
    if (createJvmSubdirectory(request, targetDirectory, jvmPath))
        return 1;
    textCopy(targetDirectory, JvmInstallPathCapacity, homeDirectory);
    return createJvmSubdirectory(request, targetDirectory, jvmPath);
}

Flag InstallJvm::createJvmSubdirectory(const JvmRequest *request, char *targetDirectory, char *jvmPath)
{
    // No folder (an empty search-path entry, a programs folder without a
    // drive) means the current folder, named in full: the JVM's home goes
    // into the registry and must not depend on the current folder.
    if (!targetDirectory[0])
        getCurrentDir(targetDirectory, CurrentDirCapacity);

    char head[JvmVersionPartCapacity];
    char micro[JvmVersionPartCapacity];
    parseVersion(request->packaged.jvmVersion, head, micro);
    char kind[JvmInstallPathCapacity];
    textFormat(kind, sizeof kind, "%s%s", request->launcher.jvmType, head);
    textLowerAscii(kind);

    Flag made = addDirectory(targetDirectory, JvmDir) && addDirectory(targetDirectory, kind);
    if (made) {
        char candidate[JvmInstallPathCapacity];
        if (!joinPath(candidate, sizeof candidate, targetDirectory, head) || !pathExists(candidate)) {
            made = addDirectory(targetDirectory, head);
        } else if (foundValidJvm(request, targetDirectory, jvmPath)) {
            existingJvmFound = 1;
        } else if (!joinPath(candidate, sizeof candidate, targetDirectory, kind) || !pathExists(candidate)) {
            made = addDirectory(targetDirectory, kind);
        } else {
            existingJvmFound = foundValidJvm(request, targetDirectory, jvmPath);
        }
    }
    if (made && !existingJvmFound && !mayUnpackInto(this, targetDirectory))
        made = 0;
    if (!made) {
        trace("unable to create jvm subdirectory in", targetDirectory);
        trace("finished createJvmSubdirectory; ok", (Flag)0);
        return 0;
    }
    trace("created jvm subdirectory in", targetDirectory);
    trace("finished createJvmSubdirectory; ok", (Flag)1);
    return 1;
}

Flag InstallJvm::foundValidJvm(const JvmRequest *request, const char *directory, char *jvmPath)
{
    JvmOk jvmOk;
    jvmOk.setHwnd(hwndStatus);
    Flag valid = jvmOk.jvmCorrectVersion(request, directory, jvmPath);
    if (!valid)
        trace(directory, " doesn't have correct version");
    return valid;
}

Flag InstallJvm::addDirectory(char *directory, const char *name)
{
    char path[JvmInstallPathCapacity];
    if (!joinPath(path, sizeof path, directory, name)) {
        trace("unable to add directory", name);
        return 0;
    }
    Flag claimed = 1;
    if (runIsElevated())
        claimed = claimJvmFolderLevel(this, path);
    else
        _mkdir(path);
    // an existing folder counts as made (in an elevated run only one that
    // passes the rule); a file of that name does not
    if (!claimed || !isDir(path)) {
        trace("unable to add directory", path);
        return 0;
    }
    textCopy(directory, JvmInstallPathCapacity, path);
    return 1;
}

Flag InstallJvm::addDirectory(const char *path)
{
    char directory[JvmInstallPathCapacity];
    directory[0] = '\0';
    return addDirectory(directory, path);
}

void InstallJvm::deleteTempJvmDir(const char *directory)
{
    char jvmFolder[JvmInstallPathCapacity];
    if (joinPath(jvmFolder, sizeof jvmFolder, directory, JvmDir) && pathExists(jvmFolder))
        delDirTree(jvmFolder);
}
