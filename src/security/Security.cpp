#include "util/platform.h"

#include "security/Security.h"
#include "security/SecurityPath.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

// A destination that is a folder, or ends in a separator, names no file: an
// install there would report success without installing anything.
static bool namesFolder(const char *path)
{
    size_t length = strlen(path);
    return path[length - 1] == '\\' || path[length - 1] == '/' || isDir(path);
}

Flag Security::addSecurity(const char *systemSecurity, const char *userSecurity, const char *identityDb,
                           const char *javaHome, const char *homeDirectory, Flag backup)
{
    Flag result = 1;
    char filename[SecurityPathCapacity];
    char destination[SecurityPathCapacity];

    // The system policy is installed only when its template, read as a path
    // in the unpack folder, names something there.
    if (systemSecurity && *systemSecurity && pathExists(systemSecurity)) {
        if (getFilenames(systemSecurity, javaHome, homeDirectory, filename, destination)) {
            result = copySecurityFile(filename, destination, backup);
        } else {
            if (filename[0] && pathExists(filename))
                trace("unable to get destination", systemSecurity);
            result = 1;
        }
    }

    // A user policy that does not resolve (its file is not in the package)
    // leaves the result as it is, without a trace.
    if (userSecurity && *userSecurity && getFilenames(userSecurity, javaHome, homeDirectory, filename, destination))
        result = copySecurityFile(filename, destination, backup);

    if (identityDb && *identityDb)
        result = addCertificate(identityDb, javaHome, homeDirectory, filename, destination, backup);

    return result;
}

Flag Security::getFilenames(const char *pathTemplate, const char *javaHome, const char *userHome, char *filename,
                            char *destination)
{
    filename[0] = '\0';
    destination[0] = '\0';
    TemplateBase base;
    char directory[SecurityPathCapacity];
    TemplateForm form =
        resolveTemplate(pathTemplate, &base, directory, sizeof directory, filename, SecurityPathCapacity);
    const char *home = base == TemplateJavaHome ? javaHome : userHome;
    if (!home)
        home = "";

    switch (form) {
    case TemplateFileOnly:
        // "${java.home}java.policy" resolves to no destination, so its copy
        // fails; "${user.home}.java.policy" goes straight into the user home
        if (base == TemplateJavaHome)
            return 1;
        return joinSecurityPath(destination, SecurityPathCapacity, home, filename);
    case TemplateWithDirectory:
        if (!pathExists(filename))
            return 0;
        if (!addDirectories(home, directory))
            return 0;
        return joinSecurityPath(destination, SecurityPathCapacity, directory, filename);
    case TemplateUnresolved:
    default:
        return 0;
    }
}

Flag Security::addDirectories(const char *base, char *relativePath)
{
    if (!base)
        base = "";
    char full[SecurityPathCapacity];
    bool fits = textCopy(full, sizeof full, base) == strlen(base);

    const char *cursor = relativePath;
    const char *part;
    size_t length;
    while (fits && (part = nextPathPart(cursor, &length)) != NULL) {
        fits = appendPathPart(full, sizeof full, part, length);
        if (fits)
            _mkdir(full); // an existing folder is fine; the test below decides
        cursor = part + length;
    }

    if (fits && pathExists(full)) {
        textCopy(relativePath, SecurityPathCapacity, full);
        return 1;
    }
    trace("unable to create security directory", fits ? full : relativePath);
    return 0;
}

Flag Security::copySecurityFile(const char *source, const char *destination, Flag backup)
{
    if (!destination || !*destination)
        return 0;
    if (namesFolder(destination)) {
        trace("security destination is a folder", destination);
        return 0;
    }
    if (pathCrossesReparsePoint(destination)) {
        trace("security file not written through a link or junction", destination);
        return 0;
    }

    char backupName[SecurityPathCapacity];
    backupName[0] = '\0';
    if (backup && pathExists(source) && pathExists(destination)) {
        // A backup that fails leaves the file in place, and the package's
        // file is not installed over it.
        if (!backupFile(destination, backupName))
            return 0;
    }

    // An existing file is never overwritten.
    if (pathExists(destination))
        return 1;

    Flag copied = copyFile(source, destination);
    if (!copied && backupName[0]) {
        // the original goes back where it was
        if (rename(backupName, destination) == 0)
            trace("security file restored", destination);
    }
    return copied;
}
