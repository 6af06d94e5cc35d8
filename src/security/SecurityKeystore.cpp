#include "util/platform.h"

#include "security/IdentityDatabase.h"
#include "security/LogonName.h"
#include "security/Security.h"
#include "util/WinVersion.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

static const char LibDir[] = "lib";
static const char SecurityDir[] = "security";
static const char JavaSecurityFilename[] = "java.security";
static const char ProfilesDir[] = "profiles";

Flag Security::addCertificate(const char *keystoreTemplate, const char *javaHome, const char *userHome,
                              char *filename, char *destination, Flag backup)
{
    if (!getFilenames(keystoreTemplate, javaHome, userHome, filename, destination)) {
        if (filename[0] && _access(filename, 0) == 0)
            trace("unable to get destination", keystoreTemplate);
        return 0;
    }

    char currentDir[SecurityPathCapacity];
    getCurrentDir(currentDir, sizeof currentDir);
    char source[SecurityPathCapacity];
    if (!joinSecurityPath(source, sizeof source, currentDir, filename))
        return 0;
    textCopy(filename, SecurityPathCapacity, source);

    // Where the JVM's own settings keep the identity database, the keystore
    // goes there and nowhere else.
    char identityDb[SecurityPathCapacity];
    Flag named = getIdentityIdFilename(javaHome, identityDb);
    if (named)
        textCopy(destination, SecurityPathCapacity, identityDb);

    Flag result = copySecurityFile(filename, destination, backup);

    // A keystore straight in the user home also goes into the user's
    // profile folder, where the Plug-in looks for it on profile-enabled
    // Windows.
    if (result && !named && isUserHomeFileTemplate(keystoreTemplate)) {
        char alternate[SecurityPathCapacity];
        if (getAlternateDestination(keystoreTemplate, userHome, alternate)) {
            result = copySecurityFile(filename, alternate, backup);
        } else {
            trace("unable to find login name in registry");
            result = 0;
        }
    }
    return result;
}

Flag Security::getIdentityIdFilename(const char *javaHome, char *path)
{
    path[0] = '\0';
    char properties[SecurityPathCapacity];
    char folder[SecurityPathCapacity];
    if (!joinSecurityPath(folder, sizeof folder, javaHome, LibDir) || !joinSecurityPath(folder, sizeof folder, folder, SecurityDir) ||
        !joinSecurityPath(properties, sizeof properties, folder, JavaSecurityFilename))
        return 0;
    if (_access(properties, 0) != 0)
        return 0;
    FILE *file = fopen(properties, "rt");
    if (!file)
        return 0;
    IdentityDatabaseLine line = readIdentityDatabase(file, path, SecurityPathCapacity);
    fclose(file);

    switch (line) {
    case IdentityDatabaseAbsent:
        return 0;
    case IdentityDatabaseTooLong:
        // The JVM names a place, but not one this set-up can use: the
        // keystore goes nowhere rather than somewhere that JVM never looks.
        trace("identity database line too long in", properties);
        path[0] = '\0';
        return 1;
    case IdentityDatabaseFound:
    default:
        break;
    }

    // A file of the JVM's folder steers where the set-up writes: it may only
    // name a place inside that JVM's own home. Elsewhere the keystore goes
    // nowhere, as for a line too long, rather than where that JVM never looks.
    if (!identityDatabaseInsideHome(path, javaHome)) {
        trace("identity database outside the JVM home not followed", path);
        path[0] = '\0';
        return 1;
    }

    // Its folder is made as one step: its parent must exist already.
    const char *lastBackslash = strrchr(path, '\\');
    if (lastBackslash && lastBackslash > path) {
        char directory[SecurityPathCapacity];
        textCopyN(directory, sizeof directory, path, (size_t)(lastBackslash - path));
        addDirectories("", directory);
    }
    return 1;
}

Flag Security::getAlternateDestination(const char *keystoreTemplate, const char *userHome, char *destination)
{
    if (!isUserHomeFileTemplate(keystoreTemplate))
        return 0;
    const char *file = strrchr(keystoreTemplate, '/') + 1;

    char name[SecurityPathCapacity];
    WinVersion version;
    if (!readLogonName(version.winNT(), name, sizeof name)) {
        trace("unable to find login name in registry");
        return 0;
    }
    if (!isSingleFolderName(name)) {
        // a logon name never holds these; such a value would climb out of
        // the profiles folder
        trace("login name in registry is no folder name", name);
        return 0;
    }

    char relative[SecurityPathCapacity];
    size_t wanted = strlen(ProfilesDir) + 1 + strlen(name);
    if (wanted >= sizeof relative) {
        trace("unable to create security directory", name);
        return 0;
    }
    textFormat(relative, sizeof relative, "%s%c%s", ProfilesDir, '/', name);
    if (!addDirectories(userHome, relative))
        return 0;

    char alternate[SecurityPathCapacity];
    if (!joinSecurityPath(alternate, sizeof alternate, relative, file))
        return 0;
    textCopy(destination, SecurityPathCapacity, alternate);
    return 1;
}
