// The clean-up program's text rules: how its command line is split, which
// folder texts it accepts, and which system folders it never deletes.
// Platform-free: also built natively under the sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "cleanup/CleanupCommandLine.h"
#include "cleanup/CleanupFolderRules.h"
#include "cleanup/SelfCopySddl.h"

namespace {

// One command line and its expected split. The count leaves out the program name, so a line
// holding only the program expects 0, and only the first argument's text is compared, even when
// there are more.
struct SplitRow {
    const char *line;
    int count;
    const char *first; // null: no first argument
};

TEST(CleanupCommandLineTest, SplitsByTheRuntimeRules)
{
    const SplitRow rows[] = {
        {"", 0, nullptr},
        {"__cleanup.exe", 0, nullptr},
        {"__cleanup.exe   \t ", 0, nullptr},
        {"\"C:\\a b\\__cleanup.exe\"", 0, nullptr},
        {"__cleanup.exe C:\\Temp\\pkg", 1, "C:\\Temp\\pkg"},
        {"__cleanup.exe \"C:\\Documents and Settings\\me\\Temp\\pkg\"", 1,
         "C:\\Documents and Settings\\me\\Temp\\pkg"},
        // the bootstrapper doubles a back slash before the closing quote
        {"__cleanup.exe \"C:\\a b\\\\\"", 1, "C:\\a b\\"},
        {"\"C:\\a b\\__cleanup.exe\" \"C:\\a b\\pkg\"", 1, "C:\\a b\\pkg"},
        // a folder with blanks left unquoted falls apart into words
        {"__cleanup.exe C:\\Documents and Settings\\pkg", 3, "C:\\Documents"},
        {"__cleanup.exe C:\\one C:\\two", 2, "C:\\one"},
        {"__cleanup.exe \"\"", 1, ""},
        {"__cleanup.exe C:\\x\\\\y", 1, "C:\\x\\\\y"},         // back slashes alone stay
        {"__cleanup.exe a\\\"b", 1, "a\"b"},                    // an escaped quote
        {"__cleanup.exe \"a\"\"b\"", 1, "a\"b"},                // "" inside quotes
        {"__cleanup.exe \"unterminated folder", 1, "unterminated folder"},
        {"__cleanup.exe\tC:\\Temp\\pkg\t", 1, "C:\\Temp\\pkg"},
    };
    for (const SplitRow &row : rows) {
        // Nothing is set here, so the split has to fill in both fields itself, also for a line
        // without arguments.
        CleanupArguments arguments;
        ASSERT_TRUE(splitCleanupCommandLine(row.line, &arguments)) << row.line;
        EXPECT_EQ(row.count, arguments.count) << row.line;
        // No argument and an empty argument are different results: a bare program name gives count
        // 0 and a null pointer, while a pair of quotes gives count 1 and an empty string.
        if (row.first) {
            ASSERT_NE(nullptr, arguments.first) << row.line;
            EXPECT_STREQ(row.first, arguments.first) << row.line;
        } else {
            EXPECT_EQ(nullptr, arguments.first) << row.line;
        }
        // Runs for rows without arguments too, so freeing has to accept a result whose first
        // argument is null.
        freeCleanupArguments(&arguments);
    }
}

TEST(CleanupCommandLineTest, NullLineAndArgumentText)
{
    CleanupArguments arguments;
    // A null line counts as a successful split with no arguments, the same result as an empty
    // line.
    ASSERT_TRUE(splitCleanupCommandLine(nullptr, &arguments));
    EXPECT_EQ(0, arguments.count);
    EXPECT_STREQ("", cleanupArgumentText(nullptr));
    // Unlike the split, this returns the raw rest of the line: the program name and both blanks
    // after it are skipped, but the quotes around the argument stay.
    EXPECT_STREQ("\"C:\\a b\"", cleanupArgumentText("\"C:\\x y\\cleanup.exe\"  \"C:\\a b\""));
    EXPECT_STREQ("", cleanupArgumentText("cleanup.exe "));
}

TEST(CleanupCommandLineTest, LongLinesStayInsideTheirBuffer)
{
    // The folder is 40003 characters long, and has to come back whole rather than cut to some
    // fixed size.
    std::string folder = "C:\\" + std::string(40000, 'x');
    std::string line = "__cleanup.exe \"" + folder + "\"";
    CleanupArguments arguments;
    ASSERT_TRUE(splitCleanupCommandLine(line.c_str(), &arguments));
    EXPECT_EQ(1, arguments.count);
    EXPECT_EQ(folder, arguments.first);
    // The same struct is filled again below, so the first result is released before its pointers
    // are overwritten.
    freeCleanupArguments(&arguments);
    // The 20000 blanks act as one separator and make no empty arguments, which leaves two: the run
    // of a's and the b.
    std::string many = "__cleanup.exe" + std::string(20000, ' ') + std::string(5000, 'a') + " b";
    ASSERT_TRUE(splitCleanupCommandLine(many.c_str(), &arguments));
    EXPECT_EQ(2, arguments.count);
    freeCleanupArguments(&arguments);
}

// Exactly one argument is accepted. This is what stops a folder that lost its quotes: its first
// word, such as C:\Documents, could be a real folder that nobody asked to delete.
TEST(CleanupFolderRulesTest, ArgumentCount)
{
    EXPECT_EQ(CleanupNoFolderGiven, judgeArgumentCount(0));
    EXPECT_EQ(CleanupAllowed, judgeArgumentCount(1));
    EXPECT_EQ(CleanupSeveralArguments, judgeArgumentCount(2));
    EXPECT_EQ(CleanupSeveralArguments, judgeArgumentCount(7));
}

// A folder and its verdict, shared by the two folder tests below. Acceptance is a value of the
// same enum as the refusals.
struct TextRow {
    const char *folder;
    CleanupRefusal expected;
};

TEST(CleanupFolderRulesTest, FolderText)
{
    // These verdicts come from the text alone, with either slash as separator. A drive folder
    // needs a letter, a colon and a separator, since C:Temp\pkg depends on the drive's current
    // folder. A share needs a further name below it, so \\server\share is itself a root. One
    // closing separator is fine, but an empty part in the middle is not: C:\\Temp is refused as no
    // full path, whereas a drive followed by nothing but separators is a root.
    const TextRow rows[] = {
        {"C:\\Temp\\pkg", CleanupAllowed},
        {"c:/temp/pkg", CleanupAllowed},
        {"C:\\Temp\\pkg\\", CleanupAllowed},
        {"C:\\Documents and Settings\\me\\Local Settings\\Temp\\pkg 1", CleanupAllowed},
        {"\\\\server\\share\\pkg", CleanupAllowed},
        {"C:\\Temp\\.pkg", CleanupAllowed},
        {"", CleanupNoFolderGiven},
        {nullptr, CleanupNoFolderGiven},
        {"pkg", CleanupNotFullPath},
        {"Temp\\pkg", CleanupNotFullPath},
        {".\\pkg", CleanupNotFullPath},
        {"..\\pkg", CleanupNotFullPath},
        {"\\Temp\\pkg", CleanupNotFullPath},
        {"C:Temp\\pkg", CleanupNotFullPath},
        {"C:\\Temp\\..", CleanupNotFullPath},          // climbs to C:\Temp's parent
        {"C:\\Temp\\pkg\\..\\..", CleanupNotFullPath},
        {"C:\\Temp\\.\\pkg", CleanupNotFullPath},
        {"C:\\Windows.", CleanupNotFullPath},          // the platform drops the dot: C:\Windows
        {"C:\\Windows ", CleanupNotFullPath},
        {"C:\\Temp\\... ", CleanupNotFullPath},
        {"C:\\Temp\\\\pkg", CleanupNotFullPath},
        {"C:\\\\Temp", CleanupNotFullPath},
        {"C:\\Temp\\*", CleanupNotFullPath},
        {"C:\\Temp\\pk?", CleanupNotFullPath},
        {"C:\\Temp\\a:b", CleanupNotFullPath},
        {"C:\\Temp\\a\"b", CleanupNotFullPath},
        {"C:\\Temp\\a|b", CleanupNotFullPath},
        {"C:\\Temp\\a\tb", CleanupNotFullPath},
        {"\\\\?\\C:\\Temp\\pkg", CleanupNotFullPath},   // device forms are never what the installer passes
        {"\\\\.\\C:\\Temp\\pkg", CleanupNotFullPath},
        {"\\\\server", CleanupNotFullPath},
        {"\\\\\\server\\share\\x", CleanupNotFullPath},
        {"1:\\Temp", CleanupNotFullPath},
        {"C:\\", CleanupRootFolder},
        {"C:/", CleanupRootFolder},
        {"C:\\\\\\", CleanupRootFolder},
        {"\\\\server\\share", CleanupRootFolder},
        {"\\\\server\\share\\", CleanupRootFolder},
    };
    for (const TextRow &row : rows)
        EXPECT_EQ(row.expected, judgeFolderText(row.folder)) << (row.folder ? row.folder : "(null)");
}

TEST(CleanupFolderRulesTest, ProtectedFolders)
{
    // A kind may occur more than once, and folders may lie on different drives. The last two
    // entries, an empty and a null path, have to match nothing; if an empty path counted as the
    // start of every folder, D:\Downloads\pkg would be refused.
    const ProtectedFolder list[] = {
        {ProtectedWindows, "C:\\Windows"},
        {ProtectedSystem, "C:\\Windows\\System32"},
        {ProtectedSystem, "C:\\Windows\\SysWOW64"},
        {ProtectedProgramFiles, "C:\\Program Files"},
        {ProtectedProgramFiles, "D:\\Program Files (x86)"},
        {ProtectedProfiles, "C:\\Users"},
        {ProtectedProfile, "E:\\Profiles\\me"},
        {ProtectedTemporary, "C:\\Users\\me\\AppData\\Local\\Temp"},
        {ProtectedTemporary, ""},
        {ProtectedWindows, nullptr},
    };
    const size_t count = sizeof list / sizeof list[0];
    // Several entries can fit one folder, and the expected reason shows which wins. C:\Users\me
    // lies above the temporary folder but also right below C:\Users, and the profile reason is
    // given. C:\Users\me\AppData is one level deeper, so only the temporary folder's rule is left.
    // C:\Windowsx passes because a match has to end at a whole folder name.
    const TextRow rows[] = {
        // an unpack folder: below the temporary folder, the Windows folder's
        // Temp (the system account's), or anywhere else
        {"C:\\Users\\me\\AppData\\Local\\Temp\\pkg", CleanupAllowed},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\a\\b", CleanupAllowed},
        {"C:\\Windows\\Temp\\pkg", CleanupAllowed},
        {"D:\\Downloads\\pkg", CleanupAllowed},
        {"C:\\Program Files\\Vendor\\pkg", CleanupAllowed},
        {"C:\\Windowsx", CleanupAllowed},             // a name that only begins alike
        {"C:\\Users\\me\\Desktop", CleanupAllowed},   // below a profile
        // the folders themselves, in any spelling, and every folder above them
        {"C:\\Windows", CleanupWindowsFolder},
        {"c:/WINDOWS/", CleanupWindowsFolder},
        {"C:\\Windows\\System32", CleanupSystemFolder},
        {"C:\\windows\\syswow64", CleanupSystemFolder},
        {"C:\\Program Files", CleanupProgramFiles},
        {"D:\\Program Files (x86)", CleanupProgramFiles},
        {"C:\\Users", CleanupProfileFolder},
        {"C:\\Users\\me", CleanupProfileFolder},
        {"C:\\Users\\Public", CleanupProfileFolder},  // right below the profiles folder
        {"C:\\Users\\Default\\", CleanupProfileFolder},
        {"E:\\Profiles\\me", CleanupProfileFolder},
        {"E:\\Profiles", CleanupProfileFolder},
        {"C:\\Users\\me\\AppData\\Local\\Temp", CleanupTemporaryFolder},
        {"C:\\Users\\me\\AppData\\Local", CleanupTemporaryFolder},
        {"C:\\Users\\me\\AppData", CleanupTemporaryFolder},
    };
    for (const TextRow &row : rows)
        EXPECT_EQ(row.expected, judgeProtectedFolders(row.folder, list, count)) << row.folder;
    // With a count of 0 the list is not consulted, and the folder refused above is allowed: the
    // protection comes from the caller's list, not from names built into the function.
    EXPECT_EQ(CleanupAllowed, judgeProtectedFolders("C:\\Windows", list, 0));
}

TEST(CleanupFolderRulesTest, EveryRefusalHasItsOwnText)
{
    // The loop relies on the enum values being consecutive, with CleanupNoInstaller as the last. A
    // refusal added after it is not checked until this bound is moved.
    for (int i = CleanupAllowed; i <= CleanupNoInstaller; i++) {
        const char *text = cleanupRefusalText((CleanupRefusal)i);
        ASSERT_NE(nullptr, text);
        EXPECT_STRNE("", text) << i;
        // Comparing only with earlier values covers each pair once and never compares a text with
        // itself.
        for (int j = CleanupAllowed; j < i; j++)
            EXPECT_STRNE(cleanupRefusalText((CleanupRefusal)j), text) << i << " " << j;
    }
}

TEST(CleanupFolderRulesTest, TemporaryCopyName)
{
    // The caller owns the returned name and releases it with free, so it has to come from the C
    // allocator. The same holds for the folder name below, which uses the same number without the
    // .exe ending.
    char *name = cleanupCopyName(4711);
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("tavrix-cleanup-4711.exe", name);
    free(name);
    char *folder = cleanupCopyFolderName(4711);
    ASSERT_NE(nullptr, folder);
    EXPECT_STREQ("tavrix-cleanup-4711", folder);
    free(folder);
    const char *temp = "C:\\Users\\me\\AppData\\Local\\Temp";
    // A program counts as a copy only if it sits directly in the temporary folder and its whole
    // name is the prefix, at least one digit and .exe, in any case and with either slash. So 12x,
    // a missing number, a further .txt ending or a pkg folder in between each give false.
    struct {
        const char *program;
        bool copy;
    } rows[] = {
        {"C:\\Users\\me\\AppData\\Local\\Temp\\tavrix-cleanup-4711.exe", true},
        {"c:/users/me/appdata/local/temp/TAVRIX-CLEANUP-1.EXE", true},
        // the program in the unpack folder, or anywhere else, is no copy: it
        // never deletes its own file
        {"C:\\Users\\me\\AppData\\Local\\Temp\\pkg\\__cleanup.exe", false},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\pkg\\tavrix-cleanup-1.exe", false},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\cleanup.exe", false},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\tavrix-cleanup-.exe", false},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\tavrix-cleanup-12x.exe", false},
        {"C:\\Users\\me\\AppData\\Local\\Temp\\tavrix-cleanup-12.exe.txt", false},
        {"D:\\dist\\tavrix-cleanup-1.exe", false},
        {"tavrix-cleanup-1.exe", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.copy, isCleanupCopy(row.program, temp)) << row.program;
    // With an empty temporary folder no program is a copy, even one whose name fits.
    EXPECT_FALSE(isCleanupCopy("C:\\Temp\\tavrix-cleanup-1.exe", ""));
}

// The copy's descriptors: the protected ones in an elevated run; in a
// standard user's, the running account has full control too (it could
// neither open the folder nor move the copy out of it otherwise), and a
// text that is no SID never reaches a descriptor.
TEST(SelfCopySddlTest, ProtectedWhenElevatedAndTheAccountTooWhenStandard)
{
    struct {
        bool elevated;
        const char *sid;
        const char *folder;
        const char *file;
    } rows[] = {
        {true, nullptr, "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)"},
        // elevated: never the account, whatever it is
        {true, "S-1-5-21-1-2-3-1001", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)"},
        {false, "S-1-5-21-1-2-3-1001", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)",
         "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;S-1-5-21-1-2-3-1001)"},
        // no SID known: the owner's rights (the account that makes it)
        {false, nullptr, "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)"},
        {false, "", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)"},
        // what would add an entry of its own is no SID
        {false, "S-1-5)(A;OICI;FA;;;WD", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)",
         "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)"},
        {false, "WD", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)"},
        {false, "S-1-5-", "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)", "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)"},
    };
    for (const auto &row : rows) {
        SelfCopySddl sddl;
        chooseSelfCopySddl(row.elevated, row.sid, &sddl);
        EXPECT_STREQ(row.folder, sddl.folder) << (row.sid ? row.sid : "(none)");
        EXPECT_STREQ(row.file, sddl.file) << (row.sid ? row.sid : "(none)");
    }
    EXPECT_TRUE(isSidText("S-1-5-18"));
    EXPECT_FALSE(isSidText("S-"));
    EXPECT_FALSE(isSidText("s-1-5-18"));
    EXPECT_FALSE(isSidText(nullptr));
}

} // namespace
