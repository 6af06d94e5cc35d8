// The Java security set-up: installs the system policy, the user policy and
// the keystore that the control file names into the JVM's home and the
// user's home. An existing file is never overwritten: it is left alone, or,
// for the Java Plug-in, first backed up under a free numbered name and the
// backup recorded in "changes.txt".
#ifndef TAVRIX_SECURITY_SECURITY_H
#define TAVRIX_SECURITY_SECURITY_H

#include "report/Trace.h"
#include "security/SecurityTemplate.h"

// Every path buffer handed to these operations holds SecurityPathCapacity
// (5001) bytes.
class Security : public Trace {
public:
    Security() {}
    ~Security() {}

    // The whole set-up; the result of the last step performed (true when none
    // was asked for).
    Flag addSecurity(const char *systemSecurity, const char *userSecurity, const char *identityDb,
                     const char *javaHome, const char *homeDirectory, Flag backup);

    // Resolves a path template: the package's file name and its destination.
    Flag getFilenames(const char *pathTemplate, const char *javaHome, const char *userHome, char *filename,
                      char *destination);

    // Creates the folder chain of a forward-slash path under base; on success
    // the full path (back slashes) replaces the relative path.
    Flag addDirectories(const char *base, char *relativePath);

    // Installs one file unless the destination exists; with the backup flag an
    // existing destination is backed up and replaced.
    Flag copySecurityFile(const char *source, const char *destination, Flag backup);

    // Copies an existing file to its next free backup name, removes it and
    // records the change. False leaves the file where and as it was.
    Flag backupFile(const char *path);

    // Appends one line to "changes.txt" in the current folder.
    Flag logSystemChange(const char *line);

    // Installs the keystore: where the JVM's "java.security" says, otherwise
    // into the user home and the user's profile folder.
    Flag addCertificate(const char *keystoreTemplate, const char *javaHome, const char *userHome, char *filename,
                        char *destination, Flag backup);

    // The identity database path named in the JVM's lib\security\java.security.
    Flag getIdentityIdFilename(const char *javaHome, char *path);

    // The keystore's place in the user's profile folder:
    // user home\profiles\<logon name>\<file>.
    Flag getAlternateDestination(const char *keystoreTemplate, const char *userHome, char *destination);

private:
    Flag backupFile(const char *path, char *backupName);

    Security(const Security &);
    Security &operator=(const Security &);
};

#endif
