// Who may change a folder, read from real security descriptors: built here
// from SDDL (Wine keeps a folder's DACL only as Unix mode bits, so the
// descriptors of Windows folders can only be shown this way), and read back
// from folders on the file system under Wine.
#include "TestSupport.h"

#include <sddl.h>

#include "FolderSecurity.h"
#include "LinuxCommand.h"
#include "util/FolderTrust.h"
#include "util/ProtectedFolder.h"

namespace {

const char TrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
const char SomeUser[] = "S-1-5-21-1004336348-1177238915-682003330-1001";
const char Installer[] = "S-1-5-21-1004336348-1177238915-682003330-500";
// the installing account's primary group, which Wine's token names as its
// default owner (while every file Wine creates is owned by the user)
const char InstallersGroup[] = "S-1-5-21-1004336348-1177238915-682003330-513";

// A token as the summary sees it: its user and its default owner, in SDDL
// form ("BA", "S-1-5-21-..."); null for a part the token does not give.
struct TokenCase {
    const char *account;
    const char *defaultOwner;
};

// A plain account's token: the user is the default owner.
const TokenCase OwnOwner = {Installer, Installer};

FolderTrustVerdict verdictFor(const std::string &sddl, const TokenCase &token)
{
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, NULL)) {
        ADD_FAILURE() << "not a descriptor: " << sddl;
        return FolderUnreadable;
    }
    PSID account = NULL;
    PSID defaultOwner = NULL;
    if (token.account)
        EXPECT_TRUE(ConvertStringSidToSidA(token.account, &account)) << token.account;
    if (token.defaultOwner)
        EXPECT_TRUE(ConvertStringSidToSidA(token.defaultOwner, &defaultOwner)) << token.defaultOwner;
    FolderTrustToken trust = {account, defaultOwner};
    FolderTrustVerdict verdict = folderTrustOfDescriptor(descriptor, &trust);
    LocalFree(defaultOwner);
    LocalFree(account);
    LocalFree(descriptor);
    return verdict;
}

// The installing account as its own default owner (null: no account).
FolderTrustVerdict verdictOf(const std::string &sddl, const char *account = Installer)
{
    return verdictFor(sddl, TokenCase{account, account});
}

TEST(FolderTrust, DescriptorsOfWindowsFolders)
{
    std::string ti = TrustedInstaller;
    struct Case {
        const char *name;
        std::string sddl;
        FolderTrustVerdict expected;
    } cases[] = {
        {"Program Files",
         "O:" + ti + "G:" + ti + "D:P(A;;FA;;;" + ti + ")(A;CIIO;GA;;;" + ti +
             ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)"
             "(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)",
         FolderTrusted},
        {"the JVM folder made here", std::string("O:BA") + ProtectedSharedFolderSddl, FolderTrusted},
        {"made here, owned by the installing account", std::string("O:") + Installer + ProtectedSharedFolderSddl,
         FolderTrusted},
        {"the shared Documents folder",
         "O:SYG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;IU)(A;OICI;0x1301bf;;;SU)"
         "(A;OICI;0x1301bf;;;BU)",
         FolderOthersMayChange},
        {"a drive root: Authenticated Users add folders and modify what they make",
         "O:SYG:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;;0x4;;;AU)(A;OICIIO;SDGXGWGR;;;AU)",
         FolderOthersMayChange},
        {"made by another user in a drive root", std::string("O:") + SomeUser + "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
         FolderOwnerUntrusted},
        {"its owner gave Everyone write", "O:BAD:(A;;FRFW;;;WD)", FolderOthersMayChange},
        {"an empty DACL", "O:SYD:P", FolderTrusted},
        {"deny Everyone write, allow Users read", "O:SYD:(D;;FW;;;WD)(A;;FR;;;BU)", FolderTrusted},
        {"owned by TrustedInstaller", "O:" + ti + "D:P(A;;FA;;;" + ti + ")(A;;FR;;;WD)", FolderTrusted},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, verdictOf(c.sddl)) << c.name;
    // the installing account is trusted only as itself
    std::string ownedByInstaller = std::string("O:") + Installer + "D:P(A;;FA;;;SY)";
    EXPECT_EQ(FolderOwnerUntrusted, verdictOf(ownedByInstaller, SomeUser));
    EXPECT_EQ(FolderOwnerUntrusted, verdictOf(ownedByInstaller, nullptr));
    EXPECT_EQ(FolderOthersMayChange,
              verdictOf(std::string("O:BAD:(A;;FA;;;") + Installer + ")", SomeUser));
}

// Whose folders the token lets this process trust. An administrator
// elevated through UAC creates files owned by the Administrators (the
// token's default owner), so a folder owned by the user's own account was
// made by that user's unelevated programs: refused, and so is an entry that
// lets that account change the folder. An account that is its own default
// owner keeps its folders, and so does Wine's token, whose default owner is
// the user's primary group. SYSTEM's token trusts SYSTEM's and the
// Administrators' folders, never a user's.
TEST(FolderTrust, OwnerTrustedOnlyAsTheTokensDefaultOwner)
{
    const TokenCase uacAdministrator = {Installer, "BA"};
    const TokenCase system = {"SY", "SY"};
    const TokenCase wine = {Installer, InstallersGroup};
    const TokenCase noOwnerRead = {Installer, nullptr};
    const TokenCase noToken = {nullptr, nullptr};
    std::string protectedDacl = ProtectedSharedFolderSddl;
    std::string byUser = std::string("O:") + Installer + protectedDacl;
    std::string byAdministrators = "O:BA" + protectedDacl;
    std::string bySystem = "O:SY" + protectedDacl;
    std::string byGroup = std::string("O:") + InstallersGroup + protectedDacl;
    // the user's entry in a folder owned by the Administrators
    std::string userMayWrite = std::string("O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;") + Installer + ")";
    struct Case {
        const char *name;
        const std::string &sddl;
        TokenCase token;
        FolderTrustVerdict expected;
    } cases[] = {
        {"UAC administrator, folder owned by the user", byUser, uacAdministrator, FolderOwnerUntrusted},
        {"UAC administrator, folder owned by the Administrators", byAdministrators, uacAdministrator, FolderTrusted},
        {"UAC administrator, the user may write", userMayWrite, uacAdministrator, FolderOthersMayChange},
        {"SYSTEM, folder owned by SYSTEM", bySystem, system, FolderTrusted},
        {"SYSTEM, folder owned by the Administrators", byAdministrators, system, FolderTrusted},
        {"SYSTEM, folder owned by a user", byUser, system, FolderOwnerUntrusted},
        {"own default owner, folder owned by the user", byUser, OwnOwner, FolderTrusted},
        {"own default owner, the user may write", userMayWrite, OwnOwner, FolderTrusted},
        {"Wine, folder owned by the user", byUser, wine, FolderTrusted},
        {"Wine, the user may write", userMayWrite, wine, FolderTrusted},
        {"Wine, folder owned by the group", byGroup, wine, FolderOwnerUntrusted},
        {"default owner unreadable", byUser, noOwnerRead, FolderOwnerUntrusted},
        {"no token at all", byUser, noToken, FolderOwnerUntrusted},
        {"no token, folder owned by the Administrators", byAdministrators, noToken, FolderTrusted},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, verdictFor(c.sddl, c.token)) << c.name;
}

// Descriptors built by hand where Wine's SDDL parser cannot make them: no
// DACL at all (Wine turns "D:NO_ACCESS_CONTROL" into an empty DACL, which
// lets nobody in) and object entries, whose account follows their GUIDs
// (Wine parses no "OA" entry).
TEST(FolderTrust, DescriptorsBuiltByHand)
{
    PSID administrators = NULL;
    PSID users = NULL;
    ASSERT_TRUE(ConvertStringSidToSidA("BA", &administrators));
    ASSERT_TRUE(ConvertStringSidToSidA("BU", &users));
    GUID type = {0xbf967aba, 0x0de6, 0x11d0, {0xa2, 0x85, 0x00, 0xaa, 0x00, 0x30, 0x49, 0xe2}};
    struct Case {
        const char *name;
        bool dacl;
        DWORD objectFlags; // 0: no object entry
        DWORD mask;
        FolderTrustVerdict expected;
    } cases[] = {
        {"no DACL", false, 0, 0, FolderWithoutDacl},
        {"object entry, both GUIDs, Users write", true, 3, FILE_GENERIC_WRITE, FolderOthersMayChange},
        {"object entry, one GUID, Users write", true, 1, FILE_GENERIC_WRITE, FolderOthersMayChange},
        {"object entry, both GUIDs, Users read", true, 3, FILE_GENERIC_READ, FolderTrusted},
    };
    for (const Case &c : cases) {
        SECURITY_DESCRIPTOR descriptor;
        ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
        ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, administrators, FALSE));
        alignas(8) BYTE buffer[512];
        PACL acl = (PACL)buffer;
        ASSERT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION_DS));
        if (c.objectFlags) {
            // laid out by hand (Wine has no AddAccessAllowedObjectAce): header,
            // mask, flags, the GUIDs present, then the account
            alignas(8) BYTE entry[128] = {};
            DWORD offset = 2 * sizeof(DWORD) + sizeof(ACE_HEADER);
            ACCESS_ALLOWED_OBJECT_ACE *object = (ACCESS_ALLOWED_OBJECT_ACE *)entry;
            object->Header.AceType = ACCESS_ALLOWED_OBJECT_ACE_TYPE;
            object->Mask = c.mask;
            object->Flags = ACE_OBJECT_TYPE_PRESENT | ((c.objectFlags & 2) ? ACE_INHERITED_OBJECT_TYPE_PRESENT : 0);
            for (int guids = (c.objectFlags & 2) ? 2 : 1; guids > 0; guids--, offset += sizeof(GUID))
                memcpy(entry + offset, &type, sizeof type);
            ASSERT_TRUE(CopySid(GetLengthSid(users), entry + offset, users));
            object->Header.AceSize = (WORD)((offset + GetLengthSid(users) + 3) & ~3u);
            ASSERT_TRUE(AddAce(acl, ACL_REVISION_DS, MAXDWORD, entry, object->Header.AceSize)) << c.name;
        }
        ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, c.dacl ? acl : NULL, FALSE));
        EXPECT_EQ(c.expected, folderTrustOfDescriptor(&descriptor, NULL)) << c.name;
    }
    LocalFree(users);
    LocalFree(administrators);
}

TEST(FolderTrust, TooManyEntriesAreNotJudgedAway)
{
    std::string sddl = "O:BAD:";
    for (int i = 0; i < FolderTrustMaxEntries; i++)
        sddl += "(A;;FR;;;BU)";
    EXPECT_EQ(FolderTrusted, verdictOf(sddl));
    EXPECT_EQ(FolderTooManyEntries, verdictOf(sddl + "(A;;FR;;;BU)"));
}

class FolderTrustOnDisk : public SandboxTest {};

// What the file system under Wine can show: a folder made with the
// protected descriptor and a plain one pass; one whose mode bits let
// others write (Wine reports an Everyone entry with write) does not; a
// file, a missing name and a link are never judged as folders.
TEST_F(FolderTrustOnDisk, FoldersReadBack)
{
    std::string here = currentFolder();
    HANDLE pin = INVALID_HANDLE_VALUE;
    std::string made = here + "\\made";
    ASSERT_EQ(ProtectedFolderCreated, createProtectedFolderWith(made.c_str(), ProtectedSharedFolderSddl, 0, &pin));
    CloseHandle(pin);
    EXPECT_EQ(std::vector<std::string>{}, sharedAccountsThatMayChange(made)) << securityText(made);
    makeFolders(here + "\\plain");
    makeFolders(here + "\\open");
    writeFileText(here + "\\a file", "x");
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(here + "\\open")}, &output)) << output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(made), unixPathOf(here) + "/link"}, &output)) << output;
    struct Case {
        const char *name;
        FolderTrustVerdict expected;
    } cases[] = {
        {"made", FolderTrusted},           {"plain", FolderTrusted},
        {"open", FolderOthersMayChange},   {"a file", FolderNotAFolder},
        {"missing", FolderNotAFolder},     {"link", FolderIsLink},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, folderTrustOfPath((here + "\\" + c.name).c_str()))
            << c.name << ": " << securityText(here + "\\" + c.name);
    runLinuxCommand({"/bin/rm", "-f", unixPathOf(here) + "/link"}, &output);
}

} // namespace

namespace {

// A program file by the same rule: a plain file passes; one whose mode
// bits let others write (Wine reports an Everyone entry with write) does
// not; a folder, a missing name and a link to a file are never judged as
// the file.
TEST_F(FolderTrustOnDisk, FilesReadBack)
{
    std::string here = currentFolder();
    writeFileText(here + "\\plain.exe", "x");
    writeFileText(here + "\\open.exe", "x");
    makeFolders(here + "\\folder.exe");
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0666", unixPathOf(here + "\\open.exe")}, &output)) << output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(here + "\\plain.exe"), unixPathOf(here) + "/link.exe"},
                                 &output))
        << output;
    struct Case {
        const char *name;
        FolderTrustVerdict expected;
    } cases[] = {
        {"plain.exe", FolderTrusted},     {"open.exe", FolderOthersMayChange}, {"folder.exe", FileNotAFile},
        {"missing.exe", FileNotAFile},    {"link.exe", FolderIsLink},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, fileTrustOfPath((here + "\\" + c.name).c_str()))
            << c.name << ": " << securityText(here + "\\" + c.name);
    runLinuxCommand({"/bin/rm", "-f", unixPathOf(here) + "/link.exe"}, &output);
}

} // namespace
