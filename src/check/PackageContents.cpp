#include "util/text.h"

#include "check/PackageContents.h"
#include "package/PackageFileNames.h"
#include "launch/LineReader.h"
#include "launch/ManifestEntry.h"
#include "security/SecurityTemplate.h"
#include "util/CrtText.h"

static const char ManifestPrefix[] = "Name: ";

static bool isFile(const PackageFiles *files, const char *name)
{
    return isPackageRelativeName(name) && files->probe(files->context, name) == PackageFile;
}

static void checkSelfExtractor(const PackageFiles *files, const char *value, PackageCheck *check)
{
    const char *key = ControlKeys[ControlInstallJvmFrom];
    if (!value[0])
        return;
    // The installer runs the part after the last "/" from the package folder.
    const char *slash = strrchr(value, '/');
    const char *name = slash ? slash + 1 : value;
    if (isFile(files, name))
        return;
    if (!isPackageRelativeName(name))
        addFinding(check, KindMissingFile, QivControlFilename, keyLineOf(check, key), key,
                   "%s: \"%s\" is not a name inside the package; the installer runs the package folder, a back "
                   "slash and \"%s\", which does not exist",
                   key, value, name);
    else if (slash)
        addFinding(check, KindMissingFile, QivControlFilename, keyLineOf(check, key), key,
                   "%s: the installer runs \"%s\" from the package folder (the part up to the last \"/\" is "
                   "dropped), and the package has no such file",
                   key, name);
    else
        addFinding(check, KindMissingFile, QivControlFilename, keyLineOf(check, key), key,
                   "%s: \"%s\" is not in the package: put the JVM's installer there, or let tavrix-pack --runtime "
                   "FOLDER make it from a runtime folder (jlink's output, a vendor's JRE or JDK)",
                   key, name);
}

static void checkSecurityTemplate(const PackageFiles *files, int parameter, const char *value,
                                  PackageCheck *check)
{
    const char *key = ControlKeys[parameter];
    if (!value[0])
        return;
    TemplateBase base;
    char *directory = (char *)malloc(SecurityPathCapacity);
    char *filename = (char *)malloc(SecurityPathCapacity);
    if (!directory || !filename) {
        free(directory);
        free(filename);
        return;
    }
    TemplateForm form = resolveTemplate(value, &base, directory, SecurityPathCapacity, filename,
                                        SecurityPathCapacity);
    if (base == TemplateNoBase) {
        addFinding(check, KindTemplateNoHome, QivControlFilename, keyLineOf(check, key), key,
                   "%s: \"%s\" names neither %s nor %s; the file is installed nowhere", key, value,
                   JavaHomeDirSpec, UserHomeDirSpec);
    } else if (form == TemplateUnresolved) {
        addFinding(check, KindTemplateNoFile, QivControlFilename, keyLineOf(check, key), key, "%s: a part of \"%s\" is too long to install", key,
                   value);
    } else if (!filename[0]) {
        addFinding(check, KindTemplateNoFile, QivControlFilename, keyLineOf(check, key), key, "%s: \"%s\" ends without a file name", key, value);
    } else if (form == TemplateFileOnly && base == TemplateJavaHome) {
        addFinding(check, KindTemplateNoFile, QivControlFilename, keyLineOf(check, key), key,
                   "%s: \"%s\" has no \"/\" after %s, so it names no place under it; write %s/%s", key, value,
                   JavaHomeDirSpec, JavaHomeDirSpec, filename);
    } else if (!isFile(files, filename)) {
        addFinding(check, KindMissingFile, QivControlFilename, keyLineOf(check, key), key, "%s: the file \"%s\" is not in the package", key, filename);
    }
    // The system policy is installed only when its template, read as a path
    // in the unpack folder, names something there.
    if (parameter == ControlSystemSecurity && base != TemplateNoBase &&
        (!isPackageRelativeName(value) || files->probe(files->context, value) == PackageMissing))
        addFinding(check, KindSystemPolicySkipped, QivControlFilename, keyLineOf(check, key), key,
                   "%s: the installer installs the system policy only when \"%s\" also names a path in the "
                   "package, and none is there: nothing will be installed",
                   key, value);
    free(directory);
    free(filename);
}

void checkNamedFiles(const PackageFiles *files, const ControlReading *reading, PackageCheck *check, Flag archiveMade)
{
    if (!reading->read)
        return;
    if (!archiveMade)
        checkSelfExtractor(files, reading->parameters[ControlInstallJvmFrom], check);
    static const int Templates[] = {ControlSystemSecurity, ControlUserSecurity, ControlIdentityDb};
    for (unsigned i = 0; i < sizeof Templates / sizeof Templates[0]; i++)
        checkSecurityTemplate(files, Templates[i], reading->parameters[Templates[i]], check);
}

void checkPackageParts(const PackageFiles *files, Flag packSource, PackageCheck *check)
{
    if (!isFile(files, InstallJarFilename))
        addFinding(check, KindNoInstallJar, "", 0, InstallJarFilename,
                   "install.jar is not in the package: the wizard cannot start");
    if (packSource)
        return; // tavrix-pack adds the rest
    if (!isFile(files, TestJvmFilename))
        addFinding(check, KindNoTestClass, "", 0, TestJvmFilename,
                   "TestJvm.class is not in the package: every installed JVM whose launcher exists is accepted "
                   "without a test run, whatever its version (tavrix-pack adds one)");
    if (!isFile(files, CleanupProgramFilename))
        addFinding(check, KindNoCleanup, "", 0, CleanupProgramFilename,
                   "cleanup.exe is not in the package: nothing removes the unpack folder after the install "
                   "(tavrix-pack adds it)");
    if (!isFile(files, StartDirFilename))
        addFinding(check, KindNoStartDir, "", 0, StartDirFilename,
                   "startdir.txt is not in the package: the logs are not copied to the folder the install was "
                   "started from (a setup program made by tavrix-pack writes it)");
}

void checkManifest(const PackageFiles *files, PackageCheck *check)
{
    char *bytes = NULL;
    size_t length = 0;
    if (files->read(files->context, ManifestFilename, &bytes, &length) != PackageFile)
        return;
    size_t textLength = 0;
    char *text = crtTextAsRead(bytes, length, CrtTextMode, &textLength);
    free(bytes);
    FILE *stream = text ? openTextStream(text, textLength) : NULL;
    if (!stream) {
        free(text);
        return;
    }
    char line[ManifestLineCapacity];
    char name[ManifestLineCapacity];
    unsigned number = 0;
    long position = 0;
    LineResult read;
    while ((read = readWholeLine(stream, line, sizeof line)) != LineEndOfFile) {
        number++;
        long start = position;
        position = ftell(stream);
        if (read == LineTooLong) {
            if (textLength - (size_t)start >= strlen(ManifestPrefix) &&
                memcmp(text + start, ManifestPrefix, strlen(ManifestPrefix)) == 0)
                addFinding(check, KindManifestRefused, ManifestFilename, number, "",
                           "the \"Name: \" line is longer than %d characters: the clean-up passes over it and "
                           "the file stays",
                           (int)ManifestLineCapacity - 1);
            continue;
        }
        switch (manifestEntry(line, name, sizeof name)) {
        case ManifestOutside: {
            char shown[120];
            textCopyN(shown, sizeof shown, name, 100);
            addFinding(check, KindManifestRefused, ManifestFilename, number, shown,
                       "\"%s\" is not a name inside the unpack folder (absolute, a drive, a share, or climbing "
                       "out with \"..\"): the clean-up does not delete it",
                       shown);
            break;
        }
        case ManifestTooLong:
            addFinding(check, KindManifestRefused, ManifestFilename, number, "",
                       "the name is longer than %d characters: the clean-up passes over it and the file stays",
                       (int)ManifestLineCapacity - 1);
            break;
        case ManifestFile:
        case ManifestNoEntry:
            break;
        }
    }
    fclose(stream);
    free(text);
}
