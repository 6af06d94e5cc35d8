// Installing the packaged JVM end to end: the fake self-extracting archive
// unpacks a fake Java home into the chosen folder, the fake JVM passes the
// test run, and the registry entries and Windows-folder files land in the
// sandboxed registry and a test folder.
#include <gtest/gtest.h>

#include <direct.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeJvm.h"
#include "JvmInstallSupport.h"
#include "MachineRegistry.h"
#include "TestSupport.h"
#include "jvm/install/InstallJvm.h"

// Runs a whole JVM installation against a fake archive and checks what it leaves behind: returned
// flags, the path and command name written back, registry values, copied files, the current folder
// and trace lines. The fixture builds a package folder with the archive in it and makes it the
// current folder. A test then changes args, calls install(), and reads installer, args and the
// logs. Since install() builds its request from args when called, settings have to be in place
// before it. A test that needs another archive calls preparePackage again first.
static const std::string JavaSoft = "SOFTWARE\\JavaSoft";
static const std::string Jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";

class InstallPackagedJvm : public SandboxTest {
protected:
    // The programs and Windows folders are redirected into the test folder before any installation
    // runs, so the files copied there can be checked by name. The archive is named
    // "packages/jvm-setup.exe" although it lies directly in the package folder: with "/"
    // separators the last part alone counts.
    void SetUp() override
    {
        SandboxTest::SetUp();
        package = folder->path();
        windows = folder->file("Windows");
        makeFolders(windows + "\\system");
        std::string programs = folder->file("Programs");
        makeFolders(programs);
        pointProgramsFolder(programs);
        pointWindowsFolder(windows);
        preparePackage(package);
        strcpy(args.homeDirectory, windows.c_str());
        strcpy(args.installJvmFrom, "packages/jvm-setup.exe");
    }
    // the package's files in its folder, which becomes the current folder
    void preparePackage(const std::string &folderPath, const std::map<std::string, std::string> &archive = {})
    {
        package = folderPath;
        // The folder has to exist before _chdir. The tests expect the current folder to be this
        // one again after an installation, whether it succeeded or not.
        makeFolders(package);
        _chdir(package.c_str());
        // Starts empty, so the counts of traced() cover this package and not an earlier run.
        writeFileText(package + "\\jinstall.log", "");
        writeFileText(package + "\\TestJvm.class", "test class");
        // Planted so that a test can see it removed. Without it the checks for a missing
        // "__temp.log" would pass even if nothing was cleaned up.
        writeFileText(package + "\\__temp.log", "left by the archive");
        // Defaults that the caller's entries replace or extend: {"jvm.version", "1.3.1_02"}
        // overrides the version, while {"home", "jre"} is added beside it.
        std::map<std::string, std::string> settings = {{"jvm.version", "1.4.2_05"}};
        for (const auto &entry : archive)
            settings[entry.first] = entry.second;
        createFakeArchive(package, "jvm-setup.exe", settings);
    }
    // The installer writes the path of the launcher it settled on into args.jvmPath, which is why
    // the tests read args again after the call. The home directory passed here is the test's
    // Windows folder.
    Flag install()
    {
        JvmRequest request = args.request();
        return installer.installJvm(&request, args.jvmPath, args.homeDirectory);
    }
    // Counts lines that contain the text anywhere, in the log of the current value of package.
    // After preparePackage with another folder it reads that folder's log.
    int traced(const std::string &text) { return countLinesContaining(package + "\\jinstall.log", text); }

    std::string package;
    std::string windows;
    JvmInstallArgs args;
    InstallJvm installer;
};

TEST_F(InstallPackagedJvm, FreshInstallUnpacksConfiguresAndTests)
{
    // None of these three nested folders exists yet, so the installation has to create them before
    // the archive can run inside the last one.
    std::string target = folder->file("Apps\\Acme\\jre");
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    ASSERT_TRUE(install());
    EXPECT_TRUE(installer.jvmInstalled);
    EXPECT_FALSE(installer.existingJvmFound);
    EXPECT_EQ(target + "\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_STREQ("javaw.exe", args.jvmCommandName);

    // the archive ran once, with no arguments, inside the target folder
    std::vector<FakeArchiveRun> runs = fakeArchiveRuns(package);
    // An assertion that stops the test, because runs[0] below would be out of range on an empty
    // list.
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(target, runs[0].cwd);
    // A count of 1 is the program name alone.
    EXPECT_EQ(1, runs[0].argc);
    // and the package folder is current again
    EXPECT_EQ(package, currentFolder());
    EXPECT_FALSE(fileExists(package + "\\__temp.log"));

    EXPECT_EQ("1.4", machineValue(Jre, "CurrentVersion"));
    // The registry gets the path in lower case, while args.jvmPath above keeps the case of the
    // target. Version 1.4.2_05 leads to two keys, "1.4" and "1.4.2"; the "_05" part does not show
    // up in either.
    EXPECT_EQ(lowerCase(target), machineValue(Jre + "\\1.4", "JavaHome"));
    EXPECT_EQ(lowerCase(target), machineValue(Jre + "\\1.4.2", "JavaHome"));
    EXPECT_EQ(lowerCase(target) + "\\bin\\client\\jvm.dll", machineValue(Jre + "\\1.4.2", "RuntimeLib"));
    EXPECT_TRUE(fileExists(windows + "\\javaw.exe"));
    EXPECT_TRUE(fileExists(windows + "\\java.exe"));
    EXPECT_TRUE(fileExists(windows + "\\system\\msvcrt.dll"));

    EXPECT_EQ(1, traced("installing jvm in " + target));
    EXPECT_EQ(1, traced("current directory changing dir to:  " + target));
    EXPECT_EQ(1, traced("current directory after changing dir to:  " + package));
    EXPECT_EQ(1, traced("issued command to expand: " + package + "\\jvm-setup.exe"));
    EXPECT_EQ(1, traced("installJvm ok: true"));
}

// While the archive runs the JVM folder is the current folder: the trace
// files of that run are named in full in the package folder, so no line
// lands in a file of the JVM folder (a "jdebug.log" someone left there).
TEST_F(InstallPackagedJvm, TracesOfTheArchiveRunStayInThePackageFolder)
{
    std::string target = folder->file("Apps\\jre");
    makeFolders(target);
    // Both folders hold a "jdebug.log", so a trace file opened by its bare name during the archive
    // run would write here instead of into the package folder.
    writeFileText(target + "\\jdebug.log", "");
    writeFileText(package + "\\jdebug.log", "");
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    ASSERT_TRUE(install());
    EXPECT_EQ(1, countLinesContaining(package + "\\jdebug.log", "formattedCommand"));
    EXPECT_EQ("", readFileText(target + "\\jdebug.log"));
}

TEST_F(InstallPackagedJvm, OldLauncherNameBecomesTheJava2One)
{
    // The replacement is "java.exe", not "javaw.exe", although the old name ends in "w". The path
    // has to be built after the name is replaced, as it ends in the new one.
    strcpy(args.jvmCommandName, "jrew.exe");
    strcpy(args.predefinedJvmInstallDir, folder->file("jre").c_str());
    ASSERT_TRUE(install());
    EXPECT_STREQ("java.exe", args.jvmCommandName);
    EXPECT_EQ(folder->file("jre\\bin\\java.exe"), std::string(args.jvmPath));
}

TEST_F(InstallPackagedJvm, ValidJvmInTheChosenFolderIsReused)
{
    std::string target = folder->file("Apps\\jre");
    // The version 1.4.2_07 differs from the archive's 1.4.2_05, so a JVM need not match the
    // packaged one to be reused.
    FakeJvm::createHome(target, {"java.exe", "javaw.exe"}, {{"version", "1.4.2_07"}});
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    ASSERT_TRUE(install());
    EXPECT_FALSE(installer.jvmInstalled);
    EXPECT_TRUE(installer.existingJvmFound);
    EXPECT_TRUE(fakeArchiveRuns(package).empty());
    // The text stops before the folder name, so an installation into any folder would be counted.
    EXPECT_EQ(0, traced("installing jvm in"));
    EXPECT_EQ(1, traced("found existing jvm directory: true"));
    EXPECT_EQ(target + "\\bin\\javaw.exe", std::string(args.jvmPath));
    // Reuse skips the archive but not the configuration: the registry entries are written for the
    // existing JVM as well.
    EXPECT_EQ(lowerCase(target), machineValue(Jre + "\\1.4", "JavaHome"));
}

TEST_F(InstallPackagedJvm, RelativeJvmHomeDirPointsIntoTheUnpackedTree)
{
    // Packs the archive again so that the Java home unpacks into the subfolder "jre" of the
    // target.
    preparePackage(package, {{"home", "jre"}});
    std::string target = folder->file("Apps\\jdk");
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    // The "./" is dropped and the rest is appended to the target: "Apps\jdk" with "./jre" gives
    // "Apps\jdk\jre", which is then used for the launcher path and the registry alike.
    strcpy(args.jvmHomeDir, "./jre");
    ASSERT_TRUE(install());
    EXPECT_EQ(target + "\\jre\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_EQ(lowerCase(target + "\\jre"), machineValue(Jre + "\\1.4", "JavaHome"));
    EXPECT_EQ(1, traced("final jvm install directory: " + target + "\\jre"));
}

TEST_F(InstallPackagedJvm, AbsoluteJvmHomeDirReplacesTheFolder)
{
    std::string elsewhere = folder->file("Elsewhere\\jre");
    // A complete Java home outside the unpack folder. The path is given with "/" separators below,
    // but the results are expected with back slashes.
    FakeJvm::createHome(elsewhere, {"javaw.exe"}, {{"version", "1.4.2_05"}});
    std::string slashed = elsewhere;
    for (char &c : slashed)
        if (c == '\\')
            c = '/';
    strcpy(args.predefinedJvmInstallDir, folder->file("Apps\\unpacked").c_str());
    strcpy(args.jvmHomeDir, slashed.c_str());
    ASSERT_TRUE(install());
    EXPECT_EQ(elsewhere + "\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_EQ(lowerCase(elsewhere), machineValue(Jre + "\\1.4", "JavaHome"));
}

TEST_F(InstallPackagedJvm, AppDirInstallIsNotRegistered)
{
    // The variable stands for the package folder, with "jvm" as the folder below it. Such an
    // installation succeeds but leaves the registry and the Windows folder untouched.
    strcpy(args.predefinedJvmInstallDir, "[$AppDir]");
    ASSERT_TRUE(install());
    EXPECT_TRUE(installer.jvmInstalled);
    EXPECT_EQ(package + "\\jvm\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_FALSE(fileExists(windows + "\\javaw.exe"));
    EXPECT_EQ(0, traced("Windows registry"));
}

TEST_F(InstallPackagedJvm, ArchiveThatUnpacksNothingFails)
{
    // The archive reports success with exit code 0 but unpacks nothing, so the failure has to be
    // noticed from the missing launcher and not from the exit code.
    preparePackage(package, {{"mode", "fail"}, {"exit", "0"}});
    std::string target = folder->file("Apps\\jre");
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    EXPECT_FALSE(install());
    EXPECT_FALSE(installer.jvmInstalled);
    EXPECT_EQ(1u, fakeArchiveRuns(package).size());
    // The current folder and the leftover file are put right on the failing path too.
    EXPECT_EQ(package, currentFolder());
    EXPECT_FALSE(fileExists(package + "\\__temp.log"));
    std::string errors = readFileText(package + "\\errors.log");
    EXPECT_NE(std::string::npos, errors.find("Unable to find JVM executable"));
    EXPECT_NE(std::string::npos, errors.find("Unable to configure JVM in " + target));
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_EQ(1, traced("installJvm ok: false"));
}

TEST_F(InstallPackagedJvm, MissingArchiveRunsNothing)
{
    DeleteFileA((package + "\\jvm-setup.exe").c_str());
    strcpy(args.predefinedJvmInstallDir, folder->file("Apps\\jre").c_str());
    EXPECT_FALSE(install());
    EXPECT_EQ(package, currentFolder());
    EXPECT_FALSE(fileExists(package + "\\__temp.log"));
    EXPECT_EQ(1, traced("Compressed JVM does *not* exist:  " + package + "\\jvm-setup.exe"));
    EXPECT_EQ(1, traced("installed jvm: false"));
    EXPECT_EQ(1, traced("unable to expand " + package + "\\jvm-setup.exe"));
    // The missing archive is noticed before the current folder is changed, so there is nothing to
    // change back.
    EXPECT_EQ(0, traced("current directory changing dir to"));
}

TEST_F(InstallPackagedJvm, UnpackedJvmFailingTheTestFails)
{
    // The version is the one setting changed, so it alone makes the test run fail. Unpacking still
    // succeeds, which the two traces below tell apart: true for the archive step, false for the
    // whole installation.
    preparePackage(package, {{"jvm.version", "1.3.1_02"}});
    strcpy(args.predefinedJvmInstallDir, folder->file("Apps\\jre").c_str());
    EXPECT_FALSE(install());
    EXPECT_FALSE(installer.jvmInstalled);
    EXPECT_EQ(1, traced("installCompressedJvm ok: true"));
    EXPECT_EQ(1, traced("installJvm ok: false"));
}

TEST_F(InstallPackagedJvm, RegistryThatRefusesWritingStillGivesAConfiguredJvm)
{
    // Both locks last until the end of the test and are released in reverse order, the "1.4" key
    // before its parent. A refused registry costs a warning, not the installation.
    KeyLock product(HKEY_LOCAL_MACHINE, Jre, ReadOnlyKeySddl);
    KeyLock version(HKEY_LOCAL_MACHINE, Jre + "\\1.4", ReadOnlyKeySddl);
    strcpy(args.predefinedJvmInstallDir, folder->file("Apps\\jre").c_str());
    ASSERT_TRUE(install());
    EXPECT_TRUE(installer.jvmInstalled);
    EXPECT_EQ(1, traced("Warning: Windows registry *not* configured properly"));
    EXPECT_EQ("(absent)", machineValue(Jre + "\\1.4", "JavaHome"));
}

TEST_F(InstallPackagedJvm, PackageFolderWithBlanks)
{
    // Moves the current folder and package together, so the checks below look in the folder with
    // the blank.
    preparePackage(folder->file("unpacked package"));
    std::string target = folder->file("Apps\\jre");
    strcpy(args.predefinedJvmInstallDir, target.c_str());
    ASSERT_TRUE(install());
    std::vector<FakeArchiveRun> runs = fakeArchiveRuns(package);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(target, runs[0].cwd);
    EXPECT_EQ(package, currentFolder());
}

TEST_F(InstallPackagedJvm, InstallerCommandNamesTheArchiveInThePackageFolder)
{
    char command[5001];
    // "/" separators keep the last part only
    ASSERT_TRUE(installer.getJvmInstallerCommand("any/where/jvm-setup.exe", command));
    EXPECT_EQ(package + "\\jvm-setup.exe", std::string(command));
    // back slashes are taken whole, relative to the package folder
    EXPECT_FALSE(installer.getJvmInstallerCommand("packages\\jvm-setup.exe", command));
    EXPECT_EQ(package + "\\packages\\jvm-setup.exe", std::string(command));
    makeFolders(package + "\\packages");
    // With a copy at that place the same call now returns true, so the false above came from the
    // missing file and not from the form of the name.
    CopyFileA((package + "\\jvm-setup.exe").c_str(), (package + "\\packages\\jvm-setup.exe").c_str(), FALSE);
    EXPECT_TRUE(installer.getJvmInstallerCommand("packages\\jvm-setup.exe", command));

    // a folder with blanks: the short form, or the full path in quotes
    preparePackage(folder->file("with blank"));
    ASSERT_TRUE(installer.getJvmInstallerCommand("jvm-setup.exe", command));
    std::string text = command;
    // Short names depend on the volume, so both outcomes are accepted. A command without a blank
    // is a short name, which is expanded again to prove that it means the same file.
    if (text.find(' ') == std::string::npos) {
        char longForm[5001];
        ASSERT_NE(0u, GetLongPathNameA(command, longForm, sizeof longForm));
        EXPECT_EQ(package + "\\jvm-setup.exe", std::string(longForm));
    } else {
        EXPECT_EQ("\"" + package + "\\jvm-setup.exe\"", text);
    }
}

static std::string driveOfFolder(const std::string &path)
{
    return path.substr(0, path.find(':') + 1);
}

// The folder entries of a folder, "." and ".." aside.
static std::vector<std::string> entriesOf(const std::string &folderPath)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folderPath + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(entry.cFileName, ".") != 0 && strcmp(entry.cFileName, ".."))
            names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A control file that asks only for a lowest version names no jvmVersion:
// the runtime is unpacked into a folder of its own, asked its version, and
// then named for it: its folder and its registry key are those of 17.0.9,
// never ".0" or a "jvm\jre\jre" tree. A second such package with 21.0.2
// lands beside it, not inside; a third with 17.0.9 again keeps the first.
TEST_F(InstallPackagedJvm, RuntimeOfNoNamedVersionIsNamedForTheVersionItReports)
{
    std::string programs = folder->file("Programs");
    std::string javaSoft = programs + "\\JavaSoft";
    // where an empty version's JVM went before: the drive's and the system
    // folder's "jvm\jre" trees, removed after the test when it made them
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, sizeof system);
    struct LeftTrees {
        std::vector<std::string> made;
        ~LeftTrees()
        {
            for (const std::string &tree : made) {
                removeTree(tree);
                RemoveDirectoryA(tree.substr(0, tree.rfind('\\')).c_str()); // "jvm", when empty
            }
        }
    } left;
    for (const std::string &tree : {driveOfFolder(programs) + "\\jvm\\jre", std::string(system) + "\\jvm\\jre"})
        if (!isFolder(tree))
            left.made.push_back(tree);
    struct Case {
        const char *reports;
        const char *folder; // below the programs folder
        bool kept;          // the folder held that JVM already
    } cases[] = {
        {"17.0.9", "\\JavaSoft\\JRE17.0\\17.0.9", false},
        {"21.0.2", "\\JavaSoft\\JRE21.0\\21.0.2", false},
        {"17.0.9", "\\JavaSoft\\JRE17.0\\17.0.9", true},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.reports) + (c.kept ? " again" : ""));
        preparePackage(folder->file("package" + std::to_string(index++)), {{"jvm.version", c.reports}});
        strcpy(args.jvmVersion, "");
        strcpy(args.requiredVersion, "");
        strcpy(args.minVersion, "11");
        InstallJvm installer;
        JvmRequest request = args.request();
        ASSERT_TRUE(installer.installJvm(&request, args.jvmPath, args.homeDirectory));
        std::string home = programs + c.folder;
        EXPECT_EQ(home + "\\bin\\javaw.exe", std::string(args.jvmPath));
        EXPECT_EQ(!c.kept, installer.jvmInstalled);
        EXPECT_EQ(c.kept, installer.existingJvmFound);
        std::string version = c.reports;
        std::string head = version.substr(0, version.rfind('.'));
        EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\" + head, "JavaHome"));
        EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\" + version, "JavaHome"));
        EXPECT_EQ(1, traced("the JVM reports the version " + version));
    }
    // the first one's key stays the current version; no key from an empty
    // version, no unpack folder left, no jvm tree anywhere
    EXPECT_EQ("17.0", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ((std::vector<std::string>{"17.0", "17.0.9", "21.0", "21.0.2"}),
              RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, Jre));
    EXPECT_EQ((std::vector<std::string>{"JRE17.0", "JRE21.0"}), entriesOf(javaSoft));
    EXPECT_EQ((std::vector<std::string>{"JavaSoft"}), entriesOf(programs));
    EXPECT_TRUE(fileExists(javaSoft + "\\JRE17.0\\17.0.9\\bin\\javaw.exe"));
    EXPECT_FALSE(fileExists(driveOfFolder(programs) + "\\jvm\\jre\\jre"));
}

// Without a test class nothing asks the unpacked JVM its version: it stays
// in the folder it was unpacked into and is not registered, and the trace
// says why.
TEST_F(InstallPackagedJvm, RuntimeThatReportsNoVersionIsNotRegistered)
{
    DeleteFileA((package + "\\TestJvm.class").c_str());
    strcpy(args.jvmVersion, "");
    strcpy(args.requiredVersion, "");
    strcpy(args.minVersion, "11");
    ASSERT_TRUE(install());
    std::string javaSoft = folder->file("Programs\\JavaSoft");
    std::vector<std::string> unpacked = entriesOf(javaSoft);
    ASSERT_EQ(1u, unpacked.size());
    EXPECT_EQ(0u, unpacked[0].find("unpack-")) << unpacked[0];
    EXPECT_EQ(javaSoft + "\\" + unpacked[0] + "\\bin\\javaw.exe", std::string(args.jvmPath));
    EXPECT_TRUE(RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, JavaSoft).empty());
    EXPECT_EQ(1, traced("no test class to ask the version of the JVM"));
    EXPECT_EQ(1, traced("no version of the JVM is known: nothing registered; it stays in"));
}
