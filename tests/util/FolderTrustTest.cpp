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

FolderTrustVerdict verdictOf(const std::string &sddl, const char *account = Installer)
{
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, NULL)) {
        ADD_FAILURE() << "not a descriptor: " << sddl;
        return FolderUnreadable;
    }
    PSID sid = NULL;
    if (account)
        ConvertStringSidToSidA(account, &sid);
    FolderTrustVerdict verdict = folderTrustOfDescriptor(descriptor, sid);
    LocalFree(sid);
    LocalFree(descriptor);
    return verdict;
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
