#include "util/FolderTrust.h"

#include <aclapi.h>

#include "util/ProtectedFolderSddl.h"
#include "util/SafeWrite.h"

const char ProtectedSharedFolderSddl[] = TAVRIX_PROTECTED_SHARED_FOLDER_SDDL;

enum { FilePathCapacity = 5001 }; // a JVM launcher's path capacity

// TrustedInstaller: NT SERVICE\TrustedInstaller, the owner of the system's
// own folders.
static const DWORD TrustedInstallerRids[] = {956008885, 3418522649u, 1831038044, 1853292631, 2271478464u};

static bool isTrustedInstaller(PSID sid)
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID installer = NULL;
    if (!AllocateAndInitializeSid(&ntAuthority, 6, SECURITY_SERVICE_ID_BASE_RID, TrustedInstallerRids[0],
                                  TrustedInstallerRids[1], TrustedInstallerRids[2], TrustedInstallerRids[3],
                                  TrustedInstallerRids[4], 0, 0, &installer))
        return false;
    bool same = EqualSid(sid, installer) != 0;
    FreeSid(installer);
    return same;
}

static bool isTrustedByItself(PSID sid)
{
    return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
           isTrustedInstaller(sid);
}

static TokenDefaultOwner defaultOwnerOf(const FolderTrustToken *token)
{
    if (!token || !token->account || !token->defaultOwner || !IsValidSid(token->defaultOwner))
        return DefaultOwnerUnknown;
    if (EqualSid(token->account, token->defaultOwner))
        return DefaultOwnerIsAccount;
    return isTrustedByItself(token->defaultOwner) ? DefaultOwnerTrustedByItself : DefaultOwnerOtherGroup;
}

// The installing account counts only as installingAccountIsTrusted says.
static bool isTrustedAccount(PSID sid, const FolderTrustToken *token)
{
    return token && token->account && EqualSid(sid, token->account) &&
           installingAccountIsTrusted(defaultOwnerOf(token));
}

static TrustPrincipal principalOf(PSID sid, const FolderTrustToken *token)
{
    if (!sid || !IsValidSid(sid))
        return PrincipalOther;
    if (isTrustedByItself(sid) || isTrustedAccount(sid, token))
        return PrincipalTrusted;
    if (IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinCreatorGroupSid) ||
        IsWellKnownSid(sid, WinCreatorOwnerRightsSid))
        return PrincipalCreator;
    return PrincipalOther;
}

// The SID of an access entry: it follows the mask in the plain entries and,
// in the object entries, the flags and whichever of the two GUIDs are present.
static PSID entrySid(ACE_HEADER *header)
{
    switch (header->AceType) {
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE: {
        ACCESS_ALLOWED_OBJECT_ACE *object = (ACCESS_ALLOWED_OBJECT_ACE *)header;
        BYTE *sid = (BYTE *)&object->ObjectType;
        if (object->Flags & ACE_OBJECT_TYPE_PRESENT)
            sid += sizeof(GUID);
        if (object->Flags & ACE_INHERITED_OBJECT_TYPE_PRESENT)
            sid += sizeof(GUID);
        return (PSID)sid;
    }
    default:
        return (PSID) & ((ACCESS_ALLOWED_ACE *)header)->SidStart;
    }
}

static bool deniesAccess(BYTE type)
{
    return type == ACCESS_DENIED_ACE_TYPE || type == ACCESS_DENIED_OBJECT_ACE_TYPE ||
           type == ACCESS_DENIED_CALLBACK_ACE_TYPE || type == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE;
}

void summariseFolderSecurity(PSECURITY_DESCRIPTOR descriptor, const FolderTrustToken *token,
                             FolderSecuritySummary *summary)
{
    ZeroMemory(summary, sizeof *summary);
    summary->owner = PrincipalOther;
    PSID owner = NULL;
    BOOL defaulted = FALSE;
    if (descriptor && GetSecurityDescriptorOwner(descriptor, &owner, &defaulted))
        summary->owner = principalOf(owner, token);
    BOOL present = FALSE;
    PACL dacl = NULL;
    if (!descriptor || !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || !dacl)
        return; // no DACL: everyone may do everything
    summary->hasDacl = true;
    for (DWORD i = 0; i < dacl->AceCount; i++) {
        if (summary->count == FolderTrustMaxEntries) {
            summary->truncated = true;
            return;
        }
        void *ace = NULL;
        if (!GetAce(dacl, i, &ace)) {
            summary->truncated = true; // an entry that cannot be read is not judged away
            return;
        }
        ACE_HEADER *header = (ACE_HEADER *)ace;
        FolderAccessEntry *entry = &summary->entries[summary->count++];
        entry->denies = deniesAccess(header->AceType);
        entry->inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
        entry->mask = ((ACCESS_ALLOWED_ACE *)header)->Mask;
        entry->who = principalOf(entrySid(header), token);
    }
}

FolderTrustVerdict folderTrustOfDescriptor(PSECURITY_DESCRIPTOR descriptor, const FolderTrustToken *token)
{
    if (!descriptor)
        return FolderUnreadable;
    FolderSecuritySummary *summary = (FolderSecuritySummary *)malloc(sizeof *summary);
    if (!summary)
        return FolderUnreadable;
    summariseFolderSecurity(descriptor, token, summary);
    FolderTrustVerdict verdict = judgeFolderTrust(summary);
    free(summary);
    return verdict;
}

// A copy of a SID (the caller frees it), or null.
static PSID copySid(PSID sid)
{
    DWORD length = GetLengthSid(sid);
    PSID copy = malloc(length);
    if (copy && !CopySid(length, copy, sid)) {
        free(copy);
        copy = NULL;
    }
    return copy;
}

// The user and the default owner of this process's token (the caller frees
// both); a part that cannot be read stays null and trusts nobody.
static void readProcessToken(FolderTrustToken *token)
{
    token->account = NULL;
    token->defaultOwner = NULL;
    HANDLE handle;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &handle))
        return;
    BYTE buffer[256];
    DWORD size = 0;
    if (GetTokenInformation(handle, TokenUser, buffer, sizeof buffer, &size))
        token->account = copySid(((TOKEN_USER *)buffer)->User.Sid);
    if (GetTokenInformation(handle, TokenOwner, buffer, sizeof buffer, &size))
        token->defaultOwner = copySid(((TOKEN_OWNER *)buffer)->Owner);
    CloseHandle(handle);
}

// A file's handle that the system reached by another path than the one
// meant: a symbolic link, which Wine follows even when asked to open the
// link itself (Windows hands back the link, which the reparse attribute
// refuses). A hard link is no such case: all its names share one DACL.
static bool fileReachedElsewhere(HANDLE handle, const char *path)
{
    char folder[FilePathCapacity];
    if (!parentFolderOf(path, folder, sizeof folder) || !folder[0])
        return true;
    const char *name = path + strlen(folder) + 1;
    LinkVerdict verdict = judgeOpenedHandle(handle, folder, name);
    return verdict == LinkReparsePoint || verdict == LinkElsewhere || verdict == LinkNoPath;
}

// The verdict over the file or folder at path; wantFolder says which of the
// two it must be.
static FolderTrustVerdict trustOfPath(const char *path, bool wantFolder)
{
    FolderTrustVerdict notThatKind = wantFolder ? FolderNotAFolder : FileNotAFile;
    // the name's own attributes first: Wine reports a symbolic link as a
    // reparse point here, though a handle opened on it is its target's
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FolderIsLink;
    HANDLE handle = CreateFileA(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED ? FolderUnreadable : notThatKind;
    FolderTrustVerdict verdict = FolderUnreadable;
    BY_HANDLE_FILE_INFORMATION info;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!GetFileInformationByHandle(handle, &info)) {
        verdict = FolderUnreadable;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        verdict = FolderIsLink;
    } else if (((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != wantFolder) {
        verdict = notThatKind;
    } else if (!wantFolder && fileReachedElsewhere(handle, path)) {
        verdict = FolderIsLink;
    } else if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, NULL,
                               NULL, NULL, NULL, &descriptor) == ERROR_SUCCESS) {
        FolderTrustToken token;
        readProcessToken(&token);
        verdict = folderTrustOfDescriptor(descriptor, &token);
        free(token.account);
        free(token.defaultOwner);
        LocalFree(descriptor);
    }
    CloseHandle(handle);
    return verdict;
}

FolderTrustVerdict folderTrustOfPath(const char *path)
{
    return trustOfPath(path, true);
}

FolderTrustVerdict fileTrustOfPath(const char *path)
{
    return trustOfPath(path, false);
}
