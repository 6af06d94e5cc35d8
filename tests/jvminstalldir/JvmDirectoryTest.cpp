// Choosing the packaged JVM's folder, in test folders: the programs folder
// and the Windows folder are pointed at folders of the test through the
// sandboxed registry, and fake JVMs stand in the candidate folders.
#include <gtest/gtest.h>

#include <string>

#include "FakeJvm.h"
#include "FolderSecurity.h"
#include "JvmInstallSupport.h"
#include "LinuxCommand.h"
#include "TestSupport.h"
#include "jvm/install/InstallJvm.h"
#include "util/RunRights.h"

static const char ShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

class JvmDirectory : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeFileText(folder->file("jinstall.log"), "");
        writeFileText(folder->file("TestJvm.class"), "test class");
        programs = folder->file("Programs");
        windows = folder->file("Windows");
        makeFolders(programs);
        makeFolders(windows);
        pointProgramsFolder(programs);
        pointWindowsFolder(windows);
        strcpy(installer.homeDirectory, windows.c_str());
        target[0] = '\0';
    }
    Flag select()
    {
        JvmRequest request = args.request();
        return installer.createJvmDirectory(&request, target, args.jvmPath);
    }
    // a fake JVM of the given version in the folder
    static void placeJvm(const std::string &home, const char *version = "1.4.2_05")
    {
        FakeJvm::createHome(home, {"java.exe", "javaw.exe"}, {{"version", version}});
    }
    // the programs folder and the user's documents folder cannot be had
    void noProgramsFolder()
    {
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, ShellFolders, "Common Documents", folder->file("none1"));
        RegistrySandbox::setString(HKEY_CURRENT_USER, ShellFolders, "Personal", folder->file("none2"));
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                   "ProgramFilesDir", folder->file("none3"));
        RegistrySandbox::setString(HKEY_CURRENT_USER, ShellFolders, "Local AppData", folder->file("none4"));
    }
    int traced(const std::string &text) { return countLinesContaining(folder->file("jinstall.log"), text); }
    // a new empty programs folder and an empty trace, for the next case
    void nextCase(int index)
    {
        programs = folder->file("Programs" + std::to_string(index));
        makeFolders(programs);
        pointProgramsFolder(programs);
        DeleteFileA(folder->file("jinstall.log").c_str());
        writeFileText(folder->file("jinstall.log"), "");
    }

    void TearDown() override
    {
        restoreRunRightsFromToken();
        SandboxTest::TearDown();
    }

    std::string programs;
    std::string windows;
    JvmInstallArgs args;
    InstallJvm installer;
    char target[5001];
};

// The "jvm" tree made on the programs folder's drive (the drive fallback)
// lives outside the test folders: only what a test made there is removed.
class DriveJvmTree {
public:
    DriveJvmTree(const std::string &drive, const std::string &kind)
        : jvm(drive + "\\jvm"), tree(drive + "\\jvm\\" + kind), hadJvm(isFolder(jvm)), hadTree(fileExists(tree))
    {
    }
    ~DriveJvmTree()
    {
        if (!hadTree) {
            removeTree(tree);
            DeleteFileA(tree.c_str());
        }
        if (!hadJvm)
            RemoveDirectoryA(jvm.c_str());
    }
    bool usable() const { return !hadTree; }
    const std::string jvm;
    const std::string tree;

private:
    bool hadJvm;
    bool hadTree;
};

static std::string driveOf(const std::string &path)
{
    return path.substr(0, path.find(':') + 1);
}

TEST_F(JvmDirectory, WindowsDefaultIsNamedAfterTypeAndVersion)
{
    struct Case {
        const char *type;
        const char *version;
        const char *folder; // below the programs folder
    } cases[] = {
        {"JRE", "1.4.2", "\\JavaSoft\\JRE1.4\\1.4.2"},
        {"JDK", "1.4.2", "\\JavaSoft\\JDK1.4\\1.4.2"},
        {"Java Plug-in", "1.3.1", "\\JavaSoft\\Java Plug-in1.3\\1.3.1"},
        {"jre", "1.4.2", "\\JVM1.4\\1.4.2"}, // the kinds compare case-sensitively
        {"IBM", "1.4.2", "\\JVM1.4\\1.4.2"},
        {"JRE", "1.4", "\\JavaSoft\\JRE1.4\\1.4"},
        {"JRE", "14", "\\JavaSoft\\JRE14\\14"},
        {"JRE", "1.4.2.1", "\\JavaSoft\\JRE1.4.2\\1.4.2.1"},
    };
    int index = 0;
    for (const Case &c : cases) {
        nextCase(index++);
        strcpy(args.jvmType, c.type);
        strcpy(args.jvmVersion, c.version);
        ASSERT_TRUE(select()) << c.type << " " << c.version;
        EXPECT_EQ(programs + c.folder, target);
        EXPECT_TRUE(isFolder(target));
        EXPECT_FALSE(installer.existingJvmFound);
        EXPECT_EQ(1, traced("createJvmDirectory ok: true"));
    }
}

TEST_F(JvmDirectory, ValidJvmInTheDefaultFolderIsKept)
{
    std::string existing = programs + "\\JavaSoft\\JRE1.4\\1.4.2";
    placeJvm(existing);
    ASSERT_TRUE(select());
    EXPECT_EQ(existing, target);
    EXPECT_TRUE(installer.existingJvmFound);
    EXPECT_EQ(existing + "\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_EQ(1, traced("found a possible directory " + existing));
    EXPECT_EQ(1, traced("discovered jvm: true"));
}

TEST_F(JvmDirectory, ExistingFolderWithOneDotVersionIsReusedWithoutATest)
{
    strcpy(args.jvmVersion, "1.4");
    std::string existing = programs + "\\JavaSoft\\JRE1.4\\1.4";
    placeJvm(existing, "1.3.1");
    ASSERT_TRUE(select());
    EXPECT_EQ(existing, target);
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_TRUE(FakeJvm::runs(existing).empty());
}

TEST_F(JvmDirectory, InvalidDefaultFolderFallsBackToTheDrive)
{
    // a version of its own keeps the tree on the drive apart from others
    strcpy(args.requiredVersion, "9.7");
    strcpy(args.jvmVersion, "9.7.3");
    DriveJvmTree drive(driveOf(programs), "jre9.7");
    if (!drive.usable())
        GTEST_SKIP() << drive.tree << " exists already";
    std::string existing = programs + "\\JavaSoft\\JRE9.7\\9.7.3";
    placeJvm(existing, "1.3.1");

    ASSERT_TRUE(select());
    EXPECT_EQ(drive.tree + "\\9.7", target);
    EXPECT_FALSE(installer.existingJvmFound);
    // both candidates are the same folder and fail the test
    EXPECT_EQ(2, (int)FakeJvm::runs(existing).size());
    EXPECT_EQ(2, traced(existing + "  doesn't have correct version"));
    // the invalid JVM stays where it was
    EXPECT_TRUE(fileExists(existing + "\\bin\\javaw.exe"));
}

// No JVM goes inside another JVM's home (one of its parents holds
// bin\java.exe or bin\javaw.exe) nor around one (a JVM home lies below it):
// removing the outer one would delete the inner. Such a folder is passed
// over and the selection goes on; a JVM home that is the folder itself is
// left to the version test as before.
TEST_F(JvmDirectory, NoJvmGoesInsideOrAroundAnotherJvmsHome)
{
    struct Case {
        const char *name;
        const char *version;
        const char *requested;         // below the test folder; "" for none
        std::vector<const char *> jvms; // JVM homes placed, below the test folder ("P" the programs folder)
        bool tree;                     // the "jvm" tree of the folder "base" instead of the whole selection
        const char *expected;          // below the test folder ("P" the programs folder, "D" the drive's tree); "" none
        const char *passedOver;        // the JVM home the trace names
    } cases[] = {
        // a second package of the same kind: the first one's JVM in jre1.4\jre1.4
        {"around the first JVM in the jvm tree", "1.4.2", "", {"base\\jvm\\jre1.4\\jre1.4"}, true, "",
         "base\\jvm\\jre1.4\\jre1.4"},
        {"the programs folder's version folder is a JVM home", "9.6.1", "", {"P\\JavaSoft\\JRE9.6"}, false,
         "D\\9.6", "P\\JavaSoft\\JRE9.6"},
        {"a requested folder around a JVM", "1.4.2", "Apps\\Acme", {"Apps\\Acme\\jre"}, false,
         "P\\JavaSoft\\JRE1.4\\1.4.2", "Apps\\Acme\\jre"},
        {"a requested folder inside a JVM", "1.4.2", "Apps\\Acme\\jre\\lib\\jvm", {"Apps\\Acme\\jre"}, false,
         "P\\JavaSoft\\JRE1.4\\1.4.2", "Apps\\Acme\\jre"},
        {"a JVM deeper down", "1.4.2", "Apps\\Tools", {"Apps\\Tools\\a\\b\\jre"}, false,
         "P\\JavaSoft\\JRE1.4\\1.4.2", "Apps\\Tools\\a\\b\\jre"},
        {"a JVM beside is no reason", "1.4.2", "Apps\\Mine\\jre", {"Apps\\Mine\\other"}, false, "Apps\\Mine\\jre", ""},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nextCase(index++);
        std::string root = folder->file("case" + std::to_string(index));
        auto place = [&](const char *relative) {
            std::string path = relative;
            if (path[0] == 'P')
                return programs + path.substr(1);
            if (path[0] == 'D')
                return std::string();
            return root + "\\" + path;
        };
        strcpy(args.jvmVersion, c.version);
        strcpy(args.requiredVersion, c.version);
        strcpy(args.predefinedJvmInstallDir, c.requested[0] ? (root + "\\" + c.requested).c_str() : "");
        std::string head = std::string(c.version).substr(0, std::string(c.version).rfind('.'));
        DriveJvmTree drive(driveOf(programs), "jre" + head);
        if (c.expected[0] == 'D' && !drive.usable())
            GTEST_SKIP() << drive.tree << " exists already";
        for (const char *jvm : c.jvms)
            placeJvm(place(jvm), "1.3.1");
        Flag chosen;
        if (c.tree) {
            std::string base = root + "\\base";
            makeFolders(base + "\\jvm\\jre1.4\\1.4");
            strcpy(target, base.c_str());
            JvmRequest request = args.request();
            chosen = installer.createJvmSubdirectory(&request, target, args.jvmPath);
        } else {
            chosen = select();
        }
        std::string expected = c.expected[0] == 'D' ? drive.tree + std::string(c.expected + 1)
                               : c.expected[0]      ? place(c.expected)
                                                    : "";
        EXPECT_EQ(!expected.empty(), chosen != 0);
        if (chosen)
            EXPECT_EQ(expected, target);
        EXPECT_FALSE(installer.existingJvmFound);
        if (c.passedOver[0])
            EXPECT_EQ(1, traced("folder passed over, it ")) << readFileText(folder->file("jinstall.log"));
        if (c.passedOver[0])
            EXPECT_EQ(1, traced("JVM home " + place(c.passedOver))) << readFileText(folder->file("jinstall.log"));
        else
            EXPECT_EQ(0, traced("folder passed over"));
        // the other JVMs are where they were, never run
        for (const char *jvm : c.jvms)
            EXPECT_TRUE(fileExists(place(jvm) + "\\bin\\javaw.exe"));
    }
}

TEST_F(JvmDirectory, BlockedDriveFallsBackToTheWindowsFolder)
{
    strcpy(args.requiredVersion, "9.8");
    strcpy(args.jvmVersion, "9.8.1");
    DriveJvmTree drive(driveOf(programs), "jre9.8");
    if (!drive.usable())
        GTEST_SKIP() << drive.tree << " exists already";
    makeFolders(drive.jvm);
    writeFileText(drive.tree, "a file where the folder should be");
    placeJvm(programs + "\\JavaSoft\\JRE9.8\\9.8.1", "1.3.1");

    ASSERT_TRUE(select());
    EXPECT_EQ(windows + "\\jvm\\jre9.8\\9.8", target);
    EXPECT_EQ("a file where the folder should be", readFileText(drive.tree));
}

TEST_F(JvmDirectory, RequestedFolderIsMadeLevelByLevelAndUsedWhateverItHolds)
{
    std::string requested = folder->file("Apps\\Acme\\jre");
    strcpy(args.predefinedJvmInstallDir, requested.c_str());
    ASSERT_TRUE(select());
    EXPECT_EQ(requested, target);
    EXPECT_TRUE(isFolder(requested));
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_EQ(1, traced("creating predefined jvm dir " + requested));

    // a JVM failing the test is no reason to go elsewhere
    placeJvm(requested, "1.3.1");
    ASSERT_TRUE(select());
    EXPECT_EQ(requested, target);
    EXPECT_FALSE(installer.existingJvmFound);

    // a valid one is kept
    placeJvm(requested);
    ASSERT_TRUE(select());
    EXPECT_EQ(requested, target);
    EXPECT_TRUE(installer.existingJvmFound);
    EXPECT_FALSE(isFolder(programs + "\\JavaSoft"));
}

TEST_F(JvmDirectory, RequestedFolderEndingInABackSlashKeepsIt)
{
    std::string requested = folder->file("Apps\\jre\\");
    strcpy(args.predefinedJvmInstallDir, requested.c_str());
    ASSERT_TRUE(select());
    EXPECT_EQ(requested, target);
    EXPECT_TRUE(isFolder(folder->file("Apps\\jre")));
}

TEST_F(JvmDirectory, DirectoryVariablesAtTheStart)
{
    struct Case {
        const char *requested;
        std::string expected;
    } cases[] = {
        {"[$ProgFilesDir]\\Acme\\jre", folder->file("Programs0\\Acme\\jre")},
        {"[$WinDir]\\Acme", windows + "\\Acme"},
        {"[$AppDir]", folder->path() + "\\jvm"},
        {"[$AppDir]\\ignored\\rest", folder->path() + "\\jvm"},
    };
    int index = 0;
    for (const Case &c : cases) {
        nextCase(index++);
        strcpy(args.predefinedJvmInstallDir, c.requested);
        ASSERT_TRUE(select()) << c.requested;
        EXPECT_EQ(c.expected, target) << c.requested;
        EXPECT_TRUE(isFolder(c.expected));
        EXPECT_EQ(1, traced("installing JVM in " + c.expected)) << c.requested;
    }
}

// The programs and Windows folders under names the code page cannot write
// (set wide, as the system keeps them): the JVM folder is built on their
// short forms, which name the real folders.
TEST_F(JvmDirectory, FoldersBeyondTheCodePageAreUsedByTheirShortForms)
{
    std::wstring base(folder->path().begin(), folder->path().end());
    std::wstring widePrograms = base + L"\\Programs \u0141\u00f3d\u017a";
    std::wstring wideWindows = base + L"\\Windows \u30e6\u30fc\u30b6";
    ASSERT_TRUE(CreateDirectoryW(widePrograms.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW(wideWindows.c_str(), NULL));
    auto setWide = [](const wchar_t *key, const wchar_t *value, const std::wstring &data) {
        HKEY handle;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, NULL, 0, KEY_SET_VALUE, NULL, &handle, NULL));
        RegSetValueExW(handle, value, 0, REG_SZ, (const BYTE *)data.c_str(), (DWORD)(data.size() + 1) * 2);
        RegCloseKey(handle);
    };
    setWide(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", L"Common Documents",
            widePrograms);
    setWide(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", widePrograms);
    setWide(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"SystemRoot", wideWindows);
    struct Case {
        const char *requested;
        std::wstring created; // the folder that must exist afterwards
    } cases[] = {
        {"[$ProgFilesDir]\\Acme\\jre", widePrograms + L"\\Acme\\jre"},
        {"[$WinDir]\\Acme", wideWindows + L"\\Acme"},
    };
    for (const Case &c : cases) {
        strcpy(args.predefinedJvmInstallDir, c.requested);
        ASSERT_TRUE(select()) << c.requested;
        EXPECT_EQ(nullptr, strchr(target, '?')) << target;
        DWORD wide = GetFileAttributesW(c.created.c_str());
        EXPECT_TRUE(wide != INVALID_FILE_ATTRIBUTES && (wide & FILE_ATTRIBUTE_DIRECTORY)) << c.requested;
        // the 8-bit target is that very folder
        wchar_t longTarget[1024];
        wchar_t wideTarget[1024];
        MultiByteToWideChar(CP_ACP, 0, target, -1, wideTarget, 1024);
        ASSERT_GT(GetLongPathNameW(wideTarget, longTarget, 1024), 0u) << target;
        EXPECT_TRUE(c.created == longTarget) << target;
    }
}

TEST_F(JvmDirectory, UnusableRequestsFallBackToTheWindowsDefault)
{
    std::string aFile = folder->file("plain.txt");
    writeFileText(aFile, "a file where a folder should be");
    std::string drive = unusedDrive();
    ASSERT_FALSE(drive.empty());
    struct Case {
        std::string requested;
        std::string line; // traced on the way
    } cases[] = {
        {"[$ProgFilesDir]", "invalid predefined directory for JVM [$ProgFilesDir]"},
        {"[$ProgFilesDir]Acme", "invalid predefined directory for JVM [$ProgFilesDir]Acme"},
        {"[$ProgFilesDir]\\", "invalid default jvm install directory [$ProgFilesDir]\\"},
        {"[$WinDir]", "invalid predefined directory for JVM [$WinDir]"},
        {"[$Temp]\\x", "unknown variable used to install the JVM"},
        {"[$appdir]\\x", "unknown variable used to install the JVM"},
        {"[$", "unknown variable used to install the JVM"},
        {std::string(6000, 'd'), "unable to install JVM in"},
        {"C:\\" + std::string(5100, 'e'), "unable to install JVM in"},
        {"[$ProgFilesDir]\\" + std::string(5000, 'f'), "unable to install JVM in"},
        {drive + "\\Apps\\jre", "unable to add directory " + drive},
        {aFile + "\\jre", "unable to add directory " + aFile + "\\jre"},
        {aFile, "unable to add directory " + aFile},
        // a name whose letters the code page lost on the way into qiv.control
        {folder->path() + "\\Lukasz ????\\jre", "JVM folder name lost letters in the code page"},
    };
    int index = 0;
    for (const Case &c : cases) {
        nextCase(index);
        std::string expected = programs + "\\JavaSoft\\JRE1.4\\1.4.2";
        strcpy(args.predefinedJvmInstallDir, c.requested.substr(0, sizeof args.predefinedJvmInstallDir - 1).c_str());
        if (c.requested.size() >= sizeof args.predefinedJvmInstallDir) {
            // longer than the control file could give: handed over as it is
            JvmRequest request = args.request();
            request.packaged.predefinedJvmInstallDir = c.requested.c_str();
            Flag result = installer.createJvmDirectory(&request, target, args.jvmPath);
            ASSERT_TRUE(result) << index;
        } else {
            ASSERT_TRUE(select()) << index;
        }
        EXPECT_EQ(expected, target) << index;
        EXPECT_EQ(1, traced(c.line)) << index << ": " << c.line;
        EXPECT_EQ(1, traced("unable to install JVM in") + traced("unable to add directory")) << index;
        index++;
    }
    EXPECT_EQ("a file where a folder should be", readFileText(aFile));
}

TEST_F(JvmDirectory, LongVersionGivesADefinedFolder)
{
    // longer than the control file gives: handed over as it is
    std::string version = "1." + std::string(298, '4');
    std::string head = version.substr(0, 99);
    DriveJvmTree drive(driveOf(programs), "jre" + head);
    if (!drive.usable())
        GTEST_SKIP() << drive.tree << " exists already";
    JvmRequest request = args.request();
    request.packaged.jvmVersion = version.c_str();
    ASSERT_TRUE(installer.createJvmDirectory(&request, target, args.jvmPath));
    // the version itself is too long for a folder name; its head, cut to
    // the 99 characters of its buffer, names the drive's tree
    EXPECT_EQ(drive.tree + "\\" + head, target);
    EXPECT_TRUE(isFolder(target));
}

TEST_F(JvmDirectory, JvmTreeOfAFolder)
{
    std::string base = folder->file("base");
    makeFolders(base);
    std::string kind = base + "\\jvm\\jre1.4";
    JvmRequest request = args.request();

    // a fresh tree ends in the head of the version
    strcpy(target, base.c_str());
    ASSERT_TRUE(installer.createJvmSubdirectory(&request, target, args.jvmPath));
    EXPECT_EQ(kind + "\\1.4", target);
    EXPECT_EQ(1, traced("created jvm subdirectory in " + kind + "\\1.4"));

    // the head exists and the kind folder holds no valid JVM: a sibling
    strcpy(target, base.c_str());
    ASSERT_TRUE(installer.createJvmSubdirectory(&request, target, args.jvmPath));
    EXPECT_EQ(kind + "\\jre1.4", target);

    // both exist: the kind folder is tested twice and kept anyway
    placeJvm(kind, "1.3.1");
    strcpy(target, base.c_str());
    ASSERT_TRUE(installer.createJvmSubdirectory(&request, target, args.jvmPath));
    EXPECT_EQ(kind, target);
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_EQ(2, (int)FakeJvm::runs(kind).size());

    // a valid JVM in the kind folder is kept
    placeJvm(kind);
    strcpy(target, base.c_str());
    ASSERT_TRUE(installer.createJvmSubdirectory(&request, target, args.jvmPath));
    EXPECT_EQ(kind, target);
    EXPECT_TRUE(installer.existingJvmFound);

    // no folder given: the current folder, named in full
    target[0] = '\0';
    ASSERT_TRUE(installer.createJvmSubdirectory(&request, target, args.jvmPath));
    EXPECT_EQ(folder->path() + "\\jvm\\jre1.4\\1.4", target);
}

TEST_F(JvmDirectory, SearchPathIsTriedWholeAfterTheWindowsFolders)
{
    noProgramsFolder();
    std::string blocker = folder->file("blocker");
    writeFileText(blocker, "file");
    writeFileText(folder->file("jvm"), "file"); // blocks the current folder's tree
    strcpy(installer.homeDirectory, blocker.c_str());
    std::string entry = folder->file("onpath");
    makeFolders(entry);

    // entries that cannot take a tree, then one that can: 32,000 characters,
    // near the 32,767 that an environment variable can hold at most (Wine
    // garbles a longer value), far beyond the 5,000 of a path buffer
    std::string path;
    while (path.size() < 32000 - entry.size())
        path += blocker + ";";
    path += entry;
    ScopedEnvironment environment("PATH", path);

    ASSERT_GT(path.size(), 31000u);
    ASSERT_TRUE(select());
    EXPECT_EQ(entry + "\\jvm\\jre1.4\\1.4", target);
    EXPECT_EQ("file", readFileText(folder->file("jvm")));
}

TEST_F(JvmDirectory, LastResortReplacesTheJvmFolderOfTheCurrentFolder)
{
    noProgramsFolder();
    std::string blocker = folder->file("blocker");
    writeFileText(blocker, "file");
    strcpy(installer.homeDirectory, blocker.c_str());
    ScopedEnvironment environment("PATH", blocker);
    // an earlier run's JVM, and a file that blocks the tree beside it
    placeJvm(folder->file("jvm\\old"));
    writeFileText(folder->file("jvm\\jre1.4"), "file");

    ASSERT_TRUE(select());
    EXPECT_EQ(folder->path() + "\\jvm\\jre1.4\\1.4", target);
    EXPECT_FALSE(fileExists(folder->file("jvm\\old")));
    EXPECT_EQ("file", readFileText(blocker));
}

TEST_F(JvmDirectory, NoFolderAtAllIsAnError)
{
    noProgramsFolder();
    std::string blocker = folder->file("blocker");
    writeFileText(blocker, "file");
    strcpy(installer.homeDirectory, blocker.c_str());
    ScopedEnvironment environment("PATH", blocker + ";;" + blocker);
    writeFileText(folder->file("jvm"), "not a folder"); // never removed: only a "jvm" folder is

    EXPECT_FALSE(select());
    EXPECT_EQ("not a folder", readFileText(folder->file("jvm")));
    EXPECT_EQ(1, countLinesContaining(folder->file("errors.log"), "Unable to create a new directory to install JVM"));
    EXPECT_EQ(1, traced("createJvmDirectory ok: false"));
}

// A folder "another user" made beforehand. Wine keeps a folder's DACL only
// as Unix mode bits: one open to everyone (0777) reads back with an
// Everyone entry that may write, which stands for the folders of another
// account that Windows would show by owner and DACL.
static void openToEveryone(const std::string &path)
{
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", "0777", unixPathOf(path)}, &output)) << output;
}

// An elevated run (every Wine process is one) never tests, keeps or builds
// on a folder that others may change: not the default folder, not one of
// its levels, not a requested folder or the folder above it, not the
// "jvm" tree of a search-path folder. The trace says why; the selection
// goes on with its next candidate.
TEST_F(JvmDirectory, ElevatedRunPassesOverFoldersOthersMayChange)
{
    ASSERT_TRUE(runIsElevated());
    std::string drive = driveOf(programs);
    struct Case {
        const char *name;
        std::string planted;  // a valid JVM "another user" left there
        std::string opened;   // the folder open to everyone
        std::string requested;
        std::string expected; // the folder chosen instead
    } cases[] = {
        {"the default folder", "Programs0\\JavaSoft\\JRE1.4\\1.4.2", "Programs0\\JavaSoft\\JRE1.4\\1.4.2", "",
         ""},
        {"a level of the default folder", "Programs1\\JavaSoft\\JRE1.4\\1.4.2", "Programs1\\JavaSoft", "",
         "Programs1\\Java1.4\\1.4.2"},
        {"a requested folder", "Acme2\\jre", "Acme2\\jre", "Acme2\\jre", "Programs2\\JavaSoft\\JRE1.4\\1.4.2"},
        {"the folder above a requested one", "", "Acme3", "Acme3\\jre", "Programs3\\JavaSoft\\JRE1.4\\1.4.2"},
    };
    int index = 0;
    for (const Case &c : cases) {
        nextCase(index++);
        std::string planted = c.planted.empty() ? "" : folder->file(c.planted);
        if (!planted.empty())
            placeJvm(planted);
        makeFolders(folder->file(c.opened));
        openToEveryone(folder->file(c.opened));
        strcpy(args.predefinedJvmInstallDir, c.requested.empty() ? "" : folder->file(c.requested).c_str());
        DriveJvmTree tree(drive, "jre1.4");
        if (c.expected.empty() && !tree.usable())
            continue; // the drive's tree is someone else's: the default case cannot end there
        ASSERT_TRUE(select()) << c.name;
        EXPECT_EQ(c.expected.empty() ? tree.tree + "\\1.4" : folder->file(c.expected), std::string(target)) << c.name;
        EXPECT_FALSE(installer.existingJvmFound) << c.name;
        if (!planted.empty())
            EXPECT_TRUE(FakeJvm::runs(planted).empty()) << c.name << ": the planted JVM ran";
        EXPECT_LE(1, traced("JVM folder passed over, its DACL lets other accounts change it or what it holds: " +
                            folder->file(c.opened)))
            << c.name;
        if (c.planted.empty())
            EXPECT_FALSE(isFolder(folder->file(c.opened) + "\\jre")) << c.name << ": made inside their folder";
    }

    // the "jvm" tree of a search-path folder: the next entry takes it
    noProgramsFolder();
    std::string blocker = folder->file("blocker");
    writeFileText(blocker, "file");
    writeFileText(folder->file("jvm"), "file"); // blocks the current folder's tree
    strcpy(installer.homeDirectory, blocker.c_str());
    strcpy(args.predefinedJvmInstallDir, "");
    std::string entry = folder->file("onpath");
    std::string next = folder->file("onpath2");
    makeFolders(next);
    placeJvm(entry + "\\jvm\\jre1.4");
    makeFolders(entry + "\\jvm\\jre1.4\\1.4");
    openToEveryone(entry + "\\jvm");
    ScopedEnvironment environment("PATH", entry + ";" + next);
    ASSERT_TRUE(select());
    EXPECT_EQ(next + "\\jvm\\jre1.4\\1.4", std::string(target));
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_TRUE(FakeJvm::runs(entry + "\\jvm\\jre1.4").empty());
    EXPECT_EQ(1, traced("JVM folder passed over, its DACL lets other accounts change it or what it holds: " + entry +
                        "\\jvm"));
}

// A folder that passes the rule may still hold a JVM that others can
// change: its bin folder or its launcher open to everyone. An elevated run
// judges those too before a test run, whichever way the folder came: the
// default folder kept, a requested folder, the "jvm" tree of a search-path
// folder. Such a JVM is never run or kept; the trace says why.
TEST_F(JvmDirectory, ElevatedRunKeepsNoJvmWhoseLauncherOthersMayChange)
{
    ASSERT_TRUE(runIsElevated());
    const char *const OthersMayChange = "JVM passed over, its DACL lets other accounts change it or what it holds: ";
    std::string output;
    struct Case {
        const char *name;
        std::string planted;   // the JVM found there
        std::string opened;    // below the planted home
        const char *mode;
        std::string requested; // relative to the case's folder; "": the default folder
    } cases[] = {
        {"the default folder, its bin open", "Programs0\\JavaSoft\\JRE1.4\\1.4.2", "\\bin", "0777", ""},
        {"a requested folder, its launcher open", "Acme1\\jre", "\\bin\\javaw.exe", "0666", "Acme1\\jre"},
    };
    int index = 0;
    for (const Case &c : cases) {
        nextCase(index++);
        std::string planted = folder->file(c.planted);
        placeJvm(planted);
        ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", c.mode, unixPathOf(planted + c.opened)}, &output)) << output;
        strcpy(args.predefinedJvmInstallDir, c.requested.empty() ? "" : folder->file(c.requested).c_str());
        select();
        EXPECT_FALSE(installer.existingJvmFound) << c.name;
        EXPECT_TRUE(FakeJvm::runs(planted).empty()) << c.name << ": the JVM ran";
        EXPECT_LE(1, traced(OthersMayChange + planted + c.opened)) << c.name << "\n"
                                                                  << readFileText(folder->file("jinstall.log"));
    }

    // the "jvm" tree of a search-path folder, its bin open: not kept
    noProgramsFolder();
    std::string blocker = folder->file("blocker");
    writeFileText(blocker, "file");
    writeFileText(folder->file("jvm"), "file"); // blocks the current folder's tree
    strcpy(installer.homeDirectory, blocker.c_str());
    strcpy(args.predefinedJvmInstallDir, "");
    std::string entry = folder->file("onpath");
    std::string planted = entry + "\\jvm\\jre1.4";
    placeJvm(planted);
    makeFolders(planted + "\\1.4");
    openToEveryone(planted + "\\bin");
    ScopedEnvironment environment("PATH", entry);
    writeFileText(folder->file("jinstall.log"), "");
    // the tree's folder lies inside that JVM's home, so nothing is unpacked
    // there either, and no other folder is left to take
    EXPECT_FALSE(select());
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_TRUE(FakeJvm::runs(planted).empty());
    EXPECT_LE(1, traced(OthersMayChange + planted + "\\bin")) << readFileText(folder->file("jinstall.log"));
    EXPECT_LE(1, traced("folder passed over, it lies inside the JVM home")) << readFileText(folder->file("jinstall.log"));
}

// The folder an elevated run makes for the JVM: made afresh, and read back
// it gives none of the shared accounts a right to change it. (Under Wine
// the protected flag and the Users entry are not kept: only the mode bits
// are, so what Wine can show is that nobody else may write.)
TEST_F(JvmDirectory, ElevatedRunMakesTheJvmFolderForAdministratorsAlone)
{
    ASSERT_TRUE(select());
    EXPECT_EQ(programs + "\\JavaSoft\\JRE1.4\\1.4.2", std::string(target));
    for (const std::string &level : {programs + "\\JavaSoft", programs + "\\JavaSoft\\JRE1.4", std::string(target)})
        EXPECT_EQ(std::vector<std::string>{}, sharedAccountsThatMayChange(level)) << level << ": " << securityText(level);
}

// A standard user's run: the default folder below the user's own
// "%LOCALAPPDATA%\Programs" (made when missing), never the shared Documents
// folder; the folders it is given are used as before, whoever may change
// them (they hold nothing that runs with more rights than the user's).
TEST_F(JvmDirectory, StandardUserRunInstallsBelowTheUsersOwnPrograms)
{
    overrideRunRightsForTest(RunRightsStandardUser);
    std::string local = folder->file("Local");
    makeFolders(local);
    RegistrySandbox::setString(HKEY_CURRENT_USER, ShellFolders, "Local AppData", local);
    ASSERT_TRUE(select());
    EXPECT_EQ(local + "\\Programs\\JavaSoft\\JRE1.4\\1.4.2", std::string(target));
    EXPECT_FALSE(isFolder(programs + "\\JavaSoft"));

    std::string requested = folder->file("Acme\\jre");
    placeJvm(requested);
    openToEveryone(requested);
    strcpy(args.predefinedJvmInstallDir, requested.c_str());
    ASSERT_TRUE(select());
    EXPECT_EQ(requested, std::string(target));
    EXPECT_TRUE(installer.existingJvmFound);
    EXPECT_EQ(0, traced("JVM folder passed over"));
}
