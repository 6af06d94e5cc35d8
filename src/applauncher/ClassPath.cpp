#include "util/text.h"

#include "applauncher/ClassPath.h"

void growingTextInit(GrowingText *text)
{
    text->data = NULL;
    text->length = 0;
    text->capacity = 0;
    text->failed = 0;
}

void growingTextFree(GrowingText *text)
{
    free(text->data);
    growingTextInit(text);
}

Flag growingTextAppend(GrowingText *text, const char *part, size_t length)
{
    if (text->failed)
        return 0;
    if (text->length + length + 1 > text->capacity) {
        size_t capacity = text->capacity ? text->capacity : 256;
        while (capacity < text->length + length + 1)
            capacity *= 2;
        char *grown = (char *)realloc(text->data, capacity);
        if (!grown) {
            text->failed = 1;
            return 0;
        }
        text->data = grown;
        text->capacity = capacity;
    }
    memcpy(text->data + text->length, part, length);
    text->length += length;
    text->data[text->length] = 0;
    return 1;
}

Flag growingTextAppend(GrowingText *text, const char *part)
{
    return growingTextAppend(text, part, strlen(part));
}

static void emptyText(GrowingText *text)
{
    text->length = 0;
    if (text->data)
        text->data[0] = 0;
}

static Flag isFullPath(const char *entry, size_t length)
{
    if (length >= 2 && isalpha((unsigned char)entry[0]) && entry[1] == ':')
        return 1;
    return length >= 2 && (entry[0] == '\\' || entry[0] == '/') && (entry[1] == '\\' || entry[1] == '/');
}

Flag appendAppPath(const char *appDir, const char *entry, size_t length, GrowingText *out)
{
    if (!isFullPath(entry, length)) {
        growingTextAppend(out, appDir);
        if (out->length && out->data[out->length - 1] != '\\' && length)
            growingTextAppend(out, "\\");
    }
    for (size_t i = 0; i < length; i++)
        growingTextAppend(out, entry[i] == '/' ? "\\" : entry + i, 1);
    return !out->failed;
}

namespace {

struct JarNames {
    char **names;
    size_t count;
    size_t capacity;
    Flag failed;
};

Flag isJarName(const char *name)
{
    size_t length = strlen(name);
    return length > 4 && textCompareNoCase(name + length - 4, ".jar") == 0;
}

Flag collectJar(void *sink, const char *name)
{
    JarNames *jars = (JarNames *)sink;
    if (!isJarName(name))
        return 1;
    if (jars->count == jars->capacity) {
        size_t capacity = jars->capacity ? jars->capacity * 2 : 16;
        char **grown = (char **)realloc(jars->names, capacity * sizeof *grown);
        if (!grown) {
            jars->failed = 1;
            return 0;
        }
        jars->names = grown;
        jars->capacity = capacity;
    }
    char *copy = textDuplicate(name);
    if (!copy) {
        jars->failed = 1;
        return 0;
    }
    jars->names[jars->count++] = copy;
    return 1;
}

int compareNames(const void *first, const void *second)
{
    return strcmp(*(char *const *)first, *(char *const *)second);
}

Flag separate(GrowingText *out)
{
    return out->length ? growingTextAppend(out, ";") : 1;
}

// Every jar of the folder (a full path), in byte order of the names.
Flag appendFolderJars(const char *folder, FolderLister lister, void *context, GrowingText *out)
{
    JarNames jars = {NULL, 0, 0, 0};
    if (lister)
        lister(context, folder, collectJar, &jars);
    if (jars.count)
        qsort(jars.names, jars.count, sizeof *jars.names, compareNames);
    for (size_t i = 0; i < jars.count; i++) {
        separate(out);
        growingTextAppend(out, folder);
        if (out->data[out->length - 1] != '\\')
            growingTextAppend(out, "\\");
        growingTextAppend(out, jars.names[i]);
        free(jars.names[i]);
    }
    free(jars.names);
    return !jars.failed && !out->failed;
}

} // namespace

Flag expandClassPath(const char *appDir, const char *mainJar, const char *entries, FolderLister lister,
                     void *context, GrowingText *out)
{
    emptyText(out);
    const char *lists[] = {mainJar, entries};
    for (int list = 0; list < 2; list++) {
        const char *at = lists[list] ? lists[list] : "";
        while (*at) {
            const char *end = at;
            while (*end && (list == 0 || *end != ';'))
                end++;
            const char *first = at;
            const char *last = end;
            while (first < last && (*first == ' ' || *first == '\t'))
                first++;
            while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
                last--;
            size_t length = (size_t)(last - first);
            if (length && first[length - 1] == '*' &&
                (length == 1 || first[length - 2] == '\\' || first[length - 2] == '/')) {
                GrowingText folder;
                growingTextInit(&folder);
                // the folder without its "\*"
                appendAppPath(appDir, first, length > 1 ? length - 2 : 0, &folder);
                if (folder.failed || !appendFolderJars(folder.data, lister, context, out)) {
                    growingTextFree(&folder);
                    return 0;
                }
                growingTextFree(&folder);
            } else if (length) {
                separate(out);
                appendAppPath(appDir, first, length, out);
            }
            at = *end ? end + 1 : end;
        }
    }
    if (!out->data)
        growingTextAppend(out, "", 0);
    return !out->failed;
}

Flag substituteAppDir(const char *text, const char *appDir, GrowingText *out)
{
    static const char Marker[] = "$APPDIR";
    emptyText(out);
    growingTextAppend(out, "", 0);
    const char *at = text;
    const char *found;
    while ((found = strstr(at, Marker)) != NULL) {
        growingTextAppend(out, at, (size_t)(found - at));
        growingTextAppend(out, appDir);
        at = found + sizeof Marker - 1;
    }
    growingTextAppend(out, at);
    return !out->failed;
}
