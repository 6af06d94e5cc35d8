#include "cleanup/RemovalRules.h"

static bool hasKey(const FileKey *key)
{
    return key->volume || key->indexHigh || key->indexLow;
}

static bool sameKey(const FileKey *a, const FileKey *b)
{
    return a->volume == b->volume && a->indexHigh == b->indexHigh && a->indexLow == b->indexLow;
}

RemovalStart judgeRemovalStart(const RemovalStartFacts *facts)
{
    if (!facts->opened)
        return facts->missing ? RemovalStartGone : RemovalStartUnknown;
    if (facts->link)
        return RemovalStartLinked;
    if (!hasKey(&facts->checked) || !hasKey(&facts->found))
        return RemovalStartUnknown;
    if (!sameKey(&facts->checked, &facts->found) || !facts->folder)
        return RemovalStartReplaced;
    return RemovalStartChecked;
}

const char *removalStartText(RemovalStart start)
{
    switch (start) {
    case RemovalStartChecked:
        return "the folder is the one checked";
    case RemovalStartGone:
        return "the folder is gone already";
    case RemovalStartReplaced:
        return "the folder was replaced after its check (another folder or file has its name now)";
    case RemovalStartLinked:
        return "the folder was replaced after its check by a link";
    case RemovalStartUnknown:
        return "the folder cannot be compared with the one checked";
    }
    return "";
}

RemovalEntryAction decideRemovalEntry(const RemovalEntryFacts *facts)
{
    if (facts->dotEntry)
        return RemovalPassOver;
    if (facts->kept)
        return RemovalKeep;
    if (!facts->opened)
        return RemovalLeaveUnopened;
    if (facts->openedLink)
        return RemovalDeleteLink;
    // the listing saw a link, or the handle reached another path: the system
    // went through a link, and that handle is what it leads to
    if (facts->listedLink || facts->openedElsewhere)
        return RemovalLeaveLink;
    if (facts->openedFolder)
        return facts->depth + 1 < RemovalDepthLimit ? RemovalEnter : RemovalTooDeep;
    return RemovalDeleteFile;
}
