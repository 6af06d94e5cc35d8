// Fuzzes the security set-up's reading of a path template from the control
// file ("${java.home}/lib/security/java.policy", "${user.home}/...") with the
// homes it is resolved against: the template, the folder and file name it
// splits into, the folder chain built under the home, the destination and
// its numbered backup name, all in the set-up's 5001-byte path buffers; and
// the keystore's alternate destination under "profiles" with the logon name
// from the registry.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "security/BackupText.h"
#include "security/SecurityTemplate.h"
#include "util/text.h"

enum { Fields = 4 };

static char *texts[Fields]; // template, Java home, user home, logon name
static char *directory, *filename, *full, *destination, *backup, *relative;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < Fields; i++)
        texts[i] = (char *)malloc(SecurityPathCapacity);
    directory = (char *)malloc(SecurityPathCapacity);
    filename = (char *)malloc(SecurityPathCapacity);
    full = (char *)malloc(SecurityPathCapacity);
    destination = (char *)malloc(SecurityPathCapacity);
    backup = (char *)malloc(SecurityPathCapacity);
    relative = (char *)malloc(SecurityPathCapacity);
    return 0;
}

static void checkPath(const char *path)
{
    if (strlen(path) >= SecurityPathCapacity)
        __builtin_trap();
}

// The folder chain under base, part by part, as the set-up creates it.
static bool buildFolders(const char *base, const char *chain)
{
    bool fits = textCopy(full, SecurityPathCapacity, base) == strlen(base);
    const char *cursor = chain;
    const char *part;
    size_t length;
    while (fits && (part = nextPathPart(cursor, &length)) != NULL) {
        if (length == 0 || memchr(part, '/', length))
            __builtin_trap();
        fits = appendPathPart(full, SecurityPathCapacity, part, length);
        checkPath(full);
        cursor = part + length;
    }
    return fits;
}

// Input: one byte (the backup number), then the template, the Java home,
// the user home and the logon name, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    int number = 1 + data[0] * 4; // 1 to 1021: the last ones beyond .999
    const char *rest = (const char *)data + 1, *end = (const char *)data + size;
    for (int i = 0; i < Fields; i++) {
        const char *stop = (const char *)memchr(rest, '\0', (size_t)(end - rest));
        if (!stop)
            stop = end;
        textCopyN(texts[i], SecurityPathCapacity, rest, (size_t)(stop - rest));
        rest = stop < end ? stop + 1 : end;
    }
    const char *pathTemplate = texts[0];

    TemplateBase base;
    TemplateForm form =
        resolveTemplate(pathTemplate, &base, directory, SecurityPathCapacity, filename, SecurityPathCapacity);
    checkPath(directory);
    checkPath(filename);
    if (strchr(filename, '/') || (form == TemplateUnresolved && directory[0]))
        __builtin_trap();
    const char *home = base == TemplateJavaHome ? texts[1] : texts[2];
    destination[0] = '\0';
    if (form == TemplateFileOnly) {
        joinSecurityPath(destination, SecurityPathCapacity, home, filename);
    } else if (form == TemplateWithDirectory && buildFolders(home, directory)) {
        textCopy(directory, SecurityPathCapacity, full);
        joinSecurityPath(destination, SecurityPathCapacity, directory, filename);
    }
    checkPath(destination);
    if (backupFileName(destination, number, backup, SecurityPathCapacity)) {
        checkPath(backup);
        if (number > LastBackupNumber)
            __builtin_trap();
    } else if (backup[0]) {
        __builtin_trap();
    }

    // the keystore's alternate place: profiles\<logon name>\<file>
    if (isUserHomeFileTemplate(pathTemplate) && isSingleFolderName(texts[3])) {
        const char *file = strrchr(pathTemplate, '/') + 1;
        const char *name = texts[3];
        if (strpbrk(name, "/\\:") || strcmp(name, "..") == 0)
            __builtin_trap();
        if (strlen("profiles") + 1 + strlen(name) < SecurityPathCapacity) {
            textFormat(relative, SecurityPathCapacity, "%s%c%s", "profiles", '/', name);
            if (buildFolders(texts[2], relative)) {
                textCopy(relative, SecurityPathCapacity, full);
                joinSecurityPath(destination, SecurityPathCapacity, relative, file);
                checkPath(destination);
            }
        }
    }
    return 0;
}
