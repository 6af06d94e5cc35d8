#include "util/FolderTrust.h"

#include <aclapi.h>

#include "util/ProtectedFolderSddl.h"

const char ProtectedSharedFolderSddl[] = TAVRIX_PROTECTED_SHARED_FOLDER_SDDL;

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

static TrustPrincipal principalOf(PSID sid, PSID account)
{
    if (!sid || !IsValidSid(sid))
        return PrincipalOther;
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
        isTrustedInstaller(sid) || (account && EqualSid(sid, account)))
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

void summariseFolderSecurity(PSECURITY_DESCRIPTOR descriptor, PSID account, FolderSecuritySummary *summary)
{
    ZeroMemory(summary, sizeof *summary);
    summary->owner = PrincipalOther;
    PSID owner = NULL;
    BOOL defaulted = FALSE;
    if (descriptor && GetSecurityDescriptorOwner(descriptor, &owner, &defaulted))
        summary->owner = principalOf(owner, account);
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
        entry->who = principalOf(entrySid(header), account);
    }
}

FolderTrustVerdict folderTrustOfDescriptor(PSECURITY_DESCRIPTOR descriptor, PSID account)
{
    if (!descriptor)
        return FolderUnreadable;
    FolderSecuritySummary *summary = (FolderSecuritySummary *)malloc(sizeof *summary);
    if (!summary)
        return FolderUnreadable;
    summariseFolderSecurity(descriptor, account, summary);
    FolderTrustVerdict verdict = judgeFolderTrust(summary);
    free(summary);
    return verdict;
}

// The account of this process's token (the caller frees it), or null.
static PSID processAccount()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return NULL;
    BYTE buffer[256];
    DWORD size = 0;
    PSID copy = NULL;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
        PSID sid = ((TOKEN_USER *)buffer)->User.Sid;
        DWORD length = GetLengthSid(sid);
        copy = malloc(length);
        if (copy && !CopySid(length, copy, sid)) {
            free(copy);
            copy = NULL;
        }
    }
    CloseHandle(token);
    return copy;
}

FolderTrustVerdict folderTrustOfPath(const char *path)
{
    // the name's own attributes first: Wine reports a symbolic link as a
    // reparse point here, though a handle opened on it is its target's
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FolderIsLink;
    HANDLE folder = CreateFileA(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (folder == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED ? FolderUnreadable : FolderNotAFolder;
    FolderTrustVerdict verdict = FolderUnreadable;
    BY_HANDLE_FILE_INFORMATION info;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!GetFileInformationByHandle(folder, &info)) {
        verdict = FolderUnreadable;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        verdict = FolderIsLink;
    } else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        verdict = FolderNotAFolder;
    } else if (GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, NULL,
                               NULL, NULL, NULL, &descriptor) == ERROR_SUCCESS) {
        PSID account = processAccount();
        verdict = folderTrustOfDescriptor(descriptor, account);
        free(account);
        LocalFree(descriptor);
    }
    CloseHandle(folder);
    return verdict;
}
