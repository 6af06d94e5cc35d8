// The clean-up after the install job, on real files in a fresh unpack folder:
// the manifest's files, the wizard archive, the trace, a temporary JVM, the
// error log, the log copy to the start folder, the record files.
#include "TestSupport.h"

#include "ErrorBoxWatcher.h"
#include "FakeJvm.h"
#include "FileHolder.h"
#include "FileLinks.h"
#include "ScratchDrive.h"

#include <direct.h>

#include "install/Install.h"
#include "util/RunRights.h"

namespace {

// The configuration test looks for this key under HKEY_LOCAL_MACHINE: missing after a pass that
// must not touch the registry, and present with the subkey "\1.4" after one that must, given the
// version 1.4.2 from SetUp.
const char JavaSoftJre[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";

// Gives each test a fresh Install and a folder that plays the Windows folder. The current folder
// is the unpack folder, so a bare name such as "errors.log" in a test means a file there, while
// results in other folders are named by full path.
class CleanUpTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        windowsFolder = folder->path() + "-win";
        makeFolders(windowsFolder);
        install = new Install();
        // Quiet mode keeps error boxes from opening, so a failed save shows up in the trace alone.
        // The test that wants a box switches it off itself.
        install->setQuietMode(1);
        // The clean-up falls back to homeDirectory when the start folder takes no files, so it has
        // to point at a folder of the test and not at the real Windows folder.
        textCopy(install->homeDirectory, sizeof install->homeDirectory, windowsFolder.c_str());
        install->control.set(ControlJvmVersion, "1.4.2");
        install->control.set(ControlJvmType, "JRE");
        install->control.set(ControlJvmCommandName, "java.exe");
    }
    void TearDown() override
    {
        delete install;
        removeTree(windowsFolder);
        for (const std::string &extra : extraFolders)
            removeTree(extra);
        // The base tear-down comes last because the base set-up came first: everything above was
        // created on top of what the base provides.
        SandboxTest::TearDown();
    }
    // a folder beside the unpack folder, removed after the test
    std::string sibling(const std::string &suffix)
    {
        std::string path = folder->path() + "-" + suffix;
        makeFolders(path);
        extraFolders.push_back(path);
        return path;
    }
    std::string trace() { return readFileText("jinstall.log"); }
    // The two files together mark the trace as the run's own. A jinstall.log without jinstall.sem
    // counts as the user's and is kept even after success. Calling this again empties the log,
    // which is why tests that call it in every round of a loop can expect a count of exactly 1
    // each time.
    void startTrace()
    {
        writeFileText("jinstall.log", "");
        writeFileText("jinstall.sem", "");
    }

    Install *install = nullptr;
    std::string windowsFolder;
    std::vector<std::string> extraFolders;
};

// ---------------------------------------------------------------- manifest

TEST_F(CleanUpTest, ManifestFilesArchiveAndFolderGo)
{
    makeFolders(folder->file("META-INF"));
    makeFolders(folder->file("lib"));
    makeFolders(folder->file("adir"));
    // The names cover a subfolder and a name with a blank. The manifest below spells some of them
    // differently, with trailing blanks after qiv.control and a forward slash in lib/wizard.jar,
    // and they must still be found.
    const char *listed[] = {"TestJvm.class", "qiv.control", "lib\\wizard.jar", "lib\\a b.txt", "cleanup.exe"};
    for (const char *name : listed)
        writeFileText(name, "x");
    writeFileText("install.jar", "jar");
    writeFileText("keep.txt", "not listed");
    // Line ends are mixed on purpose, CRLF first and then LF alone. The last three lines are near
    // misses that all name keep.txt: a small "n", no blank after the colon, and a blank before
    // "Name". If any one of them were taken as an entry, keep.txt would be gone, so one file
    // checks all three.
    writeFileText("META-INF\\MANIFEST.MF",
                  "Manifest-Version: 1.0\r\n\r\nName: TestJvm.class\r\nName: qiv.control   \r\n"
                  "Name: lib/wizard.jar\nName: lib\\a b.txt\nName: cleanup.exe\nName: missing.txt\n"
                  "Name: adir\nName: \nname: keep.txt\nName:keep.txt\n Name: keep.txt\n");
    install->cleanUpManifest(1);

    for (const char *name : listed)
        EXPECT_FALSE(fileExists(name)) << name;
    // Neither install.jar nor META-INF is an entry of the manifest; the clean-up removes both of
    // its own accord.
    EXPECT_FALSE(fileExists("install.jar"));
    EXPECT_FALSE(fileExists("META-INF"));
    EXPECT_TRUE(fileExists("keep.txt"));
    EXPECT_TRUE(isFolder("adir")) << "a folder entry is passed over";
    EXPECT_TRUE(isFolder("lib")) << "folders are not removed";
}

TEST_F(CleanUpTest, ManifestEntriesOutsideTheUnpackFolderAreNeverDeleted)
{
    std::string outside = sibling("outside");
    std::string victim = outside + "\\victim.txt";
    writeFileText(victim, "precious");
    std::string leaf = folder->path().substr(folder->path().find_last_of('\\') + 1);
    // every way of naming the same outside file
    std::string relative = "..\\" + leaf + "-outside\\victim.txt";
    // Goes down into sub, which exists, then up twice: the first ".." is back in the unpack folder
    // and the second is in its parent. A check of the first path component alone would see a
    // harmless subfolder.
    std::string climbing = "sub\\..\\..\\" + leaf + "-outside\\victim.txt";
    std::string driveRelative = victim.substr(0, 2) + relative.substr(0);
    // The same file through the administrative share of its drive: C:\t\victim.txt becomes
    // \\localhost\C$\t\victim.txt.
    std::string unc = "\\\\localhost\\" + victim.substr(0, 1) + "$" + victim.substr(2);
    makeFolders(folder->file("META-INF"));
    makeFolders(folder->file("sub"));
    // The sixth entry drops the drive and its back slash and puts "/" in front, so C:\t\victim.txt
    // becomes /t\victim.txt, a path from the root of the current drive.
    writeFileText("META-INF\\MANIFEST.MF", "Name: " + victim + "\nName: " + relative + "\nName: " + climbing +
                                               "\nName: " + driveRelative + "\nName: " + unc + "\nName: /" +
                                               victim.substr(3) + "\n");
    startTrace();
    // Called as a failed run, because after success the run's own trace would be deleted and there
    // would be nothing left to count.
    install->cleanUpManifest(0);

    EXPECT_EQ("precious", readFileText(victim));
    EXPECT_EQ(6, countLinesContaining("jinstall.log", "manifest entry outside the install folder not deleted:"));
    // Only the first entry contains the victim's full path letter for letter. One match therefore
    // also shows that the trace quotes entries as the manifest spells them; if it printed resolved
    // paths, more lines would match.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", victim));
}

TEST_F(CleanUpTest, ManifestOfTenThousandEntriesAndOverlongLines)
{
    makeFolders(folder->file("META-INF"));
    std::string manifest = "Manifest-Version: 1.0\n";
    for (int i = 0; i < 10000; i++) {
        char name[32];
        snprintf(name, sizeof name, "f%05d.txt", i);
        if (i % 10 == 0)
            writeFileText(name, "x"); // every tenth exists
        manifest += std::string("Name: ") + name + "\n";
    }
    manifest += "Name: " + std::string(5000, 'q') + "\n";
    // The z's push a complete entry to the end of an overlong line, which must be passed over as a
    // whole. The file f00001.txt still goes, because the loop listed it on a line of its own for i
    // = 1.
    manifest += std::string(5000, 'z') + "Name: f00001.txt\n";
    manifest += "Name: last.txt"; // no line end at all
    writeFileText("last.txt", "x");
    // The loop creates only names whose number divides by ten, so this file has to be made
    // separately.
    writeFileText("f00001.txt", "x");
    // The line feed added here ends the last.txt entry. The 5000 y's after it have no line end, so
    // the file finishes in the middle of an overlong line.
    writeFileText("META-INF\\MANIFEST.MF", manifest + "\n" + std::string(5000, 'y'));
    startTrace();
    install->cleanUpManifest(0);

    int left = 0;
    for (int i = 0; i < 10000; i += 10) {
        char name[32];
        snprintf(name, sizeof name, "f%05d.txt", i);
        left += fileExists(name);
    }
    EXPECT_EQ(0, left);
    EXPECT_FALSE(fileExists("f00001.txt")) << "listed on its own line";
    EXPECT_FALSE(fileExists("last.txt"));
    // One line each for the q's, the z's and the y's. An overlong line is traced once, however
    // many pieces it takes to read it.
    EXPECT_EQ(3, countLinesContaining("jinstall.log", "manifest line too long, passed over"));
}

TEST_F(CleanUpTest, LongLineCutWouldNameAnotherFile)
{
    // Read in pieces of 999 characters, the second piece of this line would
    // be the entry "Name: victim.txt", a file the manifest does not list.
    std::string line = "Name: x" + std::string(992, 'b') + "Name: victim.txt";
    makeFolders(folder->file("META-INF"));
    writeFileText("victim.txt", "kept");
    writeFileText("META-INF\\MANIFEST.MF", line + "\n");
    install->cleanUpManifest(1);
    EXPECT_TRUE(fileExists("victim.txt"));
}

// ---------------------------------------------------------------- trace

TEST_F(CleanUpTest, RunsOwnTraceGoesAfterSuccessAndStaysAfterFailure)
{
    startTrace();
    install->cleanUpManifest(1);
    EXPECT_FALSE(fileExists("jinstall.log"));
    EXPECT_FALSE(fileExists("jinstall.sem"));

    // The successful call above removed both files, so the failed run needs a new pair. Afterwards
    // the log stays for the user to read, while jinstall.sem goes in either case.
    startTrace();
    install->cleanUpManifest(0);
    EXPECT_TRUE(fileExists("jinstall.log"));
    EXPECT_FALSE(fileExists("jinstall.sem"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install ok: false"));

    // placed by the user: never removed
    writeFileText("jinstall.log", "user\n");
    // The failed call before this one has already removed jinstall.sem, so the rewritten
    // jinstall.log stands alone and counts as the user's.
    install->cleanUpManifest(1);
    EXPECT_TRUE(fileExists("jinstall.log"));
    install->cleanUpManifest(0);
    // Still 1 and not 2, since writing "user" into the file replaced the line from the earlier
    // failed run.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install ok: false"));
}

// ---------------------------------------------------------------- temporary JVM

struct RecordCase {
    // Shown by SCOPED_TRACE when an expectation in the shared loop fails, as the line number alone
    // would not tell which record was in use.
    const char *name;
    std::string record;   // "%H" stands for the fake JVM home, "%T" for the other folder
    bool homeRemoved;
    bool otherRemoved;
};

// Nothing is removed unless nativeJvmInstalledInTemp ends up true, in any letter case. When
// nativeTempJvmDir names a folder, that one goes and the JVM home stays. In "later lines win" the
// home is first %T and then %H, and the flag goes from true to no to true, so %H is removed and %T
// stays. An overlong nativeTempJvmDir line is ignored whole, which leaves the home as the folder
// to remove.
TEST_F(CleanUpTest, TemporaryJvmIsRemovedOnlyWhenTheRecordSaysSo)
{
    std::string home = folder->file("jvm");
    std::string other = folder->file("tmpjre");
    const RecordCase cases[] = {
        {"in temp", "nativeJvmHomeDir=%H\nnativeJvmInstalled=true\nnativeJvmInstalledInTemp=true\n"
                    "configureWinRegistry=false\n", true, false},
        {"in temp, any case", "nativeJvmHomeDir=%H\nnativeJvmInstalledInTemp=TRUE\n", true, false},
        {"not in temp", "nativeJvmHomeDir=%H\nnativeJvmInstalled=true\nnativeJvmInstalledInTemp=false\n", false,
         false},
        {"key missing", "nativeJvmHomeDir=%H\nnativeJvmInstalled=true\n", false, false},
        {"temp dir added by the wizard", "nativeJvmHomeDir=%H\nnativeJvmInstalledInTemp=true\nnativeTempJvmDir=%T\n",
         false, true},
        {"later lines win", "nativeJvmHomeDir=%T\nnativeJvmInstalledInTemp=true\nnativeJvmHomeDir=%H\n"
                            "nativeJvmInstalledInTemp=no\nnativeJvmInstalledInTemp=true\n", true, false},
        {"every key empty", "nativeJvmHomeDir=\nnativeJvmInstalled=\nnativeJvmInstalledInTemp=true\n"
                            "nativeTempJvmDir=\nconfigureWinRegistry=\n", false, false},
        {"bare keys", "nativeJvmHomeDir\nnativeJvmInstalledInTemp=true\nnativeTempJvmDir\n", false, false},
        {"relative folder", "nativeJvmHomeDir=jvm\nnativeJvmInstalledInTemp=true\n", true, false},
        {"overlong line", "nativeJvmHomeDir=%H\nnativeJvmInstalledInTemp=true\nnativeTempJvmDir=%T/" +
                              std::string(1200, 'x') + "\n", true, false},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are made anew for every case because the case before may have removed
        // either, and a folder already missing would pass for one removed.
        FakeJvm::createHome(home, {"java.exe"});
        FakeJvm::createHome(other, {"java.exe"});
        std::string record = c.record;
        for (size_t at; (at = record.find("%H")) != std::string::npos;)
            record.replace(at, 2, home);
        for (size_t at; (at = record.find("%T")) != std::string::npos;)
            record.replace(at, 2, other);
        for (char &ch : record)
            if (ch == '\\')
                ch = '/';
        writeFileText("native.properties", record);
        startTrace();
        // With this value the JVM is not entered in the registry, as the next test shows, so the
        // cases here are about removal alone.
        install->control.set(ControlPredefinedJvmInstallDir, "[$AppDir]");
        install->cleanUpJvmDir();
        EXPECT_EQ(c.homeRemoved, !fileExists(home));
        EXPECT_EQ(c.otherRemoved, !fileExists(other));
        EXPECT_TRUE(fileExists("native.properties")) << "removed only at the very end";
        removeTree(home);
        removeTree(other);
    }
}

// Three passes over the same folder: a predefined folder of "[$AppDir]" skips the registry, a
// folder elsewhere leads to configuration, and configureWinRegistry=no stops it again. The
// temporary JVM is removed every time, and so has to be recreated before each pass.
TEST_F(CleanUpTest, TemporaryJvmIsConfiguredOnceMoreUnlessInTheUnpackFolder)
{
    std::string home = folder->file("jre"); // a temporary JVM lies inside the unpack folder
    FakeJvm::createHome(home, {"java.exe", "javaw.exe"});
    std::string slashed = home;
    for (char &ch : slashed)
        if (ch == '\\')
            ch = '/';
    writeFileText("native.properties", "nativeJvmHomeDir=" + slashed + "\nnativeJvmInstalledInTemp=true\n");

    startTrace();
    install->control.set(ControlPredefinedJvmInstallDir, "[$AppDir]");
    install->cleanUpJvmDir();
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "not adding reg entries [$AppDir]"));
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoftJre));
    EXPECT_FALSE(fileExists(home));

    FakeJvm::createHome(home, {"java.exe", "javaw.exe"});
    writeFileText("native.properties", "nativeJvmHomeDir=" + slashed + "\nnativeJvmInstalledInTemp=true\n");
    install->control.set(ControlPredefinedJvmInstallDir, "C:\\Apps\\jre");
    install->cleanUpJvmDir();
    // The trace is not restarted between the passes, so the counts add up over the whole test.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "about to configure jvm"));
    EXPECT_TRUE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, std::string(JavaSoftJre) + "\\1.4"));
    EXPECT_FALSE(fileExists(home));

    // "configureWinRegistry=no" in the record: no configuration
    FakeJvm::createHome(home, {"java.exe"});
    writeFileText("native.properties",
                  "nativeJvmHomeDir=" + slashed + "\nnativeJvmInstalledInTemp=true\nconfigureWinRegistry=no\n");
    install->cleanUpJvmDir();
    // The count staying at 1 is what proves the third pass configured nothing. The registry key
    // would not tell, since the second pass has already created it.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "about to configure jvm"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "configureReg: false"));
    EXPECT_FALSE(fileExists(home));
}

TEST_F(CleanUpTest, RecordNeverRemovesWindowsFolderUnpackFolderOrARoot)
{
    writeFileText(windowsFolder + "\\win.ini", "system");
    // This file and the marker beside the unpack folder are the witnesses: if the unpack folder or
    // its parent were emptied, one of them would be gone.
    writeFileText("errors.log", "the run's log");
    std::string parentMarker = sibling("marker") + "\\keep.txt";
    writeFileText(parentMarker, "x");

    // A drive letter of its own for a root that is safe to lose if the rule
    // failed: it points at a scratch folder.
    std::string scratch = sibling("drive");
    writeFileText(scratch + "\\keep.txt", "x");
    // Has to live until the end of the loop, because the root cases below use its letter.
    ScratchDrive drive(scratch);
    ASSERT_TRUE(drive.ready()) << "no drive letter for the scratch folder";
    char letter = drive.letter();
    std::string root = std::string(1, letter) + ":/";
    // Makes sure that the letter really shows the scratch folder before the clean-up is told to
    // remove that root.
    ASSERT_TRUE(fileExists(std::string(1, letter) + ":\\keep.txt"));

    std::string parent = folder->path().substr(0, folder->path().find_last_of('\\'));
    char shortUnpack[MAX_PATH * 4] = "";
    GetShortPathNameA(folder->path().c_str(), shortUnpack, sizeof shortUnpack);
    // Several of these are one folder in different spellings: with a trailing back slash, as ".",
    // by its short name, or through "sub\..". The drive comes as "X:/", "X:" and "X:/x/..", which
    // all lead to its root here. The rule must therefore hold for the folder meant and not for the
    // text of its name.
    const std::string named[] = {windowsFolder, windowsFolder + "\\", ".", folder->path(), parent, shortUnpack,
                                 folder->path() + "\\sub\\..", root, std::string(1, letter) + ":",
                                 std::string(1, letter) + ":/x/..", "/", "\\\\", ""};
    for (const std::string &name : named) {
        SCOPED_TRACE(name);
        std::string slashed = name;
        for (char &ch : slashed)
            if (ch == '\\')
                ch = '/';
        writeFileText("native.properties", "nativeJvmHomeDir=" + slashed + "\nnativeJvmInstalledInTemp=true\n"
                                           "configureWinRegistry=no\n");
        startTrace();
        install->cleanUpJvmDir();
        EXPECT_TRUE(fileExists(windowsFolder + "\\win.ini"));
        EXPECT_TRUE(fileExists("errors.log"));
        EXPECT_TRUE(fileExists("native.properties"));
        EXPECT_TRUE(fileExists(parentMarker));
        EXPECT_TRUE(fileExists(scratch + "\\keep.txt"));
        // Survival alone could also mean that the record was never read. The refusal line shows
        // that the clean-up got as far as the folder and turned it down.
        EXPECT_EQ(1, countLinesContaining("jinstall.log", "temporary JVM folder not removed"));
    }

    // the process entered the unpack folder by its short name; the record
    // names the folder above it in full
    ASSERT_EQ(0, _chdir(shortUnpack));
    std::string slashedParent = parent;
    for (char &ch : slashedParent)
        if (ch == '\\')
            ch = '/';
    writeFileText("native.properties", "nativeJvmHomeDir=" + slashedParent + "\nnativeJvmInstalledInTemp=true\n"
                                       "configureWinRegistry=no\n");
    startTrace();
    install->cleanUpJvmDir();
    // The reason in brackets matters here: with the current folder known by its short name, the
    // parent in full must still be recognised as containing the unpack folder.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "temporary JVM folder not removed (the unpack folder"));
    _chdir(folder->path().c_str());
    EXPECT_TRUE(fileExists("errors.log"));
    EXPECT_TRUE(fileExists(parentMarker));
}

TEST_F(CleanUpTest, UndeletableJvmFolderIsTraced)
{
    std::string home = folder->file("jvm");
    FakeJvm::createHome(home, {"java.exe"});
    writeFileText("native.properties", "nativeJvmHomeDir=jvm\nnativeJvmInstalledInTemp=true\nconfigureWinRegistry=no\n");
    // Share mode 0 lets nobody else open the file, not even to delete it, and the handle stays
    // open for the whole call. Waiting cannot help here, unlike in the test where the holder ends
    // by itself.
    HANDLE held = CreateFileA((home + "\\bin\\java.exe").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    startTrace();
    install->cleanUpJvmDir();
    CloseHandle(held);
    // The record says only "jvm", but the warning gives the full path, so the name was resolved
    // against the unpack folder.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "Warning: Unable to delete " + home));
    EXPECT_TRUE(fileExists(home + "\\bin\\java.exe"));
}

// ---------------------------------------------------------------- logs

TEST_F(CleanUpTest, EmptyErrorLogIsDeletedAndAFullOneKept)
{
    writeFileText("errors.log", "");
    install->cleanUpErrorsLog();
    EXPECT_FALSE(fileExists("errors.log"));
    writeFileText("errors.log", "line\n");
    install->cleanUpErrorsLog();
    EXPECT_TRUE(fileExists("errors.log"));
}

TEST_F(CleanUpTest, LogsAreAppendedToTheStartFolder)
{
    std::string start = sibling("start");
    writeFileText(start + "\\errors.log", "earlier install\n");
    writeFileText("errors.log", "this install\n");
    writeFileText("wizard.log", "wizard\n");
    writeFileText("qivpand.log", "");
    // A search for *.log on Windows can also match the short name of a longer extension, so
    // notes.logs may turn up and has to be rejected by its real name.
    writeFileText("notes.logs", "short name ends in .LOG");
    makeFolders(folder->file("folder.log"));
    // The blanks and the CRLF after the path must be trimmed, or the name would lead to no
    // existing folder.
    writeFileText("startdir.txt", start + "  \r\n");
    install->cleanUpLogFiles();

    EXPECT_EQ("earlier install\nthis install\n", readFileText(start + "\\errors.log"));
    EXPECT_EQ("wizard\n", readFileText(start + "\\wizard.log"));
    EXPECT_FALSE(fileExists(start + "\\qivpand.log")) << "empty qivpand.log is not copied";
    EXPECT_FALSE(fileExists(start + "\\notes.logs"));
    EXPECT_FALSE(fileExists(start + "\\folder.log"));
    EXPECT_TRUE(fileExists("errors.log")) << "copied, not moved";

    writeFileText("qivpand.log", "pand\n");
    install->cleanUpLogFiles();
    EXPECT_EQ("pand\n", readFileText(start + "\\qivpand.log"));
    EXPECT_EQ("earlier install\nthis install\nthis install\n", readFileText(start + "\\errors.log"));
}

// The log has 1000 characters, and any append to itself would make it longer, so comparing the
// whole content after every line is enough. The last line is longer than can be read, and cutting
// it would again give the unpack folder, only with many back slashes.
TEST_F(CleanUpTest, NoCopyWithoutAStartFolderOrIntoTheUnpackFolderItself)
{
    std::string log(1000, 'l');
    writeFileText("errors.log", log);
    std::string parent = folder->path().substr(0, folder->path().find_last_of('\\'));
    std::string leaf = folder->path().substr(folder->path().find_last_of('\\') + 1);
    char shortName[MAX_PATH * 4] = "";
    GetShortPathNameA(folder->path().c_str(), shortName, sizeof shortName);
    std::string upper = folder->path();
    // Windows paths ignore letter case, so the upper-case spelling is the same folder. The cast is
    // needed because toupper is undefined for negative char values, which letters outside ASCII
    // can have.
    for (char &ch : upper)
        ch = (char)toupper((unsigned char)ch);
    const std::string lines[] = {
        "",                                          // empty
        folder->path() + "-missing",                 // a folder that does not exist
        upper,                                       // the unpack folder in other letter case
        folder->path() + "\\",                       // with a trailing back slash
        folder->path() + "\\.",                      // and other spellings
        parent + "\\" + leaf + "\\..\\" + leaf,
        shortName,
        std::string(6000, 'c'),                      // 6,000 characters
        folder->path() + std::string(5990, '\\'),    // the folder, then more than a line holds
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line.substr(0, 100));
        writeFileText("startdir.txt", line + "\r\n");
        install->cleanUpLogFiles();
        EXPECT_EQ(log, readFileText("errors.log")) << "never appended to itself";
        EXPECT_FALSE(fileExists(folder->path() + "-missing"));
    }
    DeleteFileA("startdir.txt");
    install->cleanUpLogFiles();
    EXPECT_EQ(log, readFileText("errors.log"));
}

TEST_F(CleanUpTest, ALogAppendedToItselfIsSkippedWhateverTheDestination)
{
    // the Windows folder can be the unpack folder itself: the environment
    // set-up falls back to the current folder
    writeFileText("errors.log", "once\n");
    // Calls the copying step directly with a destination, past startdir.txt and the choice of
    // folder, so the guard against appending a file to itself must sit in this step too.
    install->_cleanUpLogFiles(folder->path().c_str());
    install->_cleanUpLogFiles(".");
    EXPECT_EQ("once\n", readFileText("errors.log"));
}

// Under Wine, root writes through read-only attributes, so a read-only
// folder is one the kernel refuses files in: sysfs and procfs (reached
// through the Z: drive) take no new files, even from root.
const char ReadOnlyFolder[] = "Z:\\sys";
// A second folder of this kind lets a test make both the start folder and the Windows folder
// refuse files and still tell from the trace which of the two was chosen.
const char OtherReadOnlyFolder[] = "Z:\\proc";

TEST_F(CleanUpTest, WriteTestCreatesAndRemovesItsProbe)
{
    ASSERT_TRUE(isFolder(ReadOnlyFolder));
    EXPECT_TRUE(install->isDirWriteProtected(""));
    EXPECT_TRUE(install->isDirWriteProtected(ReadOnlyFolder));
    EXPECT_TRUE(install->isDirWriteProtected(OtherReadOnlyFolder));
    // A missing folder counts as write-protected, since no probe can be created in it.
    EXPECT_TRUE(install->isDirWriteProtected((folder->path() + "-missing").c_str()));
    EXPECT_FALSE(install->isDirWriteProtected(folder->path().c_str()));
    EXPECT_FALSE(fileExists("__qivtest.zos"));

    // the read-only attribute does not stop root under Wine: the write test
    // finds such a folder writable, as it is
    std::string marked = sibling("readonly");
    SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_READONLY);
    writeFileText(marked + "\\written.txt", "x");
    // Compares the answer with what really happened to a write just before, so the expectation
    // holds both where the attribute is ignored and where it is obeyed.
    EXPECT_EQ(fileExists(marked + "\\written.txt"), !install->isDirWriteProtected(marked.c_str()));
    // A read-only mark can keep Windows from removing a folder, so it is taken off before the
    // tear-down.
    SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CleanUpTest, ReadOnlyStartFolderSendsTheLogsToTheWindowsFolder)
{
    writeFileText("errors.log", "this install\n");
    writeFileText("wizard.log", "wizard\n");
    writeFileText("startdir.txt", std::string(ReadOnlyFolder) + "\n");
    startTrace();
    install->cleanUpLogFiles();
    EXPECT_EQ("this install\n", readFileText(windowsFolder + "\\errors.log"));
    EXPECT_EQ("wizard\n", readFileText(windowsFolder + "\\wizard.log"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "copying log files to " + windowsFolder));
}

// With no writable folder to fall back to, the start folder remains the destination and the
// failure is reported: in a box when not quiet, and in the trace either way.
TEST_F(CleanUpTest, BothReadOnlyKeepsTheStartFolderAndSaysSo)
{
    writeFileText("errors.log", "this install\n");
    writeFileText("startdir.txt", std::string(ReadOnlyFolder) + "\n");
    textCopy(install->homeDirectory, sizeof install->homeDirectory, OtherReadOnlyFolder);
    startTrace();
    {
        install->setQuietMode(0);
        // Must exist before the call so that it catches the box, and its block ends before the
        // quiet part starts a watcher of its own.
        ErrorBoxWatcher boxes;
        install->cleanUpLogFiles();
        // Leaves time for a second box to appear, so that the count of one below means something.
        Sleep(200);
        std::vector<std::string> texts = boxes.texts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ("Unable to save errors.log\r\rTry installing from a non-write protected drive.", texts[0]);
    }
    EXPECT_EQ(1, countLinesContaining("jinstall.log", std::string("copying log files to ") + ReadOnlyFolder));

    // quiet: no box, the trace tells
    install->setQuietMode(1);
    ErrorBoxWatcher boxes;
    install->cleanUpLogFiles();
    Sleep(200);
    EXPECT_TRUE(boxes.texts().empty());
    // One line from the call with the box and one from the quiet call, as the trace was not
    // restarted in between.
    EXPECT_EQ(2, countLinesContaining("jinstall.log", "Unable to save errors.log to"));
}

// ---------------------------------------------------------------- links and closing processes

// What a user who prepared the start folder for an elevated run put there:
// errors.log a hard link to a system file, wizard.log and the write test's
// probe symbolic links to others.
class LinkedStartFolderTest : public CleanUpTest {
protected:
    void SetUp() override
    {
        CleanUpTest::SetUp();
        // The override outlives the fixture unless it is undone, so TearDown restores the rights
        // of the process token before anything else; later tests would otherwise run with the
        // wrong ones.
        overrideRunRightsForTest(RunRightsSystem);
        theirs = sibling("theirs");
        for (const char *name : {"errors.ini", "wizard.ini", "probe.ini"})
            writeFileText(theirs + "\\" + name, std::string("system file ") + name + "\n");
    }
    void TearDown() override
    {
        restoreRunRightsFromToken();
        CleanUpTest::TearDown();
    }
    // A hard link is the same file under another name, so appending to errors.log would change
    // errors.ini directly. A symbolic link leads there by its path. The third link sits on the
    // name of the write test's probe, so creating or deleting the probe through it would damage
    // probe.ini.
    void linkInto(const std::string &destination)
    {
        ASSERT_TRUE(makeHardLink(theirs + "\\errors.ini", destination + "\\errors.log"));
        ASSERT_TRUE(makeSymbolicLink(theirs + "\\wizard.ini", destination + "\\wizard.log"));
        ASSERT_TRUE(makeSymbolicLink(theirs + "\\probe.ini", destination + "\\__qivtest.zos"));
    }
    void expectTheirsUnchanged()
    {
        for (const char *name : {"errors.ini", "wizard.ini", "probe.ini"})
            EXPECT_EQ(std::string("system file ") + name + "\n", readFileText(theirs + "\\" + name)) << name;
    }
    std::string theirs;
};

TEST_F(LinkedStartFolderTest, LogsGoToFilesOfTheirOwnAndNothingBehindALinkChanges)
{
    std::string start = sibling("start");
    linkInto(start);
    writeFileText("errors.log", "this install\n");
    writeFileText("wizard.log", "wizard\n");
    writeFileText("startdir.txt", start + "\n");
    startTrace();
    install->cleanUpLogFiles();

    expectTheirsUnchanged();
    // The start folder is still chosen although the probe's name is taken by a link, so the write
    // test neither follows the link nor takes it for a protected folder.
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "copying log files to " + start)) << "the write test passed";
    // The log keeps its text but gets the next free name, with "-1" before the extension, and the
    // trace tells the user where it went.
    EXPECT_EQ("this install\n", readFileText(start + "\\errors-1.log"));
    EXPECT_EQ("wizard\n", readFileText(start + "\\wizard-1.log"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "the log went to " + start + "\\errors-1.log"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "the log went to " + start + "\\wizard-1.log"));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "Unable to save errors.log"));
    EXPECT_TRUE(fileExists(start + "\\__qivtest.zos")) << "the link itself stays";
}

// The read-only start folder forces the fallback, so the links now wait in the Windows folder.
// Both destinations must get the same treatment.
TEST_F(LinkedStartFolderTest, WindowsFolderFallbackIsKeptSafeTheSameWay)
{
    linkInto(windowsFolder);
    writeFileText("errors.log", "this install\n");
    writeFileText("wizard.log", "wizard\n");
    writeFileText("startdir.txt", std::string(ReadOnlyFolder) + "\n");
    startTrace();
    install->cleanUpLogFiles();
    expectTheirsUnchanged();
    EXPECT_EQ("this install\n", readFileText(windowsFolder + "\\errors-1.log"));
    EXPECT_EQ("wizard\n", readFileText(windowsFolder + "\\wizard-1.log"));
}

TEST_F(LinkedStartFolderTest, TemporaryJvmFolderOnlyInsideTheUnpackFolderAndNeverThroughALink)
{
    // outside the unpack folder: the wizard's record cannot have it removed
    std::string outside = sibling("outside-jvm");
    FakeJvm::createHome(outside, {"java.exe"});
    // a link inside the unpack folder to a folder outside it
    ASSERT_TRUE(makeSymbolicLink(theirs, folder->file("linked-jvm")));
    // a JVM of this run with a link inside it
    std::string home = folder->file("jvm");
    FakeJvm::createHome(home, {"java.exe"});
    ASSERT_TRUE(makeSymbolicLink(theirs, home + "\\lib"));
    // The link to an empty folder is a case of its own: removing a folder by name succeeds only
    // when it is empty, so theirs would not reveal such a mistake but theirs\empty does.
    makeFolders(theirs + "\\empty");
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\empty", home + "\\ext"));

    struct Case {
        std::string named;
        // The reason expected in the trace, or null for the one case in which the JVM is really to
        // be removed.
        const char *verdict;
    } cases[] = {
        {outside, "not inside the unpack folder"},
        {folder->file("linked-jvm"), "a link on the way"},
        {folder->file("linked-jvm") + "\\sub", "a link on the way"},
        {home, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        // Gives linked-jvm\sub something real to point at, so that it is refused because of the
        // link on the way and not because the folder is missing.
        makeFolders(theirs + "\\sub");
        std::string slashed = c.named;
        for (char &ch : slashed)
            if (ch == '\\')
                ch = '/';
        writeFileText("native.properties", "nativeJvmHomeDir=" + slashed +
                                               "\nnativeJvmInstalledInTemp=true\nconfigureWinRegistry=no\n");
        startTrace();
        install->cleanUpJvmDir();
        expectTheirsUnchanged();
        EXPECT_TRUE(fileExists(outside + "\\bin\\java.exe"));
        if (c.verdict)
            EXPECT_EQ(1, countLinesContaining("jinstall.log", std::string("temporary JVM folder not removed (") +
                                                                   c.verdict));
        else // the links go by themselves where the system opens a link as itself (Windows); Wine cannot
            EXPECT_FALSE(fileExists(home + "\\bin\\java.exe")) << "this run's JVM goes";
        EXPECT_TRUE(isFolder(theirs + "\\empty")) << "an empty folder behind a link is not removed by its name";
    }
    // The links are taken away one by one first, so the tear-down's removal of whole trees does
    // not meet them.
    removeLink(folder->file("linked-jvm"));
    removeLink(home + "\\lib");
    removeLink(home + "\\ext");
}

TEST_F(CleanUpTest, RemovalWaitsForAProcessThatIsClosing)
{
    std::string home = folder->file("jvm");
    FakeJvm::createHome(home, {"java.exe"});
    writeFileText("native.properties", "nativeJvmHomeDir=jvm\nnativeJvmInstalledInTemp=true\nconfigureWinRegistry=no\n");
    makeFolders(folder->file("META-INF"));
    writeFileText("META-INF\\MANIFEST.MF", "Name: TestJvm.class\n");
    writeFileText("TestJvm.class", "x");
    writeFileText("install.jar", "jar");
    {
        // Keeps install.jar open for a limited time, as a process that is still closing would. The
        // clean-up has to try again until the file is free.
        FileHolder jar(folder->file("install.jar"), 600);
        ASSERT_TRUE(jar.holding());
        DWORD started = GetTickCount();
        install->cleanUpManifest(1);
        EXPECT_FALSE(fileExists("install.jar")) << "deleted once the holder ended";
        EXPECT_FALSE(fileExists("TestJvm.class"));
        // The difference is unsigned, so it stays right even if the tick count wraps: from
        // 0xFFFFFF00 to 0x100 gives 0x200, or 512 milliseconds. The limit of ten seconds catches a
        // wait that goes on far beyond the holder.
        EXPECT_LT(GetTickCount() - started, 10000u);
    }
    {
        FileHolder java(home + "\\bin\\java.exe", 600);
        ASSERT_TRUE(java.holding());
        startTrace();
        install->cleanUpJvmDir();
        EXPECT_FALSE(fileExists(home)) << trace();
        // A warning here would mean that the clean-up gave up on the file before it was released.
        EXPECT_EQ(0, countLinesContaining("jinstall.log", "Unable to delete"));
    }
}

// ---------------------------------------------------------------- the whole clean-up

TEST_F(CleanUpTest, OrderOfTheWholeCleanUp)
{
    std::string start = sibling("start");
    makeFolders(folder->file("META-INF"));
    writeFileText("META-INF\\MANIFEST.MF", "Name: TestJvm.class\n");
    writeFileText("TestJvm.class", "x");
    writeFileText("install.jar", "x");
    writeFileText("errors.log", "");
    writeFileText("changes.txt", "x");
    writeFileText("startdir.txt", start + "\n");
    // The JVM in this record was not installed in temp, so C:/Java/jre is left alone and only the
    // record file itself is removed.
    writeFileText("native.properties", "nativeJvmHomeDir=C:/Java/jre\nnativeJvmInstalled=false\n"
                                       "nativeJvmInstalledInTemp=false\nconfigureWinRegistry=true\n");
    startTrace();
    install->cleanUp(1);

    const char *gone[] = {"META-INF", "TestJvm.class", "install.jar", "errors.log", "changes.txt", "startdir.txt",
                          "native.properties", "jinstall.log", "jinstall.sem"};
    for (const char *name : gone)
        EXPECT_FALSE(fileExists(name)) << name;
    EXPECT_FALSE(fileExists(start + "\\errors.log")) << "an empty error log is deleted, not copied";
    EXPECT_FALSE(fileExists(start + "\\jinstall.log")) << "the run's trace went first";

    // failed run: the trace stays and reaches the start folder
    writeFileText("errors.log", "failure\n");
    // The first run deleted startdir.txt, so the failed run needs it again to know where to copy.
    writeFileText("startdir.txt", start + "\n");
    startTrace();
    install->cleanUp(0);
    EXPECT_TRUE(fileExists("jinstall.log"));
    // The result line is already in the copy, so it was written to the trace before the logs were
    // copied.
    EXPECT_EQ(1, countLinesContaining(start + "\\jinstall.log", " install ok: false"));
    EXPECT_EQ("failure\n", readFileText(start + "\\errors.log"));
}

} // namespace
