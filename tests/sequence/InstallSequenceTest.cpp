// The whole install job, run in-process in a fresh unpack folder: the real
// control file reader, registry search (sandboxed registry), JVM test runs and
// wizard launches of the fake JVM, the fake self-extracting archive, the
// security step and the clean-up. Each test checks the files left, the logs,
// the registry and what the wizard received.
#include "TestSupport.h"

#include "ErrorBoxWatcher.h"
#include "FakeJvm.h"
#include "FolderEntries.h"
#include "JvmInstallSupport.h"

#include <algorithm>
#include <map>
#include <set>

#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "util/RunRights.h"

namespace {

// Root of the sandboxed keys below: tests snapshot it to prove that nothing changed, check that it
// was not created, or delete the whole tree between cases.
const char JavaSoft[] = "SOFTWARE\\JavaSoft";
const char JreKey[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const char PluginKey[] = "SOFTWARE\\JavaSoft\\Java Plug-in";
// The same four names are written as one comma-separated setting in packagedArchive, so a
// registered JRE and a packaged JVM offer the installer the same choice of launchers. Change both
// together.
const std::vector<std::string> AllLaunchers = {"java.exe", "javaw.exe", "jre.exe", "jrew.exe"};

// The tests compare these messages character for character, with their \r and \n, so a change to
// the product's wording has to be made here too.
const char DiskSpace[] =
    "Are the destination or temporary directories out of disk space?\r\r    See errors.log for other possible causes.";
const char OtherCauses[] =
    "Other possible causes for errors:\n    * Read/write access rights to the 'temp' and installation directories?\n"
    "    * OS need to be patched to run Java apps?\n"
    "    * Anti-virus software installed that won't permit unknonwn executable or JAR files to run?";
// In the message box this text is followed by \r\r, then OtherCauses, a \n and DiskSpace. In
// errors.log the tests look for it as a stamped text of its own.
const char LaunchFailure[] = "Unable to start the install wizard.\r\rIs there a \"java\" command in the path that "
                             "doesn't start the JRE?\r\rIf there is, remove it and try the installer again.";

// Keeps the last content seen of files that live only while the job runs
// (the JVM location record, the run record of a temporary JVM). Opens with
// every sharing right, so the product can delete them meanwhile.
class FileCapture {
public:
    explicit FileCapture(const std::vector<std::string> &paths) : paths(paths), stopping(0)
    {
        // The thread starts in the constructor's body, when paths, seen and stopping are already
        // initialised, because poll reads all three from its first round.
        thread = CreateThread(NULL, 0, poll, this, 0, NULL);
    }
    ~FileCapture() { stop(); }
    // Ends the polling and waits up to ten seconds for the thread to finish. Later calls return at
    // once because thread is then NULL, so last and the destructor can both call it.
    void stop()
    {
        if (!thread)
            return;
        InterlockedExchange(&stopping, 1);
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        thread = NULL;
    }
    // Stops the polling before touching the map, so the test thread does not look into seen while
    // poll is filling it. Call it after the job has ended, since nothing is captured from then on.
    // A path that was never read with content gives an empty string.
    std::string last(const std::string &path)
    {
        stop();
        return seen[path];
    }

private:
    // Body of the capture thread: each round opens every path afresh, reads the file to its end
    // and replaces the text kept for it, so the newest non-empty content wins.
    static DWORD WINAPI poll(void *self)
    {
        FileCapture *capture = (FileCapture *)self;
        while (!capture->stopping) {
            for (const std::string &path : capture->paths) {
                HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                          OPEN_EXISTING, 0, NULL);
                // The file does not exist yet, is already gone or cannot be opened at this moment.
                // OPEN_EXISTING makes sure that the capture does not create it, which would upset
                // the checks on what is left in the folder.
                if (file == INVALID_HANDLE_VALUE)
                    continue;
                std::string text;
                char buffer[4096];
                DWORD got;
                while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
                    text.append(buffer, got);
                CloseHandle(file);
                // An empty read does not replace what was captured earlier, for example when a
                // file has just been truncated to be written again.
                if (!text.empty())
                    capture->seen[path] = text;
            }
            // A file is captured if it has content during one of these rounds, so a very
            // short-lived one may slip through. That is why tests reading the run record of a
            // temporary JVM make the fake JVM stay for 200 ms.
            Sleep(5);
        }
        return 0;
    }

    std::vector<std::string> paths;
    // Filled by the polling thread and read by last once that thread has been stopped. It has no
    // lock of its own, so new code must keep to that order.
    std::map<std::string, std::string> seen;
    // Set by the test thread and read by the polling thread in its loop condition.
    volatile LONG stopping;
    HANDLE thread;
};

// Fixture for the whole job: the unpack folder is the sandbox's own folder, and the start, Windows
// and programs folders lie beside it. Being outside, they escape the job's clean-up of the unpack
// folder, and tests can check what was copied or installed there.
class InstallSequenceTest : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, because the unpack path and the siblings are
        // derived from folder.
        SandboxTest::SetUp();
        unpack = folder->path();
        start = sibling("start");
        windows = sibling("win");
        programs = sibling("programs");
        pointWindowsFolder(windows);
        pointProgramsFolder(programs);
        savedShowDialogFilename = showDialogFilename;
        // The global pointer is aimed at a buffer owned by the fixture, so the buffer has to live
        // as long as the pointer is redirected. TearDown puts the saved pointer back.
        textCopy(showFile, sizeof showFile, (unpack + "\\__qivshow.sem").c_str());
        showDialogFilename = showFile;
        // This file has to exist before the run, as tests prove its removal by finding it gone
        // afterwards. Tests that run the job more than once write it again before the next run.
        writeFileText(showFile, "ok\n");
        hDlgMain = NULL;
        // Set both in the process environment and through the C runtime, which keeps its own copy
        // for getenv. The wizard checks can then show that CLASSPATH is really withheld, not
        // merely absent from the start.
        SetEnvironmentVariableA("CLASSPATH", "C:\\elsewhere");
        _putenv("CLASSPATH=C:\\elsewhere");
    }
    void TearDown() override
    {
        // The logs are printed for a failed test if TAVRIX_SHOW_TRACE is set, and before the
        // folders are taken down.
        if (HasFailure() && getenv("TAVRIX_SHOW_TRACE"))
            printf("---- jinstall.log\n%s\n---- errors.log\n%s\n", readFileText(unpack + "\\jinstall.log").c_str(),
                   readFileText(unpack + "\\errors.log").c_str());
        showDialogFilename = savedShowDialogFilename;
        for (const std::string &path : siblings)
            removeTree(path);
        SandboxTest::TearDown();
    }
    // Makes a folder next to the unpack folder and notes it for removal in TearDown. For an unpack
    // folder C:\\t\\a, the suffix "start" gives C:\\t\\a-start. The same suffix gives the same
    // folder again, which the loops over cases rely on.
    std::string sibling(const std::string &suffix)
    {
        std::string path = folder->path() + "-" + suffix;
        makeFolders(path);
        siblings.push_back(path);
        return path;
    }

    // The unpacked package: control file, wizard archive, test class, clean-up
    // program, the manifest listing them (and any extra files), start folder.
    void writePackage(const std::string &control, const std::vector<std::string> &extra = {})
    {
        writeFileText("qiv.control", control);
        // Not listed in the manifest below, yet the typical run expects neither this archive nor
        // META-INF to be left, so the clean-up covers more than the listed names.
        writeFileText("install.jar", "PK wizard");
        writeFileText("TestJvm.class", "class");
        writeFileText("cleanup.exe", "MZ");
        makeFolders(unpack + "\\META-INF");
        std::string manifest = "Manifest-Version: 1.0\r\n\r\nName: qiv.control\r\nName: TestJvm.class\r\n"
                               "Name: cleanup.exe\r\n";
        // Tests with a packaged JVM pass jvm-setup.exe and fakesfx.ini here so that the clean-up
        // takes them away. Files left out of the list, such as fakesfx-runs.txt, stay and can be
        // inspected afterwards.
        for (const std::string &name : extra)
            manifest += "Name: " + name + "\r\n";
        writeFileText("META-INF\\MANIFEST.MF", manifest);
        // Names the folder that receives the logs. A test that wants another start folder has to
        // overwrite this file after calling writePackage.
        writeFileText("startdir.txt", start + "\r\n");
    }
    // A JRE listed in the registry, its home a fake JVM beside the package.
    std::string registerJvm(const char *productKey, const std::string &version, const std::string &name,
                            const std::map<std::string, std::string> &settings)
    {
        // A second call with the same name and version reuses the home and sets JavaHome again, so
        // it also repairs an entry that a test has pointed elsewhere. The returned home is where
        // FakeJvm::runs finds what the JVM was asked to do.
        std::string home = sibling(name);
        FakeJvm::createHome(home, AllLaunchers, settings);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, std::string(productKey) + "\\" + version, "JavaHome", home);
        return home;
    }
    void packagedArchive(const std::map<std::string, std::string> &settings)
    {
        // no msvcrt.dll placeholder in bin: the fake launchers beside it
        // would load it and fail to start
        std::map<std::string, std::string> all = {{"launchers", "java.exe,javaw.exe,jre.exe,jrew.exe"},
                                                  {"jvm.version", "1.4.2_05"},
                                                  {"msvcrt", "no"}};
        // The caller's settings win over the defaults: {"jvm.version", "1.3"} would replace
        // 1.4.2_05, while {"jvm.wizardSem", "no"} is added beside it. Names beginning with "jvm."
        // configure the JVM that the archive installs, and "mode" the archive itself.
        for (const auto &entry : settings)
            all[entry.first] = entry.second;
        createFakeArchive(unpack, "jvm-setup.exe", all);
    }
    std::vector<std::string> leftInUnpackFolder() { return folderEntries(unpack); }
    // The record holds the JVM's home with forward slashes, because a backslash begins an escape
    // in a Java properties file. Expected records therefore pass the Windows path through here.
    static std::string slashed(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    // "Tue Dec 15 04:43:18 2026 text" -> the text of every stamped line
    static std::vector<std::string> logTexts(const std::string &path)
    {
        std::vector<std::string> texts;
        // The stamp takes characters 0 to 23, with the first colon of the time at 13, the
        // separating space at 24 and the text from 25 on. Lines without this shape, such as the
        // later lines of a message containing \n, are left out.
        for (const std::string &line : splitLines(readFileText(path)))
            if (line.size() >= 25 && line[24] == ' ' && line[13] == ':')
                texts.push_back(line.substr(25));
        return texts;
    }
    // Compares the whole text after the stamp, not a part of it. A message logged with extra words
    // before or after does not match; tests that need a partial match search the file's content
    // instead.
    static bool logHas(const std::string &path, const std::string &text)
    {
        std::vector<std::string> texts = logTexts(path);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A JVM also records the run that tests its version, so counting all runs would not count
    // launches. Filtering by mode leaves the wizard launches in their recorded order.
    static std::vector<FakeJvmRun> wizardRuns(const std::vector<FakeJvmRun> &runs)
    {
        std::vector<FakeJvmRun> wizards;
        for (const FakeJvmRun &run : runs)
            if (run.mode == "wizard")
                wizards.push_back(run);
        return wizards;
    }
    // runs recorded in a run file that was captured while it existed
    std::vector<FakeJvmRun> capturedRuns(const std::string &text)
    {
        // FakeJvm::runs reads a run record from a folder, so the captured text is written back
        // under the record's usual name. Repeated calls in one test overwrite the same holder
        // file.
        std::string holder = sibling("captured");
        writeFileText(holder + "\\fakejava-runs.txt", text);
        return FakeJvm::runs(holder);
    }

    std::string unpack, start, windows, programs;
    // Holds the path that showDialogFilename points to during the test, and serves as the file
    // name in the tests' own checks.
    char showFile[MAX_PATH * 4];
    char *savedShowDialogFilename = nullptr;
    // Folders to remove in TearDown.
    std::vector<std::string> siblings;
};

// A registered 1.4.2_05 meets the required 1.4, so the archive named here is needed only if no
// such JVM is found, the search is switched off or the wizard does not start. Several tests append
// lines to this text, which is why it ends with a newline.
const char TypicalControl[] = "jvmRequiredVersion=1.4\njvmVersion=1.4.2\njvmName=JRE\njvmSelfExtractor=jvm-setup.exe\n"
                              "loaderJavaCommand=com.tavrix.Wizard install\n";

// ---------------------------------------------------------------- the typical run

TEST_F(InstallSequenceTest, TypicalRunFindsTheRegisteredJreLaunchesAndCleansUp)
{
    std::string home = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}, {"leaveLog", "wizard.log"}});
    writePackage(TypicalControl);
    // Content that is already there shows that the wizard's log is appended to the start folder's
    // file and does not replace it.
    writeFileText(start + "\\wizard.log", "earlier\n");
    auto before = registrySnapshot(HKEY_LOCAL_MACHINE, JavaSoft);

    Install install;
    // Started before the job, because native.properties is removed by the clean-up and cannot be
    // read after install returns.
    FileCapture capture({unpack + "\\native.properties"});
    ErrorBoxWatcher boxes;
    // The arguments are the quiet flag, the properties flag and the answers file. Both flags are 0
    // here, so this is a visible run and the watcher would see a box.
    EXPECT_TRUE(install.install(0, 0, ""));
    std::string record = capture.last(unpack + "\\native.properties");

    // the wizard: run once, from the unpack folder, by the JRE's launcher,
    // without CLASSPATH, with the classpath and the loader command (the empty
    // classpath switch vanishes when the platform joins the arguments)
    std::vector<FakeJvmRun> wizards = wizardRuns(FakeJvm::runs(home));
    ASSERT_EQ(1u, wizards.size());
    EXPECT_EQ(unpack, wizards[0].cwd);
    EXPECT_FALSE(wizards[0].classpathSet);
    EXPECT_EQ(home + "\\bin\\" + install.control.jvmCommandName(), wizards[0].program);
    // The first argument is the bare launcher name, while the program checked above is its full
    // path. The loader command is split at its space, so the class and \"install\" arrive as two
    // arguments.
    std::vector<std::string> expectedArgs = {install.control.jvmCommandName(), ".;install.jar", "com.tavrix.Wizard",
                                             "install"};
    EXPECT_EQ(expectedArgs, wizards[0].args);

    // the record named that JVM, found rather than installed
    EXPECT_EQ("nativeJvmHomeDir=" + slashed(home) +
                  "\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\nconfigureWinRegistry=true\r\n",
              record);
    EXPECT_EQ(home, std::string(install.javaHome));

    // nothing left but what the manifest does not list; the wizard's log
    // reached the start folder; no box; the registry as it was
    EXPECT_EQ(std::vector<std::string>{"wizard.log"}, leftInUnpackFolder());
    EXPECT_EQ("earlier\nwizard log line\r\n", readFileText(start + "\\wizard.log"));
    EXPECT_FALSE(fileExists(start + "\\errors.log"));
    EXPECT_FALSE(fileExists(start + "\\jinstall.log"));
    EXPECT_TRUE(boxes.texts().empty());
    // A JVM that was found is used as it is: the run neither adds a registry entry for it nor
    // changes the existing one.
    EXPECT_EQ(before, registrySnapshot(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_FALSE(fileExists(showFile));
}

// ---------------------------------------------------------------- no JVM

struct NoJvmCase {
    // Shown through SCOPED_TRACE when a check of this case fails.
    const char *name;
    std::string control;
    bool withArchiveFile;
    // The box shows errorText and errorDetails as one message joined by \r\r, whereas the logs
    // hold them as two stamped lines. They are kept apart here so that both forms can be checked.
    std::string errorText;
    std::string errorDetails;
};

// Shows how the message follows the control file: a required version is named alone, a minimum
// gets \"or a later version\", and a minimum with a maximum becomes \"1.3 - 1.5\". Without jvmName
// the kind is JRE. A named archive that is not in the package gives a different message.
TEST_F(InstallSequenceTest, NoJvmAndNoPackagedJvmNameTheKindAndTheVersion)
{
    const NoJvmCase cases[] = {
        {"required version", "jvmRequiredVersion=1.4\njvmName=JRE\n", false,
         "The correct version of the JRE was not found on your system.",
         "Please install JRE 1.4 and then restart this installation program."},
        {"minimum only", "jvmMinVersion=1.3\njvmName=JDK\n", false,
         "The correct version of the JDK was not found on your system.",
         "Please install JDK 1.3 or a later version and then restart this installation program."},
        {"range", "jvmMinVersion=1.3\njvmMaxVersion=1.5\n", false,
         "The correct version of the JRE was not found on your system.",
         "Please install JRE 1.3 - 1.5 and then restart this installation program."},
        {"archive missing", "jvmRequiredVersion=1.4.1\njvmSelfExtractor=jvm-setup.exe\n", false,
         "Unable to find JRE 1.4.1 on your system.", "Please install the JVM and re-start this installer."},
    };
    for (const NoJvmCase &c : cases) {
        SCOPED_TRACE(c.name);
        writePackage(c.control);
        // The previous case's run has removed this file, so it is put back; otherwise the check
        // that it is gone would pass without the job doing anything.
        writeFileText(showFile, "ok\n");
        Install install;
        std::vector<std::string> texts;
        {
            // The watcher has to exist before install, as a visible run raises its box inside that
            // call. The texts are copied out because they are checked after the watcher's scope
            // has ended.
            ErrorBoxWatcher boxes;
            EXPECT_FALSE(install.install(0, 0, ""));
            texts = boxes.texts();
        }
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(c.errorText + "\r\r" + c.errorDetails, texts[0]);
        // logged and traced, two lines each; the failed run's trace kept
        EXPECT_TRUE(logHas("errors.log", c.errorText));
        EXPECT_TRUE(logHas("errors.log", c.errorDetails));
        EXPECT_TRUE(logHas("jinstall.log", c.errorText));
        EXPECT_TRUE(logHas("jinstall.log", "install ok: false"));
        EXPECT_FALSE(fileExists(showFile));
        EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
        EXPECT_TRUE(logHas(start + "\\errors.log", c.errorText)) << "appended to the start folder";
        // Two of the cases share the same JRE message, so a log left by one could satisfy the
        // other's check.
        DeleteFileA("errors.log");
        DeleteFileA("jinstall.log");
    }
}

// ---------------------------------------------------------------- packaged JVM

TEST_F(InstallSequenceTest, PackagedJvmIntoTheUnpackFolderIsUsedAndRemoved)
{
    writePackage(std::string(TypicalControl) + "predefinedJvmInstallDir=[$AppDir]\n",
                 {"jvm-setup.exe", "fakesfx.ini"});
    // Keeps the wizard's JVM alive long enough for the capture to read the run record before the
    // JVM's folder is deleted.
    packagedArchive({{"jvm.sleepMs", "200"}});
    std::string home = unpack + "\\jvm";

    Install install;
    // Both files vanish with the clean-up: the record lies in the unpack folder and so does the
    // whole JVM, since [$AppDir] puts it in the jvm folder there.
    FileCapture capture({unpack + "\\native.properties", home + "\\fakejava-runs.txt"});
    ErrorBoxWatcher boxes;
    EXPECT_TRUE(install.install(0, 0, ""));
    std::string record = capture.last(unpack + "\\native.properties");
    std::vector<FakeJvmRun> runs = capturedRuns(capture.last(home + "\\fakejava-runs.txt"));

    // One run of the archive, counted from fakesfx-runs.txt. That file is not in the manifest, so
    // it outlives the clean-up and is the one entry expected in the folder at the end.
    EXPECT_EQ(1u, fakeArchiveRuns(unpack).size());
    std::vector<FakeJvmRun> wizards = wizardRuns(runs);
    ASSERT_EQ(1u, wizards.size());
    EXPECT_EQ(home + "\\bin\\" + install.control.jvmCommandName(), wizards[0].program);
    EXPECT_EQ(unpack, wizards[0].cwd);
    EXPECT_EQ("nativeJvmHomeDir=" + slashed(home) +
                  "\r\nnativeJvmInstalled=true\r\nnativeJvmInstalledInTemp=true\r\nconfigureWinRegistry=true\r\n",
              record);

    // a temporary JVM: not registered, and gone after the clean-up
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_FALSE(fileExists(home));
    // For a temporary JVM no launcher may appear in the Windows folder, where it would outlive the
    // JVM itself.
    EXPECT_FALSE(fileExists(windows + "\\java.exe"));
    EXPECT_EQ(std::vector<std::string>{"fakesfx-runs.txt"}, leftInUnpackFolder());
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(InstallSequenceTest, SearchSkippedByTheControlFileInstallsThePackagedJvm)
{
    // This JRE would satisfy the control file, so its empty run record proves that the search was
    // skipped. It is registered under 1.4.2_05, which means that the key 1.4 checked at the end
    // comes from the packaged installation.
    std::string registered = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}});
    // This folder does not exist yet, and it lies outside the unpack folder, so the JVM put there
    // counts as permanent.
    std::string target = programs + "\\Acme\\jre";
    writePackage(std::string(TypicalControl) + "searchForJvm=None\npredefinedJvmInstallDir=" + target + "\n",
                 {"jvm-setup.exe", "fakesfx.ini"});
    packagedArchive({});
    Install install;
    install.setQuietMode(1);
    EXPECT_TRUE(install.install(1, 0, ""));
    EXPECT_TRUE(FakeJvm::runs(registered).empty()) << "the registered JRE was never asked";
    EXPECT_EQ(1u, fakeArchiveRuns(unpack).size());
    ASSERT_EQ(1u, wizardRuns(FakeJvm::runs(target)).size());
    // installed for good: registered, and left in place
    EXPECT_TRUE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, std::string(JreKey) + "\\1.4"));
    EXPECT_TRUE(fileExists(target + "\\bin\\java.exe"));
}

// ---------------------------------------------------------------- the one fallback

TEST_F(InstallSequenceTest, FoundJvmThatDoesNotStartTheWizardGetsOnePackagedRetry)
{
    // With wizardSem set to no, the JVM passes its version test and accepts the launch but does
    // not create the semaphore file that tells the installer the wizard is up. This is how the
    // tests bring about a failed launch.
    std::string found = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}, {"wizardSem", "no"}});
    std::string target = sibling("packaged");
    writePackage(std::string(TypicalControl) + "predefinedJvmInstallDir=" + target + "\n",
                 {"jvm-setup.exe", "fakesfx.ini"});
    packagedArchive({});

    Install install;
    FileCapture capture({unpack + "\\native.properties"});
    ErrorBoxWatcher boxes;
    EXPECT_TRUE(install.install(0, 0, "")) << "the packaged JVM started the wizard";
    std::string record = capture.last(unpack + "\\native.properties");

    // The found JVM was launched once and not tried again before the archive was run.
    EXPECT_EQ(1u, wizardRuns(FakeJvm::runs(found)).size());
    EXPECT_EQ(1u, fakeArchiveRuns(unpack).size());
    std::vector<FakeJvmRun> retry = wizardRuns(FakeJvm::runs(target));
    ASSERT_EQ(1u, retry.size());
    // The retry passes as many arguments as the first launch.
    EXPECT_EQ(wizardRuns(FakeJvm::runs(found))[0].args.size(), retry[0].args.size()) << "same vector again";
    EXPECT_EQ("nativeJvmHomeDir=" + slashed(target) +
                  "\r\nnativeJvmInstalled=true\r\nnativeJvmInstalledInTemp=false\r\nconfigureWinRegistry=true\r\n",
              record);
    // The first failed launch stays silent, because the retry succeeded and the user has nothing
    // to act on.
    EXPECT_TRUE(boxes.texts().empty());
}

// Follows the chain to its end: the found JVM fails, the archive is run once, the new JVM fails
// too, and the job gives up with one box instead of one for each launch.
TEST_F(InstallSequenceTest, SecondFailedLaunchGivesTheLaunchFailureMessage)
{
    std::string found = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}, {"wizardSem", "no"}});
    std::string target = sibling("packaged");
    writePackage(std::string(TypicalControl) + "predefinedJvmInstallDir=" + target + "\n",
                 {"jvm-setup.exe", "fakesfx.ini"});
    packagedArchive({{"jvm.wizardSem", "no"}});

    Install install;
    std::vector<std::string> texts;
    {
        ErrorBoxWatcher boxes;
        EXPECT_FALSE(install.install(0, 0, ""));
        texts = boxes.texts();
    }
    EXPECT_EQ(1u, wizardRuns(FakeJvm::runs(found)).size());
    EXPECT_EQ(1u, fakeArchiveRuns(unpack).size()) << "exactly one packaged installation";
    EXPECT_EQ(1u, wizardRuns(FakeJvm::runs(target)).size()) << "exactly one more launch";
    ASSERT_EQ(1u, texts.size());
    std::string details = std::string(OtherCauses) + "\n" + DiskSpace;
    EXPECT_EQ(std::string(LaunchFailure) + "\r\r" + details, texts[0]);
    EXPECT_TRUE(logHas("errors.log", LaunchFailure));
    EXPECT_TRUE(logHas("jinstall.log", "install ok: false"));
    // the real cause after each launch's message and after the launch
    // failure's message, which the box shows unchanged
    const char cause[] = "cause: the wizard did not create __qivwizard.sem in the unpack folder, and the JVM ended "
                         "with exit code 0";
    // Three lines: one for the launch of the found JVM, one for the launch of the packaged JVM and
    // one after the final launch failure message.
    EXPECT_EQ(3, countLinesContaining("errors.log", cause)) << readFileText("errors.log");
    std::vector<std::string> lines = splitLines(readFileText("errors.log"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find(cause)) << "the last line";
}

// No JRE is registered, so the first launch already uses the packaged JVM. The fallback is to
// install that very JVM, so there is nothing left to try and the archive's run count stays at one.
TEST_F(InstallSequenceTest, PackagedJvmThatDoesNotStartTheWizardIsNotRetried)
{
    writePackage(std::string(TypicalControl) + "predefinedJvmInstallDir=[$AppDir]\n", {"jvm-setup.exe", "fakesfx.ini"});
    packagedArchive({{"jvm.wizardSem", "no"}});
    Install install;
    install.setQuietMode(1);
    EXPECT_FALSE(install.install(1, 0, ""));
    EXPECT_EQ(1u, fakeArchiveRuns(unpack).size());
    EXPECT_TRUE(logHas("errors.log", LaunchFailure));
    EXPECT_FALSE(fileExists(unpack + "\\jvm")) << "the temporary JVM goes after a failure too";
}

TEST_F(InstallSequenceTest, FailedPackagedInstallationAfterAFailedLaunchStillGivesTheLaunchMessage)
{
    registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}, {"wizardSem", "no"}});
    writePackage(TypicalControl, {"jvm-setup.exe", "fakesfx.ini"});
    // The archive itself fails here, so the second attempt does not even reach a launch.
    packagedArchive({{"mode", "fail"}});
    Install install;
    EXPECT_FALSE(install.install(1, 0, ""));
    EXPECT_TRUE(logHas("errors.log", LaunchFailure));
    // The version in this text comes from jvmVersion, 1.4.2, not from the required 1.4. It must
    // not be logged in this case, since the user's problem began with a JVM that did not start the
    // wizard.
    EXPECT_FALSE(logHas("errors.log", std::string("Unable to install JRE 1.4.2. ") + DiskSpace));
}

// The open point: the installer may reuse a valid JVM already in the chosen
// folder instead of unpacking. The record and the security step then name the
// JVM that really runs the wizard, not the one an earlier search found.
TEST_F(InstallSequenceTest, ReusedJvmInTheChosenFolderIsTheOneTheRecordNames)
{
    // The search finds this JVM first and its launch fails, which is what leads the installer to
    // the folder prepared below.
    std::string found = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}, {"wizardSem", "no"}});
    std::string target = sibling("preinstalled");
    FakeJvm::createHome(target, AllLaunchers, {{"version", "1.4.2_05"}});
    writePackage(std::string(TypicalControl) + "predefinedJvmInstallDir=" + target + "\n",
                 {"jvm-setup.exe", "fakesfx.ini"});
    packagedArchive({});

    Install install;
    FileCapture capture({unpack + "\\native.properties"});
    EXPECT_TRUE(install.install(1, 0, ""));
    std::string record = capture.last(unpack + "\\native.properties");

    EXPECT_TRUE(fakeArchiveRuns(unpack).empty()) << "nothing unpacked";
    ASSERT_EQ(1u, wizardRuns(FakeJvm::runs(target)).size());
    // javaHome has moved on from the found JVM to the one that ran the wizard. The record follows
    // it and says that nothing was installed, because the archive was not run.
    EXPECT_EQ(target, std::string(install.javaHome));
    EXPECT_EQ("nativeJvmHomeDir=" + slashed(target) +
                  "\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\nconfigureWinRegistry=true\r\n",
              record);
    EXPECT_TRUE(fileExists(target + "\\bin\\java.exe")) << "not installed by this run: never removed";
}

// ---------------------------------------------------------------- security

TEST_F(InstallSequenceTest, FailingSecurityStopsOnlyThePlugIn)
{
    // a keystore that the package lacks: the security step fails
    const char security[] = "keystoreFilename=${java.home}/lib/security/missing.keystore\n";
    // Registered under the plug-in's own key, matching jvmName in the control file. The fake JVM
    // is sound, so the missing keystore is what stops the run.
    std::string plugin = registerJvm(PluginKey, "1.4.2_05", "plugin", {{"version", "1.4.2_05"}});
    writePackage(std::string("jvmRequiredVersion=1.4\njvmName=Java Plug-in\n") + security);
    Install install;
    std::vector<std::string> texts;
    {
        ErrorBoxWatcher boxes;
        EXPECT_FALSE(install.install(0, 0, ""));
        texts = boxes.texts();
    }
    // The security step comes before the launch, so a plug-in run that fails there has not started
    // the wizard.
    EXPECT_TRUE(wizardRuns(FakeJvm::runs(plugin)).empty()) << "no launch";
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(std::string("Unable to add Java security files.\r\r") + DiskSpace, texts[0]);
    EXPECT_TRUE(logHas("errors.log", "Unable to add Java security files."));

    // the same failure with a JRE: the wizard starts all the same
    std::string jre = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}});
    // The first run's clean-up removed the package, so it is written again, now asking for a JRE
    // with the same missing keystore.
    writePackage(std::string("jvmRequiredVersion=1.4\njvmName=JRE\n") + security);
    writeFileText(showFile, "ok\n");
    Install other;
    other.setQuietMode(1);
    // The outcome hangs on the kind of JVM: the same security failure that ended the plug-in run
    // lets this one go on and succeed.
    EXPECT_TRUE(other.install(1, 0, ""));
    EXPECT_EQ(1u, wizardRuns(FakeJvm::runs(jre)).size());
}

// ---------------------------------------------------------------- switches

TEST_F(InstallSequenceTest, QuietAndPropertiesInstallsShowNoBoxButLogAndReleaseTheStatusWindow)
{
    // The flags and the switch that the wizard is expected to receive. With both flags set, the
    // quiet switch is passed and not the other.
    struct SwitchCase {
        Flag quiet, properties;
        const char *switchText;
    } cases[] = {{1, 0, "-q"}, {0, 1, "-s"}, {1, 1, "-q"}};
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.switchText);
        // Registered anew in each round, since the failure half below points the same entry at a
        // folder that does not exist.
        std::string home = registerJvm(JreKey, "1.4.2_05", "jre", {{"version", "1.4.2_05"}});
        // All rounds share one home, so runs left from the round before would spoil the count of
        // one wizard launch.
        FakeJvm::clearRuns(home);
        // success
        writePackage(TypicalControl);
        writeFileText(showFile, "ok\n");
        // One watcher spans the successful and the failing run, so the check at the end of the
        // round covers both.
        ErrorBoxWatcher boxes;
        {
            Install install;
            EXPECT_TRUE(install.install(c.quiet, c.properties, "C:\\My Answers\\a.properties"));
        }
        EXPECT_FALSE(fileExists(showFile));
        std::vector<FakeJvmRun> wizards = wizardRuns(FakeJvm::runs(home));
        ASSERT_EQ(1u, wizards.size());
        // Guards the index below: with fewer than two arguments, the unsigned size() - 2 would
        // wrap round to a huge number.
        ASSERT_GE(wizards[0].args.size(), 2u);
        // The switch and the answers file are the last two arguments. The path contains a space
        // and has to arrive as one argument.
        EXPECT_EQ(c.switchText, wizards[0].args[wizards[0].args.size() - 2]);
        EXPECT_EQ("C:\\My Answers\\a.properties", wizards[0].args.back());

        // failure: no JVM at all
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, std::string(JreKey) + "\\1.4.2_05", "JavaHome",
                                   unpack + "\\nowhere");
        // No archive is named, so the broken registry entry leaves the installer without any JVM
        // to use.
        writePackage("jvmRequiredVersion=1.4\n");
        writeFileText(showFile, "ok\n");
        {
            Install install;
            EXPECT_FALSE(install.install(c.quiet, c.properties, "x"));
        }
        EXPECT_FALSE(fileExists(showFile));
        EXPECT_TRUE(logHas("errors.log", "The correct version of the JRE was not found on your system."));
        EXPECT_TRUE(logHas("jinstall.log", "Please install JRE 1.4 and then restart this installation program."));
        EXPECT_TRUE(boxes.texts().empty());
        DeleteFileA("errors.log");
        DeleteFileA("jinstall.log");
    }
}

// ---------------------------------------------------------------- logs of a failed run

TEST_F(InstallSequenceTest, FailedRunKeepsItsTraceAndAppendsItToTheStartFolder)
{
    // Earlier content in the start folder, which has to stay at the very beginning of the file
    // when the new trace is appended.
    writeFileText(start + "\\jinstall.log", "an earlier install\r\n");
    writePackage("jvmRequiredVersion=1.4\n");
    Install install;
    EXPECT_FALSE(install.install(1, 0, ""));

    EXPECT_TRUE(logHas("jinstall.log", "install ok: false"));
    EXPECT_FALSE(fileExists("jinstall.sem"));
    std::string copied = readFileText(start + "\\jinstall.log");
    EXPECT_EQ(0u, copied.find("an earlier install\r\n"));
    EXPECT_NE(std::string::npos, copied.find("install ok: false"));
    EXPECT_NE(std::string::npos, copied.find("The correct version of the JRE was not found on your system."));
    EXPECT_TRUE(logHas(start + "\\errors.log", "The correct version of the JRE was not found on your system."));
    // the package and the record files are gone; the logs and the trace stay
    EXPECT_EQ((std::vector<std::string>{"errors.log", "jinstall.log"}), leftInUnpackFolder());
}

TEST_F(InstallSequenceTest, ReadOnlyStartFolderSendsTheLogsToTheWindowsFolder)
{
    // Has to come before the line that sets the unwritable start folder, because writePackage
    // writes startdir.txt itself.
    writePackage("jvmRequiredVersion=1.4\n");
    // Root writes through read-only attributes under Wine; sysfs takes no
    // new file from anyone.
    writeFileText("startdir.txt", "Z:\\sys\r\n");
    Install install;
    EXPECT_FALSE(install.install(1, 0, ""));
    EXPECT_TRUE(logHas(windows + "\\errors.log", "The correct version of the JRE was not found on your system."));
    EXPECT_TRUE(logHas(windows + "\\jinstall.log", "install ok: false"));
    // The trace in the unpack folder says where the logs went, so the change of folder can be
    // followed afterwards.
    EXPECT_TRUE(logHas("jinstall.log", "copying log files to " + windows));
    EXPECT_FALSE(fileExists(windows + "\\__qivtest.zos"));
}

TEST_F(InstallSequenceTest, UnreadableControlFileEndsInTheGeneralMessage)
{
    // Builds a complete package and then takes away just the control file, so its absence is the
    // one thing wrong.
    writePackage("");
    DeleteFileA("qiv.control");
    Install install;
    std::vector<std::string> texts;
    {
        ErrorBoxWatcher boxes;
        EXPECT_FALSE(install.install(1, 0, ""));
        texts = boxes.texts();
    }
    EXPECT_TRUE(logHas("errors.log", "unable to get parameters"));
    // Here the message and its details are logged as one text joined by \r\r, unlike the missing
    // JVM case, where they are two stamped lines.
    EXPECT_TRUE(logHas("errors.log", std::string("Unable to install application.\r\r") + DiskSpace));
    EXPECT_TRUE(logHas("jinstall.log", "install ok: false"));
    for (const std::string &text : texts)
        EXPECT_EQ(std::string::npos, text.find("Unable to install application.")) << "quiet: not the sequence's box";
    // quiet: not the reader's box either; its text is logged and traced instead
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(logHas("errors.log", "Unable to open qiv.control"));
    EXPECT_TRUE(logHas("jinstall.log", "Unable to open qiv.control"));
    EXPECT_EQ(InstallControlFileFailed, install.result);
}

// Counterpart of the quiet case above: the reader's box comes first and the sequence's general one
// second. The result is the same in both, so it does not depend on whether boxes are shown.
TEST_F(InstallSequenceTest, VisibleInstallKeepsTheReadersBoxAndTheSequencesBox)
{
    writePackage("");
    DeleteFileA("qiv.control");
    Install install;
    std::vector<std::string> texts;
    {
        ErrorBoxWatcher boxes;
        EXPECT_FALSE(install.install(0, 0, ""));
        texts = boxes.texts();
    }
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Unable to open qiv.control"));
    EXPECT_EQ(0u, texts[1].find("Unable to install application."));
    EXPECT_FALSE(logHas("jinstall.log", "Unable to open qiv.control")) << "visible: logged only, as ever";
    EXPECT_EQ(InstallControlFileFailed, install.result) << "confirming the boxes changes nothing";
}

// ---------------------------------------------------------------- the result of each step

TEST_F(InstallSequenceTest, EachFailingStepEndsWithItsOwnResult)
{
    // Each row sets up the least that makes one step fail and names the result expected from it.
    // The two rows for a wizard that did not start differ in why the retry failed, yet share one
    // result: the failed launch outranks the failed installation.
    struct ResultCase {
        const char *name;
        std::string control;
        std::map<std::string, std::string> registeredJre; // empty: none registered
        std::map<std::string, std::string> archive;       // empty: no archive file in the package
        InstallResult expected;
    } cases[] = {
        {"control file missing", "", {}, {}, InstallControlFileFailed},
        {"no JVM and none packaged", "jvmRequiredVersion=1.4\n", {}, {}, InstallNoSuitableJvm},
        {"packaged JVM missing", "jvmRequiredVersion=1.4\njvmSelfExtractor=jvm-setup.exe\n", {}, {},
         InstallPackagedJvmMissing},
        {"packaged JVM fails", std::string(TypicalControl) + "searchForJvm=no\n", {}, {{"mode", "fail"}},
         InstallPackagedJvmFailed},
        {"plug-in security", "jvmRequiredVersion=1.4\njvmName=Java Plug-in\n"
                             "keystoreFilename=${java.home}/lib/security/missing.keystore\n",
         {{"version", "1.4.2_05"}}, {}, InstallSecurityFailed},
        {"wizard not started, retry not started either", TypicalControl,
         {{"version", "1.4.2_05"}, {"wizardSem", "no"}}, {{"jvm.wizardSem", "no"}}, InstallWizardNotStarted},
        {"wizard not started, retry's installation failed", TypicalControl,
         {{"version", "1.4.2_05"}, {"wizardSem", "no"}}, {{"mode", "fail"}}, InstallWizardNotStarted},
        {"success", TypicalControl, {{"version", "1.4.2_05"}}, {}, InstallSucceeded},
    };
    // Numbers the folders of the rows with an archive: packaged1, packaged2 and so on. In a shared
    // folder, a JVM left by an earlier row could be reused and the archive would not be run.
    int number = 0;
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the JREs registered by earlier rows, by the test or by a packaged installation,
        // which the search would otherwise find.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft);
        std::string control = c.control;
        if (!c.archive.empty()) // a folder of its own for each packaged JVM
            control += "predefinedJvmInstallDir=" + sibling("packaged" + std::to_string(++number)) + "\n";
        writePackage(control, {"jvm-setup.exe", "fakesfx.ini"});
        // An empty control text stands for a missing file, not for an empty one.
        if (c.control.empty())
            DeleteFileA("qiv.control");
        if (!c.registeredJre.empty()) {
            // The key has to match the kind named in the control text, or the search would miss
            // the registered JVM and the row would end with another result.
            bool plugin = c.control.find("Java Plug-in") != std::string::npos;
            registerJvm(plugin ? PluginKey : JreKey, "1.4.2_05", "jre", c.registeredJre);
        }
        if (!c.archive.empty())
            packagedArchive(c.archive);
        writeFileText(showFile, "ok\n");
        Install install;
        ErrorBoxWatcher boxes;
        // The return value and the result field have to agree: install returns nonzero just for
        // InstallSucceeded.
        EXPECT_EQ(c.expected == InstallSucceeded, install.install(1, 0, "") != 0);
        EXPECT_EQ(c.expected, install.result);
        EXPECT_TRUE(boxes.texts().empty());
        DeleteFileA("errors.log");
        DeleteFileA("jinstall.log");
    }
}

// ---------------------------------------------------------------- rights

// A run without administrator rights (a standard user's, as a setup program
// made with "--run-as user" gives one) stops before the first step that
// only an administrator can do: its own code and message, and nothing
// changed (no archive run, no JVM folder, no registry key). Wine runs every
// process as an administrator, so the rights come from the test seam.
TEST_F(InstallSequenceTest, StandardUserStopsBeforeAStepOnlyAnAdministratorCanDo)
{
    struct RightsGuard {
        // Puts the real rights back when the test's scope ends, even if it is left between the
        // override and the explicit restore. Otherwise later tests would run with the pretended
        // rights.
        ~RightsGuard() { restoreRunRightsFromToken(); }
    } guard;
    // With the search off, the job has to install the packaged JVM, which is the step whose rights
    // are tested.
    const std::string control = std::string(TypicalControl) + "searchForJvm=no\n";
    // Two things call for an administrator: registering the JVM, which is the default, and a
    // folder under Program Files. A standard user succeeds if neither applies. The package's own
    // folder passes even without configureWinRegistry=no, because a temporary JVM is not
    // registered.
    struct RightsCase {
        const char *name;
        std::string control;
        std::string target; // the JVM's folder; empty: the package's own
        RunRights rights;
        InstallResult expected;
    } cases[] = {
        {"registry by default", control, sibling("user-registry") + "\\jre", RunRightsStandardUser, InstallNeedsAdministrator},
        {"under Program Files", control + "configureWinRegistry=no\n", programs + "\\Acme\\jre",
         RunRightsStandardUser, InstallNeedsAdministrator},
        {"a folder of the user's without registry", control + "configureWinRegistry=no\n", sibling("user-own") + "\\jre",
         RunRightsStandardUser, InstallSucceeded},
        {"the package's own folder", control + "predefinedJvmInstallDir=[$AppDir]\n", "", RunRightsStandardUser,
         InstallSucceeded},
        {"an administrator", control, sibling("admin") + "\\jre", RunRightsAdministrator, InstallSucceeded},
        {"SYSTEM", control, sibling("system") + "\\jre", RunRightsSystem, InstallSucceeded},
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The administrator and SYSTEM rows register their JVM. Starting without the key keeps the
        // rows independent and gives meaning to the check that a refused run created none.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft);
        writePackage(c.control + (c.target.empty() ? "" : "predefinedJvmInstallDir=" + c.target + "\n"),
                     {"jvm-setup.exe", "fakesfx.ini"});
        packagedArchive({});
        // The archive's run record is not in the manifest and survives the clean-up, so it would
        // be added to the next row's count.
        DeleteFileA((unpack + "\\fakesfx-runs.txt").c_str());
        writeFileText(showFile, "ok\n");
        // The override covers the construction and run of the job, and is taken back before the
        // results are checked.
        overrideRunRightsForTest(c.rights);
        Install install;
        ErrorBoxWatcher boxes;
        EXPECT_EQ(c.expected == InstallSucceeded, install.install(1, 0, "") != 0);
        restoreRunRightsFromToken();
        EXPECT_EQ(c.expected, install.result);
        EXPECT_TRUE(boxes.texts().empty());
        // A failed run also copies its errors to the start folder, so both places are searched for
        // the message about rights.
        std::string errors = readFileText(unpack + "\\errors.log") + readFileText(start + "\\errors.log");
        if (c.expected == InstallNeedsAdministrator) {
            EXPECT_TRUE(fakeArchiveRuns(unpack).empty()) << "the archive ran";
            // The target's last folder, jre, was not created by the test, so finding it would mean
            // that the refused run had begun to install.
            EXPECT_FALSE(fileExists(c.target)) << "the JVM's folder was made";
            EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
            EXPECT_NE(std::string::npos, errors.find("This installation needs administrator rights: the packaged JVM "))
                << errors;
        } else {
            EXPECT_EQ(1u, fakeArchiveRuns(unpack).size());
            EXPECT_EQ(std::string::npos, errors.find("administrator rights")) << errors;
        }
        DeleteFileA((unpack + "\\errors.log").c_str());
        // The start folder is not cleaned by the job. A refusal logged there by an earlier row
        // would break the next row that expects no mention of administrator rights.
        DeleteFileA((start + "\\errors.log").c_str());
        DeleteFileA((unpack + "\\jinstall.log").c_str());
    }
}

} // namespace

// The Java option variables of the install's own environment (which come
// from the user's, HKCU\Environment, also in an elevated run) reach the JVMs
// of a standard user's run only: an elevated run's test run, wizard and
// packaged JVM's archive see none of them, and CLASSPATH is gone in both.
// The trace names each variable taken out, never its value. Wine runs every
// process as an administrator, so the rights come from the test seam.
TEST_F(InstallSequenceTest, JavaOptionVariablesReachOnlyTheJvmsOfAStandardUsersRun)
{
    struct RightsGuard {
        ~RightsGuard() { restoreRunRightsFromToken(); }
    } guard;
    // The order matters: for a standard user this list is compared as a whole with the variables
    // recorded by the fake JVM and archive.
    const char *const Options[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"};
    // One recognisable value for all three variables, so a search of the trace for agent.jar shows
    // whether a value was written there.
    const std::string Agent = "-javaagent:C:\\Users\\Public\\agent.jar";
    struct OptionsCase {
        const char *name;
        RunRights rights;
        bool packaged; // the packaged JVM (archive, test run, wizard); else a registered JRE
    } cases[] = {
        {"standard user, registered JRE", RunRightsStandardUser, false},
        {"standard user, packaged JVM", RunRightsStandardUser, true},
        {"administrator, registered JRE", RunRightsAdministrator, false},
        {"administrator, packaged JVM", RunRightsAdministrator, true},
        {"SYSTEM, registered JRE", RunRightsSystem, false},
    };
    for (const OptionsCase &c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft);
        // Where this row's JVM keeps its run record: the registered JRE's home, or the jvm folder
        // inside the unpack folder.
        std::string home;
        if (c.packaged) {
            writePackage(std::string(TypicalControl) + "searchForJvm=no\npredefinedJvmInstallDir=[$AppDir]\n",
                         {"jvm-setup.exe", "fakesfx.ini"});
            packagedArchive({{"jvm.sleepMs", "200"}}); // the wizard stays a while: its runs are captured
            DeleteFileA((unpack + "\\fakesfx-runs.txt").c_str());
            home = unpack + "\\jvm";
        } else {
            // The rights are part of the folder's name, so each registered row has a home and run
            // record of its own.
            home = registerJvm(JreKey, "1.4.2_05", std::string("options-jre-") + runRightsName(c.rights),
                               {{"version", "1.4.2_05"}});
            writePackage(TypicalControl);
        }
        // A successful run normally leaves no jinstall.log, as the typical run shows. The file
        // made here beforehand keeps the trace, which the checks below read.
        writeFileText("jinstall.log", ""); // a trace asked for stays
        writeFileText(showFile, "ok\n");
        for (const char *name : Options) {
            SetEnvironmentVariableA(name, Agent.c_str());
            _putenv((std::string(name) + "=" + Agent).c_str());
        }
        // Set again for each row, so that every run begins with CLASSPATH present and has
        // something to take out.
        SetEnvironmentVariableA("CLASSPATH", "C:\\elsewhere");
        _putenv("CLASSPATH=C:\\elsewhere");

        overrideRunRightsForTest(c.rights);
        Install install;
        // the packaged JVM's folder goes at the end
        FileCapture capture({home + "\\fakejava-runs.txt"});
        ErrorBoxWatcher boxes;
        EXPECT_TRUE(install.install(1, 0, ""));
        restoreRunRightsFromToken();

        // Administrator and SYSTEM count alike: both run with more rights than the user whose
        // environment the variables may come from.
        bool elevated = c.rights != RunRightsStandardUser;
        // Stays empty for an elevated run, so the comparison below then demands that none of the
        // three variables reached the program.
        std::vector<std::string> expected;
        if (!elevated)
            expected.assign(std::begin(Options), std::end(Options));
        std::vector<FakeJvmRun> runs = capturedRuns(capture.last(home + "\\fakejava-runs.txt"));
        // Test runs are counted here too, unlike in wizardRuns, because the version test starts a
        // JVM that would also read the option variables.
        ASSERT_EQ(2u, runs.size()) << "a test run and the wizard";
        for (const FakeJvmRun &run : runs) {
            EXPECT_EQ(expected, run.variables) << run.mode;
            EXPECT_FALSE(run.classpathSet) << run.mode;
        }
        if (c.packaged) {
            std::vector<FakeArchiveRun> archives = fakeArchiveRuns(unpack);
            ASSERT_EQ(1u, archives.size());
            // The archive is a program started by the job as well, so it has to see the same
            // variables as the JVMs.
            EXPECT_EQ(expected, archives[0].variables);
        }
        // each name taken out once, no value
        std::vector<std::string> lines = logTexts(unpack + "\\jinstall.log");
        std::string trace;
        for (const std::string &line : lines)
            trace += line + "\n";
        for (const char *name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS", "CLASSPATH"}) {
            bool leftOut = elevated || std::string(name) == "CLASSPATH";
            // The count is exact: one line for each name taken out, although the job starts
            // several programs. For a standard user the three option variables give 0 and
            // CLASSPATH gives 1.
            EXPECT_EQ(leftOut ? 1 : 0, std::count(lines.begin(), lines.end(),
                                                  std::string("left out of the environment of every program started: ") +
                                                      name))
                << name << "\n" << trace;
        }
        EXPECT_EQ(std::string::npos, trace.find("agent.jar")) << trace;
        EXPECT_EQ(std::string::npos, trace.find("C:\\elsewhere")) << trace;

        // Removed from both the process environment and the C runtime's copy, where an empty value
        // after the equals sign deletes the variable.
        for (const char *name : Options) {
            SetEnvironmentVariableA(name, NULL);
            _putenv((std::string(name) + "=").c_str());
        }
        DeleteFileA((unpack + "\\errors.log").c_str());
        DeleteFileA((start + "\\errors.log").c_str());
        DeleteFileA((unpack + "\\jinstall.log").c_str());
        DeleteFileA((start + "\\jinstall.log").c_str());
        if (!c.packaged)
            FakeJvm::clearRuns(home);
    }
}
