#include "util/FolderTrustRule.h"

// FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
// FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL |
// GENERIC_WRITE
const unsigned long FolderChangeRights = 0x2UL | 0x4UL | 0x10UL | 0x40UL | 0x100UL | 0x10000UL | 0x40000UL |
                                         0x80000UL | 0x10000000UL | 0x40000000UL;

bool installingAccountIsTrusted(TokenDefaultOwner defaultOwner)
{
    return defaultOwner == DefaultOwnerIsAccount || defaultOwner == DefaultOwnerOtherGroup;
}

FolderTrustVerdict judgeFolderTrust(const FolderSecuritySummary *summary)
{
    if (!summary)
        return FolderUnreadable;
    if (summary->owner != PrincipalTrusted)
        return FolderOwnerUntrusted;
    if (!summary->hasDacl)
        return FolderWithoutDacl;
    if (summary->truncated || summary->count > FolderTrustMaxEntries)
        return FolderTooManyEntries;
    // Deny entries are not weighed against allow entries: whatever their
    // order, an allow entry of someone else is reason enough to pass over.
    for (size_t i = 0; i < summary->count; i++) {
        const FolderAccessEntry *entry = &summary->entries[i];
        if (!entry->denies && entry->who == PrincipalOther && (entry->mask & FolderChangeRights))
            return FolderOthersMayChange;
    }
    return FolderTrusted;
}

const char *folderTrustText(FolderTrustVerdict verdict)
{
    switch (verdict) {
    case FolderTrusted:
        return "only SYSTEM, Administrators, TrustedInstaller or the installing account can change it";
    case FolderOwnerUntrusted:
        return "its owner is not SYSTEM, Administrators, TrustedInstaller or the installing account as owner of what it creates";
    case FolderWithoutDacl:
        return "it has no DACL: everyone can change it";
    case FolderOthersMayChange:
        return "its DACL lets other accounts change it or what it holds";
    case FolderTooManyEntries:
        return "its DACL has too many entries to judge";
    case FolderUnreadable:
        return "its security descriptor cannot be read";
    case FolderIsLink:
        return "it is a junction, mount point or link";
    case FolderNotAFolder:
        return "it is not a folder";
    case FileNotAFile:
        return "it is not a file";
    }
    return "unknown";
}

static bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

Flag isFolderRoot(const char *path)
{
    if (!path || !path[0])
        return 0;
    if (isDriveLetter(path[0]) && path[1] == ':')
        return path[2] == '\0' || (path[2] == '\\' && path[3] == '\0');
    if (path[0] != '\\' || path[1] != '\\')
        return 0;
    // \\server\share and \\server\share\ : one back slash between two names
    const char *server = path + 2;
    const char *slash = strchr(server, '\\');
    if (!slash || slash == server || slash[1] == '\0' || slash[1] == '\\')
        return 0;
    const char *end = strchr(slash + 1, '\\');
    return !end || end[1] == '\0';
}

Flag parentFolderOf(const char *path, char *out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    out[0] = '\0';
    if (!path)
        return 1;
    size_t length = strlen(path);
    if (length > 0 && path[length - 1] == '\\')
        length--;
    while (length > 0 && path[length - 1] != '\\')
        length--;
    if (length == 0)
        return 1;
    length--; // the back slash itself
    if (length >= capacity)
        return 0;
    textCopyN(out, capacity, path, length);
    return 1;
}
