// The rule of who may change a folder an elevated run takes as a JVM
// folder, over summaries built here, and the path helpers it comes with.
// Platform-free (also built natively under the sanitizers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/FolderTrustRule.h"

namespace {

const unsigned long ReadExecute = 0x1200a9; // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE
const unsigned long Modify = 0x1301bf;
const unsigned long FullControl = 0x1f01ff;

FolderAccessEntry allow(TrustPrincipal who, unsigned long mask, bool inheritOnly = false)
{
    return FolderAccessEntry{false, inheritOnly, mask, who};
}

FolderAccessEntry deny(TrustPrincipal who, unsigned long mask)
{
    return FolderAccessEntry{true, false, mask, who};
}

FolderSecuritySummary summary(TrustPrincipal owner, const std::vector<FolderAccessEntry> &entries,
                              bool hasDacl = true)
{
    FolderSecuritySummary s = {};
    s.owner = owner;
    s.hasDacl = hasDacl;
    for (const FolderAccessEntry &e : entries)
        s.entries[s.count++] = e;
    return s;
}

TEST(FolderTrustRule, OnlyTrustedAccountsMayChange)
{
    struct Case {
        const char *name;
        FolderSecuritySummary folder;
        FolderTrustVerdict expected;
    } cases[] = {
        {"made here: protected, Users read and execute",
         summary(PrincipalTrusted, {allow(PrincipalTrusted, FullControl), allow(PrincipalTrusted, FullControl),
                                    allow(PrincipalOther, ReadExecute)}),
         FolderTrusted},
        {"Program Files: creator owner full for what it makes",
         summary(PrincipalTrusted, {allow(PrincipalTrusted, Modify), allow(PrincipalOther, ReadExecute),
                                    allow(PrincipalCreator, 0x10000000, true)}),
         FolderTrusted},
        {"an empty DACL lets nobody in", summary(PrincipalTrusted, {}), FolderTrusted},
        {"a deny entry gives nothing", summary(PrincipalTrusted, {deny(PrincipalOther, FullControl)}), FolderTrusted},
        {"shared Documents: interactive users modify",
         summary(PrincipalTrusted, {allow(PrincipalTrusted, FullControl), allow(PrincipalOther, Modify)}),
         FolderOthersMayChange},
        {"a drive root: users add folders",
         summary(PrincipalTrusted, {allow(PrincipalTrusted, FullControl), allow(PrincipalOther, 0x4)}),
         FolderOthersMayChange},
        {"modify for what is made inside only",
         summary(PrincipalTrusted, {allow(PrincipalOther, Modify, true)}), FolderOthersMayChange},
        {"generic write", summary(PrincipalTrusted, {allow(PrincipalOther, 0x40000000)}), FolderOthersMayChange},
        {"generic all", summary(PrincipalTrusted, {allow(PrincipalOther, 0x10000000)}), FolderOthersMayChange},
        {"rewrite the DACL", summary(PrincipalTrusted, {allow(PrincipalOther, 0x40000)}), FolderOthersMayChange},
        {"take ownership", summary(PrincipalTrusted, {allow(PrincipalOther, 0x80000)}), FolderOthersMayChange},
        {"delete", summary(PrincipalTrusted, {allow(PrincipalOther, 0x10000)}), FolderOthersMayChange},
        {"delete a child", summary(PrincipalTrusted, {allow(PrincipalOther, 0x40)}), FolderOthersMayChange},
        {"a deny entry does not outweigh an allow entry",
         summary(PrincipalTrusted, {deny(PrincipalOther, FullControl), allow(PrincipalOther, Modify)}),
         FolderOthersMayChange},
        {"another owner", summary(PrincipalOther, {allow(PrincipalTrusted, FullControl)}), FolderOwnerUntrusted},
        {"a creator principal as owner", summary(PrincipalCreator, {}), FolderOwnerUntrusted},
        {"no DACL at all", summary(PrincipalTrusted, {}, false), FolderWithoutDacl},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, judgeFolderTrust(&c.folder)) << c.name;
}

TEST(FolderTrustRule, WhatCannotBeJudgedIsNotTrusted)
{
    EXPECT_EQ(FolderUnreadable, judgeFolderTrust(nullptr));
    FolderSecuritySummary full = summary(PrincipalTrusted, {});
    full.truncated = true;
    EXPECT_EQ(FolderTooManyEntries, judgeFolderTrust(&full));
    for (int verdict = FolderTrusted; verdict <= FileNotAFile; verdict++)
        EXPECT_STRNE("unknown", folderTrustText((FolderTrustVerdict)verdict)) << verdict;
}

// The installing account is trusted only when no other account that is
// trusted by itself owns what this process creates.
TEST(FolderTrustRule, InstallingAccountByTheTokensDefaultOwner)
{
    EXPECT_TRUE(installingAccountIsTrusted(DefaultOwnerIsAccount));
    EXPECT_TRUE(installingAccountIsTrusted(DefaultOwnerOtherGroup));
    EXPECT_FALSE(installingAccountIsTrusted(DefaultOwnerTrustedByItself));
    EXPECT_FALSE(installingAccountIsTrusted(DefaultOwnerUnknown));
}

TEST(FolderTrustRule, FolderRoots)
{
    struct Case {
        const char *path;
        bool root;
    } cases[] = {
        {"C:", true},         {"c:\\", true},          {"\\\\server\\share", true}, {"\\\\server\\share\\", true},
        {"C:\\jvm", false},   {"C:jvm", false},        {"\\\\server", false},       {"\\\\server\\", false},
        {"\\\\server\\share\\jvm", false}, {"\\\\\\share", false}, {"", false},     {"jvm", false},
        {"\\jvm", false},     {"1:", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.root, (bool)isFolderRoot(c.path)) << c.path;
    EXPECT_FALSE(isFolderRoot(nullptr));
}

TEST(FolderTrustRule, ParentFolders)
{
    struct Case {
        const char *path;
        const char *parent;
    } cases[] = {
        {"C:\\Program Files\\JavaSoft", "C:\\Program Files"},
        {"C:\\jvm", "C:"},
        {"C:\\jvm\\", "C:"},
        {"\\\\server\\share\\jvm", "\\\\server\\share"},
        {"jvm", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        char out[64] = "x";
        EXPECT_TRUE(parentFolderOf(c.path, out, sizeof out)) << c.path;
        EXPECT_STREQ(c.parent, out) << c.path;
    }
    // a parent that does not fit is no parent at all
    std::string longPath = "C:\\" + std::string(100, 'a') + "\\jvm";
    char small[16] = "x";
    EXPECT_FALSE(parentFolderOf(longPath.c_str(), small, sizeof small));
    EXPECT_STREQ("", small);
}

} // namespace
