// The text rules of the security set-up's path templates, free of platform
// calls: "${java.home}/lib/security/java.policy" names a file under the Java
// home, "${user.home}/.java.policy" one under the user home. The folders on
// the way are separated by forward slashes; the last part is the file name,
// which the package carries in the unpack folder.
#ifndef TAVRIX_SECURITY_SECURITYTEMPLATE_H
#define TAVRIX_SECURITY_SECURITYTEMPLATE_H

#include "util/text.h"

// Every path of the security set-up fits a buffer of this many bytes,
// terminator included. A path that would not fit is refused, never cut: a cut
// path names another file.
enum { SecurityPathCapacity = 5001 };

extern const char JavaHomeDirSpec[]; // "${java.home}"
extern const char UserHomeDirSpec[]; // "${user.home}"

enum TemplateBase { TemplateNoBase, TemplateJavaHome, TemplateUserHome };

enum TemplateForm {
    // Nothing to install: neither home is named, or a part is too long.
    TemplateUnresolved,
    // No forward slash after the home: the rest is the file name alone.
    TemplateFileOnly,
    // A folder chain under the home, then the file name.
    TemplateWithDirectory,
};

// Which home the template starts from ("${java.home}" is looked for first;
// text before the prefix is ignored) and where the text after it begins.
// Without either prefix the rest is the whole template.
TemplateBase templateBase(const char *pathTemplate, const char **rest);

// Reads a template: its home, the folder part between the home and the last
// forward slash, and the file name after that slash. A template that names
// neither home is never installed anywhere; when it holds a forward slash the
// file name after the last one is still reported, so the caller can say that
// the package's file found no destination. directory and filename are always
// terminated; on TemplateUnresolved the directory is empty.
TemplateForm resolveTemplate(const char *pathTemplate, TemplateBase *base, char *directory,
                             size_t directoryCapacity, char *filename, size_t filenameCapacity);

// True when the template is exactly the user home, a forward slash and a
// file name: "${user.home}/identitydb.obj" (the home compared ignoring case).
bool isUserHomeFileTemplate(const char *pathTemplate);

// The parts of a forward-slash path, empty parts skipped: returns the start
// of the next part at or after cursor and its length, or null when none is
// left. Continue from the returned start plus the length.
const char *nextPathPart(const char *cursor, size_t *length);

// Appends a back slash (unless path is empty) and length bytes of part.
// False, with path unchanged, when the result would not fit.
bool appendPathPart(char *path, size_t capacity, const char *part, size_t length);

// folder, a back slash and name, into path; false, with path empty, when
// the result would not fit.
bool joinSecurityPath(char *path, size_t capacity, const char *folder, const char *name);

// True when name can stand as one folder name under "profiles": not empty,
// not "." or "..", and free of slashes, back slashes and colons, so it
// cannot climb out of that folder or name a drive.
bool isSingleFolderName(const char *name);

#endif
