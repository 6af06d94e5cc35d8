// A quiet install of a runtime package killed as a deployment tool's time-out
// kills it (every process the setup program started, by its process id),
// then run again: the second run ends with 0, runs the wizard once on a
// whole runtime and leaves no cut runtime and nothing of the killed run in
// the temporary folder. Killed while the runtime's files are written, during
// the new runtime's test run and during the wizard. And two setup programs
// started together: neither removes the other's folders.
#include <algorithm>

#include "E2eFixture.h"
#include "RuntimePackage.h"
#include "FolderEntries.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"

namespace {

std::string machineString(const std::string &key, const std::string &value)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | productRegistryView(), &handle) != ERROR_SUCCESS)
        return "";
    char data[2048] = "";
    DWORD size = sizeof data - 1, type = 0;
    LONG status = RegQueryValueExA(handle, value.c_str(), NULL, &type, (BYTE *)data, &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return "";
    data[size] = '\0';
    return data;
}

// Ends every Windows process of this Wine prefix (its Linux environment
// names the prefix) but Wine's own services and this test program, by
// process id, as a deployment tool's time-out does: Wine starts each Windows
// process as a Linux process outside its parent's process group, so a group
// kill would leave installer.exe and the archive running. Only the setup
// program's run is under way meanwhile (end-to-end scenarios run one at a
// time). A few rounds, for a child started while the others were ended.
// The count of processes ended.
int killTheRun()
{
    const char *prefix = getenv("WINEPREFIX");
    if (!prefix || !*prefix) {
        ADD_FAILURE() << "no WINEPREFIX in the test's environment";
        return 0;
    }
    // one grep over every environment first: the kill comes within a few
    // milliseconds of the moment, not after a walk of forks
    std::string script = "killed=0\n"
                         "for round in 1 2 3; do\n"
                         "  for f in $(grep -lzx \"WINEPREFIX=$1\" /proc/[0-9]*/environ 2>/dev/null); do\n"
                         "    d=${f%/environ}\n"
                         "    case \"$(readlink $d/exe 2>/dev/null)\" in *wine*|*qemu*) ;; *) continue;; esac\n"
                         "    case \"$(tr '\\0' ' ' < $d/cmdline 2>/dev/null)\" in\n"
                         "      *wineserver*|*services.exe*|*winedevice.exe*|*plugplay.exe*|*explorer.exe*|*svchost.exe*|*rpcss.exe*) continue;;\n"
                         "      *test_*.exe*|*wine-run*) continue;;\n"
                         "    esac\n"
                         "    kill -9 ${d#/proc/} 2>/dev/null && killed=$((killed + 1))\n"
                         "  done\n"
                         "  sleep 0.2\n"
                         "done\n"
                         "echo $killed\n";
    std::string output;
    EXPECT_EQ(0, runLinuxCommand({"/bin/sh", "-c", script, "kill", prefix}, &output)) << output;
    return atoi(output.c_str());
}

// The launchers a registered JRE leaves in the Windows folder: removed after
// the scenario unless they were there before.
class WindowsLaunchers {
public:
    WindowsLaunchers()
    {
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, sizeof windows);
        for (const char *name : {"java.exe", "javaw.exe"}) {
            std::string path = std::string(windows) + "\\" + name;
            if (!fileExists(path))
                added.push_back(path);
        }
    }
    ~WindowsLaunchers()
    {
        for (const std::string &path : added)
            DeleteFileA(path.c_str());
    }

private:
    std::vector<std::string> added;
};

enum KillMoment { WhileFilesAreWritten, DuringTheTestRun, DuringTheWizard };

class E2eRuntimeKillTest : public E2eRuntimePackageTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        makeRuntimePackageFolders("runtimekill");
        std::string programFiles = machineString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
        ASSERT_FALSE(programFiles.empty());
        kindFolder = programFiles + "\\JavaSoft\\JRE17.0";
        final = kindFolder + "\\17.0.9";
        ASSERT_FALSE(isFolder(final)) << "the scenario starts without the runtime";
    }
    void TearDown() override
    {
        removeTree(kindFolder);
        RemoveDirectoryA(kindFolder.substr(0, kindFolder.find_last_of('\\')).c_str());
        E2eTest::TearDown();
    }

    // The package: a fake runtime 17.0.9 with a large lib\modules (the
    // archive writes it after the launchers), the settings in its home.
    void packRuntime(const std::map<std::string, std::string> &settings, size_t modulesBytes)
    {
        writeFakeRuntime(settings, "IMPLEMENTOR=\"Tavrix tests\"\nJAVA_VERSION=\"17.0.9\"\n", modulesBytes, 11);
        makeFolders(runtime + "\\lib\\security");
        writeFileText(runtime + "\\lib\\security\\cacerts", "certificates");
        // many small files after lib\modules and before release, the last:
        // the archive takes a while over them
        makeFolders(runtime + "\\lib\\z");
        for (int i = 0; i < smallFiles; i++)
            writeFileText(runtime + "\\lib\\z\\f" + std::to_string(i), "small file " + std::to_string(i));
        writeFileText(package + "\\install.jar", "jar");
        writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                                 "jvmSelfExtractor=runtime-setup.exe\r\n"
                                                 "loaderJavaCommand=tavrix.demo.Wizard\r\n");
        std::string output;
        ASSERT_EQ(0, packWithRuntime(setup(), false, &output)) << output;
    }
    std::string setup() const { return downloads + "\\demo-setup.exe"; }

    // A folder of the runtime's kind (the final one or one beside it) that
    // holds the file.
    bool someFolderHolds(const std::string &file)
    {
        for (const std::string &name : folderEntries(kindFolder))
            if (fileExists(kindFolder + "\\" + name + "\\" + file))
                return true;
        return false;
    }

    // Starts the setup program quietly, waits
    // until moment has come, and kills it with everything it started.
    void runAndKill(KillMoment moment)
    {
        PROCESS_INFORMATION info;
        DWORD error = 0;
        ASSERT_TRUE(startProgram(setup(), "-q", {{"TEMP", temp}, {"TMP", temp}},
                                 downloads, &info, &error))
            << error;
        bool reached = false;
        for (int waited = 0; waited < 120000 && !reached; waited += 2) {
            if (moment == WhileFilesAreWritten)
                reached = someFolderHolds("lib\\modules");
            else if (moment == DuringTheTestRun)
                reached = readFileText(final + "\\fakejava-runs.txt").find("mode=test") != std::string::npos;
            else
                reached = readFileText(final + "\\fakejava-runs.txt").find("mode=wizard") != std::string::npos;
            if (!reached && WaitForSingleObject(info.hProcess, 2) == WAIT_OBJECT_0)
                break;
        }
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info.hProcess, &code);
        int killed = killTheRun();
        bool ended = WaitForSingleObject(info.hProcess, 10000) == WAIT_OBJECT_0;
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        ASSERT_TRUE(reached) << "the moment never came; the setup program " << (code == STILL_ACTIVE ? "ran on" : "ended");
        ASSERT_EQ((DWORD)STILL_ACTIVE, code) << "the setup program ended before it was killed";
        // the setup program and installer.exe at least, and nothing runs on
        ASSERT_GE(killed, 2) << "processes killed";
        ASSERT_TRUE(ended) << "the setup program outlived its kill";
    }

    // The run after the kill: 0, the wizard once on a whole runtime in its
    // folder, nothing beside it, nothing of the killed run left.
    void expectWholeAfterTheNextRun(const char *moment)
    {
        size_t wizardsBefore = 0;
        for (const FakeJvmRun &run : FakeJvm::runs(final))
            wizardsBefore += run.mode == "wizard";
        QuietRun run = runToEnd(setup(), "-q", {{"TEMP", temp}, {"TMP", temp}}, downloads, 240000);
        ASSERT_TRUE(run.started) << moment;
        EXPECT_TRUE(run.ended) << moment;
        EXPECT_EQ(0u, run.exitCode) << moment;

        std::string home = machineString("SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0", "JavaHome");
        EXPECT_EQ(0, _stricmp(final.c_str(), home.c_str())) << moment << ": " << home;
        for (const char *file : {"bin\\java.exe", "bin\\javaw.exe", "fakejava.ini", "lib\\modules",
                                 "lib\\security\\cacerts", "release"})
            EXPECT_TRUE(readFileText(runtime + "\\" + file) == readFileText(final + "\\" + file))
                << moment << ": " << file << " is not whole";
        for (int i = 0; i < smallFiles; i += 97)
            EXPECT_TRUE(fileExists(final + "\\lib\\z\\f" + std::to_string(i))) << moment << ": f" << i;
        std::vector<FakeJvmRun> runs = FakeJvm::runs(final);
        size_t wizards = 0;
        for (const FakeJvmRun &r : runs)
            wizards += r.mode == "wizard";
        EXPECT_EQ(wizardsBefore + 1, wizards) << moment << ": " << readFileText(final + "\\fakejava-runs.txt");
        ASSERT_FALSE(runs.empty()) << moment;
        EXPECT_EQ("wizard", runs.back().mode) << moment;
        // no cut runtime beside it, and nowhere else
        EXPECT_EQ(std::vector<std::string>{"17.0.9"}, folderEntries(kindFolder)) << moment;
        // the killed run's unpack folder and the stub's folder are gone
        // with the second run's own (the clean-up program takes that one)
        std::vector<std::string> left;
        for (int waited = 0; waited < 60000; waited += 250) {
            left = folderEntries(temp);
            if (left.empty())
                break;
            Sleep(250);
        }
        std::string inside;
        for (const std::string &name : left)
            for (const std::string &entry : folderEntries(temp + "\\" + name))
                inside += " " + name + "\\" + entry;
        EXPECT_EQ(std::vector<std::string>{}, left) << moment << ":" << inside;
    }

    std::string kindFolder, final;
    int smallFiles = 0;
};

TEST_F(E2eRuntimeKillTest, KilledWhileTheRuntimesFilesAreWritten)
{
    WindowsLaunchers launchers;
    smallFiles = 1500;
    packRuntime({{"version", "17.0.9"}}, 16 << 20);
    runAndKill(WhileFilesAreWritten);
    // the kill came while the files were written (the release file comes
    // last), and the runtime's folder holds no cut runtime: it is not there
    ASSERT_FALSE(someFolderHolds("release")) << "the archive had written every file before the kill";
    EXPECT_FALSE(isFolder(final)) << "a cut runtime in the runtime's folder";
    expectWholeAfterTheNextRun("killed while the files are written");
}

TEST_F(E2eRuntimeKillTest, KilledDuringTheNewRuntimesTestRun)
{
    WindowsLaunchers launchers;
    packRuntime({{"version", "17.0.9"}, {"testSleepMs", "1500"}}, 1 << 20);
    runAndKill(DuringTheTestRun);
    expectWholeAfterTheNextRun("killed during the test run");
}

TEST_F(E2eRuntimeKillTest, KilledDuringTheWizard)
{
    WindowsLaunchers launchers;
    packRuntime({{"version", "17.0.9"}, {"sleepMs", "1500"}}, 1 << 20);
    runAndKill(DuringTheWizard);
    expectWholeAfterTheNextRun("killed during the wizard");
}

// Two setup programs of the same package started together, with one
// temporary folder: each one's early removal of earlier runs' leftovers
// meets the other's unpack folder (held by its setup program) and the
// other's stub folder (its plug-in loaded) and leaves both. Both end with 0,
// each runs its wizard, and nothing stays behind.
TEST_F(E2eRuntimeKillTest, TwoSetupProgramsStartedTogetherKeepEachOthersFolders)
{
    std::string jre = scratchFolder("jre17together");
    FakeJvm::createHome(jre, {"java.exe", "javaw.exe"}, {{"version", "17.0.2"}, {"sleepMs", "2500"}});
    registerJvm("Java Runtime Environment", "17", jre, "0");
    packRuntime({{"version", "17.0.9"}}, 1 << 20);

    PROCESS_INFORMATION first, second;
    DWORD error = 0;
    ASSERT_TRUE(startProgram(setup(), "-q", {{"TEMP", temp}, {"TMP", temp}}, downloads, &first, &error)) << error;
    ASSERT_TRUE(startProgram(setup(), "-q", {{"TEMP", temp}, {"TMP", temp}}, downloads, &second, &error)) << error;
    // both wizards run: both installers have looked for leftovers by then
    bool bothWizards = false;
    for (int waited = 0; waited < 120000 && !bothWizards; waited += 20) {
        size_t wizards = 0;
        for (const FakeJvmRun &run : FakeJvm::runs(jre))
            wizards += run.mode == "wizard";
        bothWizards = wizards == 2;
        if (!bothWizards)
            Sleep(20);
    }
    std::vector<std::string> unpackFolders, stubFolders;
    for (const std::string &name : folderEntries(temp)) {
        if (name.compare(0, 7, "tavrix-") == 0 && fileExists(temp + "\\" + name + "\\installer.exe") &&
            fileExists(temp + "\\" + name + "\\tavrix-unpack.txt"))
            unpackFolders.push_back(name);
        if (name.compare(0, 2, "ns") != 0)
            continue;
        if (fileExists(temp + "\\" + name + "\\System.dll"))
            stubFolders.push_back(name);
        // the stub's own folder inside the one its setup program made for it
        for (const std::string &inner : folderEntries(temp + "\\" + name))
            if (fileExists(temp + "\\" + name + "\\" + inner + "\\System.dll"))
                stubFolders.push_back(name + "\\" + inner);
    }
    DWORD codes[2] = {99, 99};
    PROCESS_INFORMATION *runs[2] = {&first, &second};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(runs[i]->hProcess, 120000));
        GetExitCodeProcess(runs[i]->hProcess, &codes[i]);
        CloseHandle(runs[i]->hProcess);
        CloseHandle(runs[i]->hThread);
    }
    ASSERT_TRUE(bothWizards) << readFileText(jre + "\\fakejava-runs.txt");
    EXPECT_EQ(2u, unpackFolders.size()) << "each setup program's unpack folder, whole, while both run";
    EXPECT_EQ(2u, stubFolders.size()) << "each stub's own folder, while both run";
    EXPECT_EQ(0u, codes[0]);
    EXPECT_EQ(0u, codes[1]);
    std::vector<std::string> left;
    for (int waited = 0; waited < 60000; waited += 250) {
        left = folderEntries(temp);
        if (left.empty())
            break;
        Sleep(250);
    }
    EXPECT_EQ(std::vector<std::string>{}, left) << readFileText(temp + "\\tavrix-cleanup.log");
    EXPECT_FALSE(isFolder(final)) << "the runtime was not needed";
}

} // namespace
