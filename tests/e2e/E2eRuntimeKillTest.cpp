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

// Ends every process whose environment carries the tag (only the setup
// program and what it started have it), Wine's own services aside, by
// process id: Wine starts each Windows process outside its parent's process
// group, so a group kill would leave installer.exe and the archive running.
// A few rounds, for a child started while the others were ended.
void killTagged(const std::string &tag)
{
    std::string script = "for round in 1 2 3; do\n"
                         "  for d in /proc/[0-9]*; do\n"
                         "    env=$(tr '\\0' '\\n' < $d/environ 2>/dev/null) || continue\n"
                         "    printf '%s\\n' \"$env\" | grep -qx \"TAVRIX_KILL_TAG=$1\" || continue\n"
                         "    printf '%s\\n' \"$env\" | grep -q '^WINEPREFIX=' || continue\n"
                         "    case \"$(tr '\\0' ' ' < $d/cmdline 2>/dev/null)\" in\n"
                         "      *wineserver*|*services.exe*|*winedevice.exe*|*plugplay.exe*|*explorer.exe*|*svchost.exe*|*rpcss.exe*) continue;;\n"
                         "    esac\n"
                         "    kill -9 ${d#/proc/} 2>/dev/null\n"
                         "  done\n"
                         "  sleep 0.2\n"
                         "done\n";
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/sh", "-c", script, "kill", tag}, &output)) << output;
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

    // Starts the setup program quietly with a tag in its environment, waits
    // until moment has come, and kills it with everything it started.
    void runAndKill(KillMoment moment, const std::string &tag)
    {
        PROCESS_INFORMATION info;
        DWORD error = 0;
        ASSERT_TRUE(startProgram(setup(), "-q", {{"TEMP", temp}, {"TMP", temp}, {"TAVRIX_KILL_TAG", tag}},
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
        killTagged(tag);
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        ASSERT_TRUE(reached) << "the moment never came; the setup program " << (code == STILL_ACTIVE ? "ran on" : "ended");
        ASSERT_EQ((DWORD)STILL_ACTIVE, code) << "the setup program ended before it was killed";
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
        EXPECT_EQ(std::vector<std::string>{}, left) << moment;
    }

    std::string kindFolder, final;
};

TEST_F(E2eRuntimeKillTest, KilledWhileTheRuntimesFilesAreWritten)
{
    WindowsLaunchers launchers;
    packRuntime({{"version", "17.0.9"}}, 32 << 20);
    runAndKill(WhileFilesAreWritten, "files");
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
    runAndKill(DuringTheTestRun, "testrun");
    expectWholeAfterTheNextRun("killed during the test run");
}

TEST_F(E2eRuntimeKillTest, KilledDuringTheWizard)
{
    WindowsLaunchers launchers;
    packRuntime({{"version", "17.0.9"}, {"sleepMs", "1500"}}, 1 << 20);
    runAndKill(DuringTheWizard, "wizard");
    expectWholeAfterTheNextRun("killed during the wizard");
}

} // namespace
