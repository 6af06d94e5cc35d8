#include "util/text.h"

#include "security/SecurityTemplate.h"

const char JavaHomeDirSpec[] = "${java.home}";
const char UserHomeDirSpec[] = "${user.home}";

TemplateBase templateBase(const char *pathTemplate, const char **rest)
{
    if (!pathTemplate)
        pathTemplate = "";
    const char *found = strstr(pathTemplate, JavaHomeDirSpec);
    if (found) {
        *rest = found + strlen(JavaHomeDirSpec);
        return TemplateJavaHome;
    }
    found = strstr(pathTemplate, UserHomeDirSpec);
    if (found) {
        *rest = found + strlen(UserHomeDirSpec);
        return TemplateUserHome;
    }
    *rest = pathTemplate;
    return TemplateNoBase;
}

// Copies count bytes of text when they fit; otherwise leaves the buffer empty.
static bool copyWhole(char *buffer, size_t capacity, const char *text, size_t count)
{
    if (count >= capacity) {
        buffer[0] = '\0';
        return false;
    }
    memcpy(buffer, text, count);
    buffer[count] = '\0';
    return true;
}

TemplateForm resolveTemplate(const char *pathTemplate, TemplateBase *base, char *directory,
                             size_t directoryCapacity, char *filename, size_t filenameCapacity)
{
    directory[0] = '\0';
    filename[0] = '\0';
    const char *rest;
    *base = templateBase(pathTemplate, &rest);

    const char *slash = strrchr(rest, '/');
    if (!slash) {
        // "${user.home}.java.policy": the rest is the file name; a template
        // with neither home and no slash names nothing at all
        if (*base == TemplateNoBase)
            return TemplateUnresolved;
        if (!copyWhole(filename, filenameCapacity, rest, strlen(rest)))
            return TemplateUnresolved;
        return TemplateFileOnly;
    }

    if (!copyWhole(filename, filenameCapacity, slash + 1, strlen(slash + 1)))
        return TemplateUnresolved;
    if (*base == TemplateNoBase)
        return TemplateUnresolved; // no home named: installed nowhere
    if (!copyWhole(directory, directoryCapacity, rest, (size_t)(slash - rest))) {
        filename[0] = '\0';
        return TemplateUnresolved;
    }
    return TemplateWithDirectory;
}

bool isUserHomeFileTemplate(const char *pathTemplate)
{
    if (!pathTemplate)
        return false;
    const char *slash = strrchr(pathTemplate, '/');
    size_t length = strlen(UserHomeDirSpec);
    if (!slash || (size_t)(slash - pathTemplate) != length)
        return false;
    for (size_t i = 0; i < length; i++) {
        int a = (unsigned char)pathTemplate[i], b = (unsigned char)UserHomeDirSpec[i];
        if (a >= 'A' && a <= 'Z')
            a += 'a' - 'A';
        if (a != b)
            return false;
    }
    return true;
}

const char *nextPathPart(const char *cursor, size_t *length)
{
    if (!cursor)
        return NULL;
    while (*cursor == '/')
        cursor++;
    if (!*cursor)
        return NULL;
    const char *end = cursor;
    while (*end && *end != '/')
        end++;
    *length = (size_t)(end - cursor);
    return cursor;
}

bool appendPathPart(char *path, size_t capacity, const char *part, size_t length)
{
    size_t used = strlen(path);
    size_t separator = used > 0 ? 1 : 0;
    if (used + separator + length >= capacity)
        return false;
    if (separator)
        path[used++] = '\\';
    memcpy(path + used, part, length);
    path[used + length] = '\0';
    return true;
}

bool isSingleFolderName(const char *name)
{
    if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    return strpbrk(name, "/\\:") == NULL;
}

bool joinSecurityPath(char *path, size_t capacity, const char *folder, const char *name)
{
    if (!folder)
        folder = "";
    if (!name)
        name = "";
    size_t folderLength = strlen(folder), nameLength = strlen(name);
    if (folderLength + 1 + nameLength >= capacity) {
        path[0] = '\0';
        return false;
    }
    memmove(path, folder, folderLength);
    path[folderLength] = '\\';
    memmove(path + folderLength + 1, name, nameLength);
    path[folderLength + 1 + nameLength] = '\0';
    return true;
}
