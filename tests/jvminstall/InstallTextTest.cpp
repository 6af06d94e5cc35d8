// Text rules of the JVM installation: launcher names, path joining, the
// archive name, jvmHomeDir, the registry form of a home and the
// "configureWinRegistry" line.
#include <gtest/gtest.h>

#include <string>

#include "jvm/install/InstallPaths.h"
#include "jvm/install/LauncherNames.h"

// Runs the text functions over tables of input and expected result, so a new case is usually one
// more row. Where a function writes into a buffer, several tests also pass one that is too small
// and check that the call is refused and the earlier text is still there. The tests share no
// state, so they can run in any order.
TEST(LauncherNames, Java2AndJreLaunchersAreJudgedByTheirStem)
{
    // The stem has to match as a whole and without regard to case: "jre11" and "javaws" begin like
    // launchers but are none. "java.exe.old" is refused too, so cutting the name at its first dot
    // would be wrong.
    struct Case {
        const char *name;
        bool java2;
        bool jre;
    } cases[] = {
        {"java.exe", true, true},   {"javaw.exe", true, true}, {"JAVAW.EXE", true, true},
        {"java.bat", true, true},   {"java", true, true},      {"jre.exe", false, true},
        {"jrew.exe", false, true},  {"javaws.exe", false, false}, {"javax.exe", false, false},
        {"jre11.exe", false, false}, {"myjvm.bat", false, false}, {"", false, false},
        {"java.exe.old", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.java2, isJava2Launcher(c.name) != 0) << c.name;
        EXPECT_EQ(c.jre, isJreLauncher(c.name) != 0) << c.name;
    }
    // Names far longer than a launcher name have to be answered with no, with an extension and
    // without one.
    std::string longName(300, 'j');
    EXPECT_FALSE(isJava2Launcher((longName + ".exe").c_str()));
    EXPECT_FALSE(isJreLauncher(longName.c_str()));
}

TEST(LauncherNames, CounterpartFollowsTheHeadAndTheWindowlessName)
{
    // The head picks the pair, java/javaw for 1.4 and jre/jrew for 1.1, and the launcher picks the
    // member with the opposite window behaviour. So "java.exe" under 1.1 is not windowless and
    // gives "jrew.exe". The last row shows that the result has its extension even when the
    // launcher was named without one.
    struct Case {
        const char *head;
        const char *launcher;
        const char *counterpart;
    } cases[] = {
        {"1.4", "javaw.exe", "java.exe"}, {"1.4", "java.exe", "javaw.exe"}, {"1.4", "jre.exe", "javaw.exe"},
        {"1.1", "jrew.exe", "jre.exe"},   {"1.1", "jre.exe", "jrew.exe"},   {"1.1", "java.exe", "jrew.exe"},
        {"1.8", "javaw", "java.exe"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.counterpart, launcherCounterpart(c.head, c.launcher)) << c.head << " " << c.launcher;
}

TEST(InstallPaths, JoinPathUsesOneBackSlashAndNeverCuts)
{
    // An empty folder adds no separator, which would turn a relative name into one at the root of
    // the drive. "C:" does get one, because "C:jvm" would mean the current folder of that drive.
    struct Case {
        const char *folder;
        const char *name;
        const char *joined;
    } cases[] = {
        {"", "jvm", "jvm"}, {"C:", "jvm", "C:\\jvm"}, {"C:\\", "jvm", "C:\\jvm"}, {"C:\\a b", "c", "C:\\a b\\c"},
    };
    for (const Case &c : cases) {
        char out[64];
        ASSERT_TRUE(joinPath(out, sizeof out, c.folder, c.name));
        EXPECT_STREQ(c.joined, out);
    }
    // "C:\abc\d" has 8 characters and needs 9 bytes with its terminator, so it is refused here.
    // "C:\ab\d" has 7 and fills the 8 bytes exactly.
    char small[8] = "keep";
    EXPECT_FALSE(joinPath(small, sizeof small, "C:\\abc", "d"));
    EXPECT_STREQ("keep", small);
    EXPECT_TRUE(joinPath(small, sizeof small, "C:\\ab", "d"));
    EXPECT_STREQ("C:\\ab\\d", small);
}

TEST(InstallPaths, ArchiveNameIsThePartAfterTheLastSlash)
{
    // Only the forward slash separates; a backslash stays part of the name. A path that ends in a
    // slash gives an empty name, and one without a slash is returned whole.
    EXPECT_STREQ("jvm-setup.exe", archiveNameOf("packages/jvm-setup.exe"));
    EXPECT_STREQ("packages\\jvm-setup.exe", archiveNameOf("packages\\jvm-setup.exe"));
    EXPECT_STREQ("b\\c.exe", archiveNameOf("a/b\\c.exe"));
    EXPECT_STREQ("", archiveNameOf("dir/"));
    EXPECT_STREQ("jvm.exe", archiveNameOf("jvm.exe"));
}

TEST(InstallPaths, JvmHomeDirAddsOrReplaces)
{
    // A value beginning with "./" is added to the folder, and another value takes its place.
    // Forward slashes become backslashes in the result once there is a value to apply.
    struct Case {
        const char *folder;
        const char *jvmHomeDir;
        const char *home;
    } cases[] = {
        {"C:\\t", "./jre", "C:\\t\\jre"},
        {"C:\\t", "./jre/sub", "C:\\t\\jre\\sub"},
        {"C:\\t", "C:/jvm", "C:\\jvm"},
        {"C:\\t", "", "C:\\t"},
        {"C:/t", "", "C:/t"}, // nothing to apply: left as it is
    };
    for (const Case &c : cases) {
        char folder[64];
        // The folder is changed in place, so each row needs a writable copy of its text.
        strcpy(folder, c.folder);
        ASSERT_TRUE(applyJvmHomeDir(folder, sizeof folder, c.jvmHomeDir));
        EXPECT_STREQ(c.home, folder) << c.jvmHomeDir;
    }
    // "C:\target\jre" needs 14 bytes with its terminator and only 12 are there, so the folder must
    // stay as it was.
    char small[12] = "C:\\target";
    EXPECT_FALSE(applyJvmHomeDir(small, sizeof small, "./jre"));
    EXPECT_STREQ("C:\\target", small);
}

TEST(InstallPaths, RegistryHomeIsLowerCaseWithoutTheLauncherFolder)
{
    // A last component "bin" is dropped in either case, with or without a closing backslash. It
    // must be the whole component: "robin" merely ends in those letters and is kept.
    struct Case {
        const char *home;
        const char *registryHome;
    } cases[] = {
        {"C:\\Program Files\\Java\\J2RE1.4.2", "c:\\program files\\java\\j2re1.4.2"},
        {"C:\\JRE\\BIN", "c:\\jre"},
        {"C:\\jre\\bin\\", "c:\\jre"},
        // a "bin" earlier in the path belongs to the home
        {"D:\\bin\\jvm\\1.4.2", "d:\\bin\\jvm\\1.4.2"},
        {"C:\\Binaries\\jre", "c:\\binaries\\jre"},
        {"C:\\robin", "c:\\robin"},
    };
    for (const Case &c : cases) {
        char out[256];
        registryHomeOf(c.home, out, sizeof out);
        EXPECT_STREQ(c.registryHome, out) << c.home;
    }
}

TEST(InstallPaths, ConfigureRegistryLineTakesTheValueAfterOneSeparator)
{
    // The key must start the line in exactly this spelling. One character after it is skipped,
    // whatever it is, and the rest must be "true" or "yes" without extra blanks. For
    // "configureWinRegistry = true" the skipped character is the blank, which leaves "= true" and
    // so means no.
    struct Case {
        const char *line;
        bool isSetting;
        bool answer;
    } cases[] = {
        {"configureWinRegistry=true", true, true},  {"configureWinRegistry=YES", true, true},
        {"configureWinRegistry yes", true, true},   {"configureWinRegistry=no", true, false},
        {"configureWinRegistry=1", true, false},    {"configureWinRegistry: true", true, false},
        {"configureWinRegistry = true", true, false}, {"configureWinRegistry=true ", true, false},
        {"configureWinRegistry", true, false},      {"configureWinRegistry=", true, false},
        {"x configureWinRegistry=true", false, false}, {"ConfigureWinRegistry=true", false, false},
    };
    for (const Case &c : cases) {
        // 7 is neither answer, so it shows whether a line that is no setting left the variable
        // alone.
        Flag answer = 7;
        EXPECT_EQ(c.isSetting, configureRegistryLine(c.line, &answer) != 0) << c.line;
        if (c.isSetting)
            EXPECT_EQ(c.answer, answer != 0) << c.line;
        else
            EXPECT_EQ(7, answer) << c.line;
    }
}

TEST(InstallPaths, FolderVariablesAreReplacedWholeOrNotAtAll)
{
    // The variable must be followed by a backslash and at least one more character. In
    // "[$WinDir]\\" with two backslashes, the first is the separator and the second counts as the
    // rest, so it is resolved; with a single one nothing comes after. A forward slash is no
    // separator here.
    struct Case {
        const char *folder;
        InstallDirVariable variable;
        VariableDirResult result; // with the value "C:\Programs"
        const char *resolved;     // "before": left unchanged
    } cases[] = {
        {"[$ProgFilesDir]\\Tavrix\\jre", InstallDirProgramFiles, VariableDirResolved, "C:\\Programs\\Tavrix\\jre"},
        {"[$WinDir]\\jre", InstallDirWindows, VariableDirResolved, "C:\\Programs\\jre"},
        {"[$WinDir]\\\\", InstallDirWindows, VariableDirResolved, "C:\\Programs\\\\"},
        {"[$WinDir]\\", InstallDirWindows, VariableDirNothingAfter, "before"},
        {"[$WinDir]jre", InstallDirWindows, VariableDirNoSeparator, "before"},
        {"[$WinDir]", InstallDirWindows, VariableDirNoSeparator, "before"},
        {"[$AppDir]/jre", InstallDirApp, VariableDirNoSeparator, "before"},
        {"[$ProgFilesDir", InstallDirUnknownVariable, VariableDirNoSeparator, "before"},
        {"[$Temp]\\jre", InstallDirUnknownVariable, VariableDirNoSeparator, "before"},
        {"C:\\jre", InstallDirNoVariable, VariableDirNoSeparator, "before"},
        {"", InstallDirNoVariable, VariableDirNoSeparator, "before"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.variable, installDirVariable(c.folder)) << c.folder;
        // The text comes from the enum value, so unknown and absent variables pass an empty text
        // on, and resolveVariableDir still has to refuse them.
        const char *variable = installDirVariableText(c.variable);
        char resolved[64] = "before";
        EXPECT_EQ(c.result, resolveVariableDir(variable, "C:\\Programs", c.folder, resolved, sizeof resolved))
            << c.folder;
        EXPECT_STREQ(c.resolved, resolved) << c.folder;
    }
    EXPECT_STREQ("[$AppDir]", installDirVariableText(InstallDirApp));
    EXPECT_STREQ("", installDirVariableText(InstallDirUnknownVariable));

    // the value and the rest must fit whole: a cut folder is another folder
    char resolved[16] = "before";
    // "C:\WINDOWS\jre" has 14 characters, so a stated size of 15 is the smallest that holds it and
    // 14 is one too few.
    EXPECT_EQ(VariableDirResolved, resolveVariableDir("[$WinDir]", "C:\\WINDOWS", "[$WinDir]\\jre", resolved, 15));
    EXPECT_STREQ("C:\\WINDOWS\\jre", resolved);
    // The successful call overwrote the marker, which is needed again to show that the next call
    // writes nothing.
    textCopy(resolved, sizeof resolved, "before");
    EXPECT_EQ(VariableDirTooLong, resolveVariableDir("[$WinDir]", "C:\\WINDOWS", "[$WinDir]\\jre", resolved, 14));
    EXPECT_STREQ("before", resolved);
}
