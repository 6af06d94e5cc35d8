// The text rules of the clean-up: which manifest names may be deleted, which
// folders a record may have removed, how record lines are read. Free of
// Windows: these also run natively under the sanitizers.
#include <gtest/gtest.h>

#include "util/PathText.h"
#include "launch/TempJvmDirRule.h"
#include "launch/ManifestEntry.h"
#include "launch/NativeRecord.h"

namespace {

struct NameCase {
    const char *name;
    bool inside;
};

TEST(PathText, ManifestNamesInsideTheFolderOnly)
{
    const NameCase cases[] = {
        {"install.jar", true},
        {"lib/wizard.jar", true},
        {"lib\\wizard.jar", true},
        {"a/b/../c.txt", true},
        {"a/../b.txt", true},
        {"./x.txt", true},
        {"a//b", true},
        {"a/./../b", true},
        {"dir/", true},
        {"..foo", true},        // a name that merely begins with dots
        {"foo..", true},
        {"", false},
        {"   ", false},
        {"../x.txt", false},
        {"..\\x.txt", false},
        {"..", false},
        {"a/../../x", false},
        {"a\\..\\..\\x", false},
        {"./../x", false},
        {".../x", false},       // trimmed to ".." by the platform
        {".. /x", false},
        {"/etc/passwd", false},
        {"\\windows\\win.ini", false},
        {"C:\\boot.ini", false},
        {"c:/x", false},
        {"C:x.txt", false},     // drive-relative
        {"C:", false},
        {"\\\\server\\share\\x", false},
        {"//server/share/x", false},
        {"\\\\?\\C:\\x", false},
        {"\\\\.\\PhysicalDrive0", false},
        {" C:\\x", false},      // a leading blank does not hide the drive
        {"  \\x", false},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(c.inside, isNameInsideFolder(c.name)) << "\"" << c.name << "\"";
}

TEST(PathText, RootsOfDrivesAndShares)
{
    const NameCase roots[] = {
        {"", true},
        {"\\", true},
        {"/", true},
        {"\\\\\\", true},
        {"C:", true},
        {"C:\\", true},
        {"c:/", true},
        {"C:\\\\", true},
        {"\\\\server", true},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\", true},
        {"//server/share", true},
        {"\\\\?\\C:\\", true},
        {"\\\\?\\UNC\\server\\share", true},
        {"\\\\?\\unc\\server\\share\\", true},
        {"C:\\jvm", false},
        {"C:\\jvm\\", false},
        {"\\\\server\\share\\jvm", false},
        {"\\\\?\\C:\\jvm", false},
        {"\\\\?\\UNC\\server\\share\\jvm", false},
        {"jvm", false},
        {"\\jvm", false},
    };
    for (const NameCase &c : roots)
        EXPECT_EQ(c.inside, isRootPath(c.name)) << "\"" << c.name << "\"";
}

TEST(PathText, SamePathTextAndAncestors)
{
    EXPECT_TRUE(isSamePathText("C:\\Temp\\pkg", "c:\\temp\\PKG"));
    EXPECT_TRUE(isSamePathText("C:\\Temp\\pkg\\", "C:/Temp/pkg"));
    EXPECT_FALSE(isSamePathText("C:\\Temp\\pkg", "C:\\Temp\\pkg2"));
    EXPECT_FALSE(isSamePathText("C:\\Temp", "C:\\Temp\\pkg"));

    EXPECT_TRUE(isPathOrAncestor("C:\\Temp", "C:\\Temp\\pkg"));
    EXPECT_TRUE(isPathOrAncestor("c:\\temp\\pkg\\", "C:\\Temp\\pkg"));
    EXPECT_FALSE(isPathOrAncestor("C:\\Te", "C:\\Temp\\pkg"));
    EXPECT_FALSE(isPathOrAncestor("C:\\Temp\\pkg\\jvm", "C:\\Temp\\pkg"));
}

struct VerdictCase {
    const char *folder;
    TempJvmDirVerdict verdict;
};

TEST(TempJvmDirRule, TemporaryJvmFolderVerdicts)
{
    const char *windows = "C:\\windows";
    const char *unpack = "C:\\Temp\\pkg";
    const VerdictCase cases[] = {
        {"", TempJvmDirEmpty},
        {"C:\\", TempJvmDirRoot},
        {"C:", TempJvmDirRoot},
        {"D:\\", TempJvmDirRoot},
        {"\\\\server\\share", TempJvmDirRoot},
        {"C:\\WINDOWS", TempJvmDirWindowsFolder},
        {"c:/windows/", TempJvmDirWindowsFolder},
        {"C:\\Temp\\pkg", TempJvmDirUnpackFolder},
        {"C:\\TEMP", TempJvmDirUnpackFolder},
        {"C:\\Temp\\pkg\\jvm", TempJvmDirRemovable},
        {"C:\\Temp\\pkg\\jvm\\jre1.4\\1.4", TempJvmDirRemovable},
        {"C:\\windows\\jvm", TempJvmDirRemovable},
        {"C:\\Temp\\pkg2", TempJvmDirRemovable},
    };
    for (const VerdictCase &c : cases)
        EXPECT_EQ(c.verdict, judgeTempJvmDir(c.folder, windows, unpack)) << "\"" << c.folder << "\"";
    EXPECT_EQ(TempJvmDirRemovable, judgeTempJvmDir("C:\\windows", "", ""));
    EXPECT_STRNE("", tempJvmDirVerdictText(TempJvmDirUnpackFolder));
}

struct EntryCase {
    const char *line;
    ManifestEntryKind kind;
    const char *name;
};

TEST(ManifestEntry, NameLinesAreTakenWholeAndChecked)
{
    const EntryCase cases[] = {
        {"Name: install.jar", ManifestFile, "install.jar"},
        {"Name: lib/a b.jar  \r", ManifestFile, "lib/a b.jar"},
        {"Name:  lead.txt", ManifestFile, " lead.txt"},
        {"Name: sub", ManifestFile, "sub"},
        {"Name: ../outside.txt", ManifestOutside, "../outside.txt"},
        {"Name: C:\\boot.ini", ManifestOutside, "C:\\boot.ini"},
        {"Name: \\\\server\\share\\x", ManifestOutside, "\\\\server\\share\\x"},
        {"Name: /abs", ManifestOutside, "/abs"},
        {"Name: ", ManifestNoEntry, ""},
        {"Name:    \r", ManifestNoEntry, ""},
        {"Name:x", ManifestNoEntry, ""},
        {"name: x", ManifestNoEntry, ""},
        {" Name: x", ManifestNoEntry, ""},
        {"Manifest-Version: 1.0", ManifestNoEntry, ""},
        {" continued", ManifestNoEntry, ""},
        {"", ManifestNoEntry, ""},
    };
    for (const EntryCase &c : cases) {
        char name[ManifestLineCapacity] = "junk";
        EXPECT_EQ(c.kind, manifestEntry(c.line, name, sizeof name)) << c.line;
        EXPECT_STREQ(c.name, name) << c.line;
    }
    char small[8];
    EXPECT_EQ(ManifestTooLong, manifestEntry("Name: abcdefghij", small, sizeof small));
    EXPECT_STREQ("", small);
    EXPECT_EQ(ManifestFile, manifestEntry("Name: abcdefg", small, sizeof small));
    EXPECT_STREQ("abcdefg", small);
}

// The runtime's size that tavrix-pack writes into the manifest's main
// section: only the whole line in its one form counts, so that no other
// line, and no value beyond what the bytes can hold, turns the bar on.
TEST(ManifestEntry, RuntimeSizeLineIsTakenOnlyInItsOneForm)
{
    struct Case {
        const char *line;
        bool taken;
        unsigned long long bytes;
    } cases[] = {
        {"Tavrix-Runtime-Bytes: 52428800", true, 52428800ULL},
        {"Tavrix-Runtime-Bytes: 7\r\n", true, 7},
        {"Tavrix-Runtime-Bytes: 9999999999999999999  ", true, 9999999999999999999ULL},
        {"Tavrix-Runtime-Bytes: 0", true, 0},
        {"Tavrix-Runtime-Bytes: 99999999999999999999", false, 0}, // 20 digits
        {"Tavrix-Runtime-Bytes: ", false, 0},
        {"Tavrix-Runtime-Bytes:12", false, 0},
        {"Tavrix-Runtime-Bytes: 12x", false, 0},
        {"Tavrix-Runtime-Bytes: -12", false, 0},
        {"tavrix-runtime-bytes: 12", false, 0},
        {" Tavrix-Runtime-Bytes: 12", false, 0},
        {"Name: Tavrix-Runtime-Bytes: 12", false, 0},
        {"", false, 0},
    };
    for (const Case &c : cases) {
        unsigned long long bytes = 1;
        EXPECT_EQ(c.taken, manifestRuntimeBytes(c.line, &bytes)) << c.line;
        EXPECT_EQ(c.bytes, bytes) << c.line;
    }
    EXPECT_FALSE(manifestRuntimeBytes(nullptr, nullptr));
}

TEST(NativeRecord, LinesAreNormalisedAndLaterLinesWin)
{
    NativeRecord record;
    clearNativeRecord(&record);
    EXPECT_TRUE(record.configureRegistry);
    EXPECT_FALSE(isInstalledInTemp(&record));
    EXPECT_STREQ("", tempJvmFolder(&record));

    struct LineCase {
        const char *line;
        NativeRecordKey key;
    } lines[] = {
        {"nativeJvmHomeDir=C:/old", NativeRecordJvmHomeDir},
        {"nativeJvmHomeDir=C\\:/Temp/pkg/jvm", NativeRecordJvmHomeDir}, // a Java writer's escapes
        {"nativeJvmInstalled=true", NativeRecordNoKey},
        {"nativeJvmInstalledInTemp=TRUE", NativeRecordInstalledInTemp},
        {"configureWinRegistry=no", NativeRecordConfigureRegistry},
        {"# nativeTempJvmDir=C:/x", NativeRecordNoKey},
        {"NativeTempJvmDir=C:/x", NativeRecordNoKey},
        {"other=1", NativeRecordNoKey},
    };
    for (const LineCase &c : lines) {
        char line[NativeRecordLineCapacity];
        textCopy(line, sizeof line, c.line);
        EXPECT_EQ(c.key, readNativeRecordLine(&record, line)) << c.line;
    }
    EXPECT_STREQ("C:\\Temp\\pkg\\jvm", record.jvmHomeDir);
    EXPECT_TRUE(isInstalledInTemp(&record));
    EXPECT_FALSE(record.configureRegistry);
    EXPECT_STREQ("C:\\Temp\\pkg\\jvm", tempJvmFolder(&record));

    char line[NativeRecordLineCapacity];
    textCopy(line, sizeof line, "nativeTempJvmDir:D:/tmp/jre");
    EXPECT_EQ(NativeRecordTempJvmDir, readNativeRecordLine(&record, line));
    EXPECT_STREQ("D:\\tmp\\jre", tempJvmFolder(&record));
}

TEST(NativeRecord, EmptyValuesAndRegistryWords)
{
    struct RegistryCase {
        const char *line;
        bool configure;
    } cases[] = {
        {"configureWinRegistry=YES", true},   {"configureWinRegistry=true", true},
        {"configureWinRegistry:yes", true},   {"configureWinRegistry=no", false},
        {"configureWinRegistry=1", false},    {"configureWinRegistry= true", false},
        {"configureWinRegistry=", false},     {"configureWinRegistry", false},
    };
    for (const RegistryCase &c : cases) {
        NativeRecord record;
        clearNativeRecord(&record);
        char line[NativeRecordLineCapacity];
        textCopy(line, sizeof line, c.line);
        readNativeRecordLine(&record, line);
        EXPECT_EQ(c.configure, record.configureRegistry != 0) << c.line;
    }

    const char *empties[] = {"nativeJvmHomeDir", "nativeJvmHomeDir=", "nativeJvmHomeDir=\\\\",
                             "nativeTempJvmDir=", "nativeJvmInstalledInTemp="};
    for (const char *text : empties) {
        NativeRecord record;
        clearNativeRecord(&record);
        char line[NativeRecordLineCapacity];
        textCopy(line, sizeof line, text);
        readNativeRecordLine(&record, line);
        EXPECT_STREQ("", record.jvmHomeDir) << text;
        EXPECT_STREQ("", record.tempJvmDir) << text;
        EXPECT_STREQ("", tempJvmFolder(&record)) << text;
        EXPECT_FALSE(isInstalledInTemp(&record)) << text;
    }
}

} // namespace
