#include "util/LinkSafety.h"

#include "util/PathText.h"

static bool startsNoCase(const char *text, const char *prefix)
{
    for (; *prefix; text++, prefix++)
        if (tolower((unsigned char)*text) != tolower((unsigned char)*prefix))
            return false;
    return true;
}

const char *withoutDevicePrefix(const char *path, char *out, size_t capacity)
{
    if (!path)
        return NULL;
    bool device = path[0] == '\\' && path[1] == '\\' && (path[2] == '?' || path[2] == '.') && path[3] == '\\';
    if (!device)
        return path;
    const char *rest = path + 4;
    if (!startsNoCase(rest, "UNC\\"))
        return rest;
    // "\\?\UNC\srv\share" is "\\srv\share"
    if (!out || textFormat(out, capacity, "\\\\%s", rest + 4) >= capacity - 1)
        return NULL; // cut: it would name another path
    return out;
}

LinkVerdict judgeOpenedFile(const OpenedFileFacts *facts)
{
    if (facts->directory)
        return LinkNotAFile;
    if (facts->reparsePoint)
        return LinkReparsePoint;
    if (facts->linkCount != 1)
        return LinkSeveralNames;
    if (!facts->finalPath)
        return LinkSafe; // the handle's own facts are all the system gives
    if (!facts->meantPath || !*facts->meantPath)
        return LinkNoPath;
    char finalBuffer[1024], meantBuffer[1024];
    const char *reached = withoutDevicePrefix(facts->finalPath, finalBuffer, sizeof finalBuffer);
    const char *meant = withoutDevicePrefix(facts->meantPath, meantBuffer, sizeof meantBuffer);
    return reached && meant && isSamePathText(reached, meant) ? LinkSafe : LinkElsewhere;
}

const char *linkVerdictText(LinkVerdict verdict)
{
    switch (verdict) {
    case LinkSafe:
        return "a plain file";
    case LinkSeveralNames:
        return "a file with several names (hard link)";
    case LinkReparsePoint:
        return "a link (reparse point)";
    case LinkNotAFile:
        return "a folder";
    case LinkElsewhere:
        return "reached through a link on the way";
    case LinkNoPath:
        return "no path to compare";
    }
    return "";
}

bool ownFileName(const char *name, unsigned number, char *out, size_t capacity)
{
    if (!name || !*name || !out || capacity == 0)
        return false;
    const char *dot = strrchr(name, '.');
    if (!dot || dot == name)
        dot = name + strlen(name);
    size_t stem = (size_t)(dot - name);
    char suffix[16];
    textFormat(suffix, sizeof suffix, "-%u", number);
    if (stem + strlen(suffix) + strlen(dot) + 1 > capacity)
        return false;
    textCopyN(out, capacity, name, stem);
    textAppend(out, capacity, suffix);
    textAppend(out, capacity, dot);
    return true;
}
