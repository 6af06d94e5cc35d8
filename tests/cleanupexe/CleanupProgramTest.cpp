// The real cleanup.exe as a child process under Wine (from productProgram, so
// that the x86 lane can run these against its own build): what it refuses,
// what it deletes, what it leaves and logs; and, in-process, its wait for
// the installer's end.
#include "TestSupport.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "cleanup/Cleanup.h"
#include "cleanup/InstallerWait.h"
#include "cleanup/SelfCopy.h"
#include "util/RunRights.h"
#include <sddl.h>
#include "FakeJvm.h"
#include "FolderEntries.h"
#include "FileHolder.h"
#include "FileLinks.h"
#include "FolderSecurity.h"
#include "LinuxCommand.h"
#include "UnicodeFolders.h"

namespace {

std::string temporaryFolder()
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::string folder(temp, length);
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::string logPath()
{
    return temporaryFolder() + "\\tavrix-cleanup.log";
}

// What the clean-up appended to its log since the object was made.
class LogWatch {
public:
    LogWatch() : start(readFileText(logPath()).size()) {}
    std::string added() const
    {
        std::string text = readFileText(logPath());
        return text.size() > start ? text.substr(start) : "";
    }
    // waits until the added text holds needle
    bool waitFor(const std::string &needle, DWORD timeoutMs) const
    {
        DWORD begin = GetTickCount();
        while (added().find(needle) == std::string::npos) {
            if (GetTickCount() - begin > timeoutMs)
                return false;
            Sleep(100);
        }
        return true;
    }

private:
    size_t start;
};

// Starts cleanup.exe with the argument text as written after its name, in
// the temporary folder, and waits for it; returns its exit code.
// beforeStart, when given, runs with the process id while the process is
// created but has not run (suspended).
DWORD runCleanupProgram(const std::string &arguments, DWORD timeoutMs = 60000,
                        const std::function<void(DWORD)> &beforeStart = nullptr)
{
    std::string program = productProgram("cleanup.exe");
    std::string line = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> mutableLine(line.begin(), line.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program.c_str(), mutableLine.data(), NULL, NULL, FALSE, beforeStart ? CREATE_SUSPENDED : 0,
                        NULL, temporaryFolder().c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
        return 0xFFFFFFFF;
    }
    if (beforeStart) {
        beforeStart(info.dwProcessId);
        ResumeThread(info.hThread);
    }
    CloseHandle(info.hThread);
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else
        ADD_FAILURE() << "cleanup.exe " << arguments << " did not end";
    CloseHandle(info.hProcess);
    return code;
}

bool waitForGone(const std::string &path, DWORD timeoutMs)
{
    DWORD begin = GetTickCount();
    while (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - begin > timeoutMs)
            return false;
        Sleep(100);
    }
    return true;
}

// Copies of the clean-up program in the temporary folder: the folders
// "tavrix-cleanup-<n>" made for them (and any file "tavrix-cleanup-<n>.exe"
// directly there).
std::set<std::string> temporaryCopies()
{
    std::set<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((temporaryFolder() + "\\tavrix-cleanup-*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = entry.cFileName;
        std::string number = name.substr(strlen("tavrix-cleanup-"));
        if (number.size() > 4 && number.compare(number.size() - 4, 4, ".exe") == 0)
            number.erase(number.size() - 4);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            names.insert(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

int folderCounter = 0;

// An unpacked package in a fresh folder under the temporary folder: the
// control file, the installer, a file, a read-only file, a sub-folder with a
// file. The tree goes when the object goes, whatever the test left.
class PackageFolder {
public:
    explicit PackageFolder(const std::string &hint, bool withControl = true, bool withInstaller = true)
    {
        std::ostringstream name;
        name << temporaryFolder() << "\\tavrix-cleanup-test " << hint << "-" << GetCurrentProcessId() << "-"
             << ++folderCounter;
        path = name.str();
        makeFolders(path + "\\lib\\deeper");
        if (withControl)
            writeFileText(file("qiv.control"), "jvmMinVersion=1.4\r\n");
        if (withInstaller)
            writeFileText(file("installer.exe"), "stands for the installer");
        writeFileText(file("install.jar"), "wizard");
        writeFileText(file("lib\\deeper\\a b.txt"), "deep");
        writeFileText(file("readonly.txt"), "kept by its attribute");
        SetFileAttributesA(file("readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    ~PackageFolder()
    {
        if (isFolder(path)) {
            SetFileAttributesA(file("readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
            removeTree(path);
        }
    }
    std::string file(const std::string &name) const { return path + "\\" + name; }
    bool intact() const
    {
        return fileExists(file("install.jar")) && fileExists(file("lib\\deeper\\a b.txt")) &&
               fileExists(file("readonly.txt"));
    }
    std::string path;
};

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string shortName(const std::string &path)
{
    char buffer[MAX_PATH];
    DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
}

std::string windowsFolder()
{
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    return std::string(buffer, length);
}

TEST(CleanupProgramTest, BadInputDeletesNothingAndLogsOneLine)
{
    PackageFolder package("bad input");
    PackageFolder noControl("no control", false, true);
    PackageFolder noInstaller("no installer", true, false);
    std::string relative = package.path.substr(temporaryFolder().size() + 1); // the cleanup runs in %TEMP%
    std::string temp = temporaryFolder();
    char buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("ProgramFiles", buffer, sizeof buffer);
    ASSERT_TRUE(length > 0 && length < sizeof buffer);
    std::string programFiles(buffer, length);
    ASSERT_NE(programFiles, shortName(programFiles)) << "a short name of its own";
    struct Row {
        std::string arguments;
        std::string reason;
        const PackageFolder *untouched;
    } rows[] = {
        {"", "nothing deleted: no folder given", &package},
        {quoted(package.path) + " " + quoted(package.path), "more than one argument", &package},
        {package.path, "more than one argument", &package}, // "...\tavrix-cleanup-test bad input-..." unquoted
        {quoted(relative), "not a full path", &package},
        {quoted(package.file("lib\\..\\..")), "not a full path", &package},
        {quoted(package.file("qiv.control")), "not a folder", &package},
        {quoted(package.path + "-missing"), "no such folder", &package},
        {"C:\\", "a drive or share root", &package},
        {quoted(noControl.path), "no qiv.control in the folder", &noControl},
        {quoted(noInstaller.path), "no installer.exe in the folder", &noInstaller},
        {quoted(windowsFolder()), "the Windows folder", &package},
        {quoted(temp), "the temporary folder", &package},
        {quoted(programFiles), "the Program Files folder", &package},
        {quoted(shortName(programFiles)), "the Program Files folder", &package}, // C:\PROGRA~1
        {quoted(temp + "\\.."), "not a full path", &package},
    };
    for (const Row &row : rows) {
        LogWatch log;
        EXPECT_EQ((DWORD)CleanupExitRefused, runCleanupProgram(row.arguments)) << row.arguments;
        std::string added = log.added();
        EXPECT_EQ(1u, splitLines(added).size()) << row.arguments << "\n" << added;
        EXPECT_NE(std::string::npos, added.find(row.reason)) << row.arguments << "\n" << added;
        EXPECT_NE(std::string::npos, added.find("nothing deleted")) << added;
        EXPECT_TRUE(row.untouched->intact()) << row.arguments;
        EXPECT_TRUE(fileExists(row.untouched->file("qiv.control")) || row.untouched == &noControl);
    }
}

TEST(CleanupProgramTest, QuotedFolderWithBlanksGoesWithEverythingInIt)
{
    std::set<std::string> copiesBefore = temporaryCopies();
    PackageFolder package("with blanks");
    writeFileText(package.file("__cleanup.exe"), "the copy the installer started");
    LogWatch log;
    EXPECT_EQ((DWORD)CleanupExitDone, runCleanupProgram(quoted(package.path)));
    EXPECT_TRUE(waitForGone(package.path, 30000)) << "still there: " << package.path;
    // the copy that did the work removes itself when it ends
    DWORD begin = GetTickCount();
    while (temporaryCopies() != copiesBefore && GetTickCount() - begin < 15000)
        Sleep(100);
    EXPECT_TRUE(temporaryCopies() == copiesBefore) << "a copy of the clean-up program stayed in the temporary folder";
    EXPECT_EQ("", log.added());
}

// The copy of the clean-up program runs with the installer's rights from
// the temporary folder, where others may create files and folders. Before
// cleanup.exe runs (created suspended: its process id, which its first
// names use, is known) another user takes the first names it tries: for
// the protected folder the copy is written into, a folder holding a program
// of theirs under the copy's name, a link to a folder of theirs and a file;
// for the copy's place in the temporary folder, a program of theirs and a
// folder. A file held open in the package keeps the copy
// busy for a while, so that its file can be read back while it runs.
TEST(CleanupProgramTest, CopyIsANewFileForSystemAndAdministratorsAndNeverATakenName)
{
    std::string temp = temporaryFolder();
    PackageFolder package("copy names");
    std::string theirs = package.path + "-theirs";
    makeFolders(theirs);
    writeFileText(theirs + "\\program.exe", "theirs");
    writeFileText(package.file("lib\\held.dat"), "held open");
    HANDLE held = CreateFileA(package.file("lib\\held.dat").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    std::vector<std::string> folders, files, links;
    auto takeNames = [&](DWORD processId) {
        for (unsigned long i = 0; i < 4; i++) {
            std::string name = "tavrix-cleanup-" + std::to_string(processId + i * 100000UL);
            folders.push_back(temp + "\\" + name);
            files.push_back(temp + "\\" + name + ".exe");
        }
        std::string output;
        makeFolders(folders[0]);
        writeFileText(folders[0] + files[0].substr(files[0].find_last_of('\\')), "theirs");
        links.push_back(unixPathOf(temp) + folders[1].substr(folders[1].find_last_of('\\')));
        EXPECT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(theirs), links.back()}, &output)) << output;
        writeFileText(folders[2], "a file of theirs");
        writeFileText(files[0], "a program of theirs");
        // (a link to a file of theirs would not do here: Wine's MoveFileEx
        // without MOVEFILE_REPLACE_EXISTING replaces a symbolic link at the
        // target, where Windows refuses the name)
        makeFolders(files[1]);
        for (const std::string &link : links) // each leads somewhere
            EXPECT_EQ(0, runLinuxCommand({"/usr/bin/test", "-e", link}, &output)) << link << " -> " << unixPathOf(theirs);
    };
    EXPECT_EQ((DWORD)CleanupExitDone, runCleanupProgram(quoted(package.path), 60000, takeNames));
    ASSERT_EQ(4u, files.size());
    // the copy runs as the third name in the temporary folder, written in the
    // fourth folder name and carrying that folder's entries
    bool seen = false;
    for (DWORD begin = GetTickCount(); !seen && GetTickCount() - begin < 4000; Sleep(20))
        seen = fileExists(files[2]);
    EXPECT_TRUE(seen) << files[2] << "; the temporary folder holds: " << ::testing::PrintToString(temporaryCopies());
    std::string security = securityText(files[2]);
    if (seen) {
        EXPECT_EQ(std::vector<std::string>{}, grantsBeyondSystemAndAdministrators(security)) << security;
        EXPECT_FALSE(isFolder(folders[3])) << "the folder it was written in goes at once";
    }
    CloseHandle(held);
    EXPECT_TRUE(waitForGone(package.path, 30000)) << "still there: " << package.path;
    EXPECT_TRUE(waitForGone(files[2], 15000)) << "the copy stayed: " << files[2];
    EXPECT_FALSE(isFolder(folders[3]));
    // nothing of theirs was used or changed
    EXPECT_EQ("theirs", readFileText(folders[0] + files[0].substr(files[0].find_last_of('\\'))));
    EXPECT_EQ("a file of theirs", readFileText(folders[2]));
    EXPECT_EQ("a program of theirs", readFileText(files[0]));
    EXPECT_EQ("theirs", readFileText(theirs + "\\program.exe"));
    int entries = (int)folderEntries(theirs).size();
    EXPECT_EQ(1, entries) << "written through a link";
    std::string output;
    for (const std::string &link : links)
        runLinuxCommand({"/bin/rm", "-f", link}, &output);
    removeTree(folders[0]);
    RemoveDirectoryA(files[1].c_str());
    DeleteFileA(folders[2].c_str());
    DeleteFileA(files[0].c_str());
    removeTree(theirs);
}

// The SID of this process's account, as text.
std::string ownSid()
{
    HANDLE token = NULL;
    std::string text;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return text;
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    char *sid = NULL;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidA(((TOKEN_USER *)buffer)->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

// In a standard user's run the copy's folder and file give that account
// full control too (a standard user could not open a folder for SYSTEM and
// the Administrators alone: every try left an empty folder and no copy
// ran); elevated runs keep the protected ones. Wine runs every process as
// an administrator and enforces no descriptor: the choice is shown here
// and in SelfCopySddlTest, the refusal only on Windows. A copy made so
// runs, and nothing of it stays.
TEST(CleanupProgramTest, AStandardUsersCopyIsTheirsTooAndLeavesNothing)
{
    std::string sid = ownSid();
    ASSERT_FALSE(sid.empty());
    SelfCopySddl sddl;
    for (RunRights rights : {RunRightsAdministrator, RunRightsSystem}) {
        overrideRunRightsForTest(rights);
        selfCopySddlOfThisRun(&sddl);
        EXPECT_STREQ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", sddl.folder) << runRightsName(rights);
        EXPECT_STREQ("D:P(A;;FA;;;SY)(A;;FA;;;BA)", sddl.file) << runRightsName(rights);
    }
    overrideRunRightsForTest(RunRightsStandardUser);
    selfCopySddlOfThisRun(&sddl);
    EXPECT_EQ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + sid + ")", std::string(sddl.folder));
    EXPECT_EQ("D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;" + sid + ")", std::string(sddl.file));

    std::set<std::string> before = temporaryCopies();
    LogWatch log;
    std::string missing = temporaryFolder() + "\\tavrix-no-such-package-" + std::to_string(GetCurrentProcessId());
    Flag started = startTemporaryCopy(productProgram("cleanup.exe").c_str(), temporaryFolder().c_str(),
                                      missing.c_str());
    restoreRunRightsFromToken();
    ASSERT_TRUE(started);
    // the copy refuses the missing folder, says so, ends, and its file goes
    EXPECT_TRUE(log.waitFor("nothing deleted", 30000)) << log.added();
    DWORD begin = GetTickCount();
    while (temporaryCopies() != before && GetTickCount() - begin < 15000)
        Sleep(100);
    EXPECT_TRUE(temporaryCopies() == before) << ::testing::PrintToString(temporaryCopies());
}

TEST(CleanupProgramTest, LockedFileStaysTheRestGoesAndTheLogSaysWhat)
{
    PackageFolder package("locked");
    writeFileText(package.file("lib\\held.dat"), "held open");
    HANDLE held = CreateFileA(package.file("lib\\held.dat").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    LogWatch log;
    EXPECT_EQ((DWORD)CleanupExitDone, runCleanupProgram(quoted(package.path)));
    EXPECT_TRUE(log.waitFor("could not be deleted", 60000)) << log.added();
    CloseHandle(held);
    std::string added = log.added();
    EXPECT_EQ(1u, splitLines(added).size()) << added;
    EXPECT_NE(std::string::npos, added.find("1 entry could not be deleted")) << added;
    EXPECT_NE(std::string::npos, added.find(package.file("lib\\held.dat") + " (error ")) << added;
    EXPECT_TRUE(fileExists(package.file("lib\\held.dat")));
    for (const char *gone : {"qiv.control", "installer.exe", "install.jar", "readonly.txt", "lib\\deeper"})
        EXPECT_FALSE(fileExists(package.file(gone))) << gone;
}

// A symbolic link in the unpack folder to a file and a folder of someone
// else's (made from Linux: Wine opens through it): the clean-up deletes the
// package and never what a link leads to. Windows removes the links
// themselves; Wine 8.0 opens through them and cannot remove one without its
// target, so there they stay, named in the log.
TEST(CleanupProgramTest, LinksInsideTheFolderNeverLeadTheRemovalElsewhere)
{
    PackageFolder package("links");
    std::string theirs = package.path + "-theirs";
    makeFolders(theirs + "\\folder");
    writeFileText(theirs + "\\secret.txt", "theirs");
    writeFileText(theirs + "\\folder\\inside.txt", "theirs");
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\secret.txt", package.file("secret-link.txt")));
    ASSERT_TRUE(makeSymbolicLink(theirs + "\\folder", package.file("lib\\folder-link")));
    LogWatch log;
    DWORD code = runCleanupProgram(quoted(package.path));
    bool settled = false;
    for (DWORD begin = GetTickCount(); !settled && GetTickCount() - begin < 30000; Sleep(100))
        settled = !isFolder(package.path) || log.added().find("could not be deleted") != std::string::npos;
    EXPECT_EQ((DWORD)CleanupExitDone, code);
    EXPECT_EQ("theirs", readFileText(theirs + "\\secret.txt"));
    EXPECT_EQ("theirs", readFileText(theirs + "\\folder\\inside.txt"));
    for (const char *gone : {"qiv.control", "installer.exe", "install.jar", "readonly.txt", "lib\\deeper"})
        EXPECT_FALSE(fileExists(package.file(gone))) << gone;
    std::string added = log.added();
    for (const char *link : {"secret-link.txt", "lib\\folder-link"}) {
        std::string path = package.file(link);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            EXPECT_NE(std::string::npos, added.find(path + " (error 4390)")) << added;
            removeLink(path);
        }
    }
    removeTree(theirs);
}

// A fake JVM copied in as the package's installer.exe plays a running
// installer: outside a "bin" folder its settings and its record sit beside
// it.
class RunningInstaller {
public:
    RunningInstaller(const std::string &folder, int sleepMs) : home(folder)
    {
        FakeJvm::writeSettings(home, {{"sleepMs", std::to_string(sleepMs)}, {"wizardSem", "no"}});
        std::string program = folder + "\\installer.exe";
        EXPECT_TRUE(CopyFileA(FakeJvm::programPath().c_str(), program.c_str(), FALSE));
        std::string line = "\"" + program + "\" tavrix.demo.Wizard";
        std::vector<char> mutableLine(line.begin(), line.end());
        mutableLine.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        EXPECT_TRUE(CreateProcessA(program.c_str(), mutableLine.data(), NULL, NULL, FALSE, 0, NULL, home.c_str(),
                                   &startup, &info));
        CloseHandle(info.hThread);
        process = info.hProcess;
    }
    // true once the program runs (it records its start before it sleeps)
    bool waitUntilRunning(DWORD timeoutMs) const
    {
        DWORD begin = GetTickCount();
        while (FakeJvm::runs(home).empty()) {
            if (GetTickCount() - begin > timeoutMs)
                return false;
            Sleep(50);
        }
        return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    }
    ~RunningInstaller()
    {
        if (process) {
            WaitForSingleObject(process, 30000);
            CloseHandle(process);
        }
    }
    std::string home;
    HANDLE process = nullptr;
};

TEST(InstallerWaitTest, WaitsForTheWaitFileAndTheInstallersEnd)
{
    TempFolder scratch("wait");
    std::string folder = scratch.file("pkg");
    makeFolders(folder);
    writeFileText(folder + "\\qiv.control", "");
    writeFileText(folder + "\\installer.exe", "not running");
    EXPECT_TRUE(isInstallerGone(folder.c_str()));

    // the install sequence still runs while its wait file is there
    writeFileText(folder + "\\__qivinstall.sem", "ok\n");
    DWORD begin = GetTickCount();
    EXPECT_FALSE(waitForInstallerEnd(folder.c_str(), 600));
    EXPECT_GE(GetTickCount() - begin, 550u);
    DeleteFileA((folder + "\\__qivinstall.sem").c_str());

    // a file that another process holds open
    HANDLE held = CreateFileA((folder + "\\installer.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(isInstallerGone(folder.c_str()));
    CloseHandle(held);
    EXPECT_TRUE(isInstallerGone(folder.c_str()));

    // a running program: the wait ends when it has ended
    {
        RunningInstaller installer(folder, 3000);
        ASSERT_TRUE(installer.waitUntilRunning(15000));
        EXPECT_FALSE(isInstallerGone(folder.c_str()));
        EXPECT_TRUE(waitForInstallerEnd(folder.c_str(), 30000));
        EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(installer.process, 0)) << "the wait ended before the program";
    }

    // gone already: nothing to wait for
    DeleteFileA((folder + "\\installer.exe").c_str());
    EXPECT_TRUE(isInstallerGone(folder.c_str()));
}

TEST(InstallerWaitTest, AnInstallerThatNeverEndsMeansNothingIsDeleted)
{
    PackageFolder package("never ends");
    writeFileText(package.file("__qivinstall.sem"), "ok\n");
    std::string previous = currentFolder();
    LogWatch log;
    std::string line = "__cleanup.exe " + quoted(package.path);
    EXPECT_EQ(CleanupExitGaveUp, runCleanup(line.c_str(), 700));
    SetCurrentDirectoryA(previous.c_str());
    EXPECT_TRUE(package.intact());
    EXPECT_TRUE(fileExists(package.file("installer.exe")));
    std::string added = log.added();
    EXPECT_EQ(1u, splitLines(added).size()) << added;
    EXPECT_NE(std::string::npos, added.find("nothing deleted: the installer did not end")) << added;
}

} // namespace

namespace {

// cleanup.exe with TEMP and TMP at temp, started there; its exit code
DWORD runCleanupWithTemp(const std::wstring &temp, const std::string &arguments)
{
    std::string program = productProgram("cleanup.exe");
    std::wstring line = L"\"" + wideOf(program) + L"\" " + wideOf(arguments);
    std::vector<wchar_t> mutableLine(line.begin(), line.end());
    mutableLine.push_back(L'\0');
    std::vector<wchar_t> block = environmentWithTemp(temp);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(wideOf(program).c_str(), mutableLine.data(), NULL, NULL, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), temp.c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
        return 0xFFFFFFFF;
    }
    CloseHandle(info.hThread);
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return code;
}

// A temporary folder below a profile whose name the code page cannot write:
// the installer hands the clean-up program its unpack folder by the short
// form, and the clean-up program takes it: the folder goes, its own copy
// goes, and nothing else is left in the temporary folder (not even a log).
TEST(CleanupProgramTest, ShortFormOfAFolderBeyondTheCodePageIsTakenAndNothingStays)
{
    std::wostringstream name;
    name << wideOf(temporaryFolder()) << L"\\tavrix-cleanup-test " << UnicodeProfileName << L"-" << GetCurrentProcessId();
    std::wstring profile = name.str();
    std::wstring temp = profile + L"\\Temp";
    struct Case {
        const wchar_t *unpack;
        bool quote;
    } cases[] = {{L"nsa1.tmp", false}, {L"nsa \u0141\u00f3d\u017a.tmp", true}};
    ASSERT_TRUE(CreateDirectoryW(profile.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), NULL));
    for (const Case &c : cases) {
        std::wstring unpack = temp + L"\\" + c.unpack;
        ASSERT_TRUE(CreateDirectoryW(unpack.c_str(), NULL));
        ASSERT_TRUE(CreateDirectoryW((unpack + L"\\\u30e6").c_str(), NULL));
        std::string shortUnpack = ansiShortName(unpack);
        ASSERT_FALSE(shortUnpack.empty());
        ASSERT_EQ(std::string::npos, shortUnpack.find('?')) << shortUnpack;
        for (const char *file : {"\\qiv.control", "\\installer.exe", "\\__cleanup.exe", "\\install.jar"})
            ASSERT_TRUE(writeFileText(shortUnpack + file, "x"));
        std::string argument = c.quote ? quoted(shortUnpack) : shortUnpack;
        EXPECT_EQ((DWORD)CleanupExitDone, runCleanupWithTemp(temp, argument)) << argument;
        std::vector<std::wstring> left;
        for (DWORD waited = 0; waited < 30000; waited += 100) {
            left = folderEntriesWide(temp);
            if (left.empty())
                break;
            Sleep(100);
        }
        EXPECT_TRUE(left.empty()) << argument << ": " << left.size() << " entries left in the temporary folder, "
                                  << readFileText(ansiShortName(temp) + "\\tavrix-cleanup.log");
    }
    std::string shortProfile = ansiShortName(profile);
    if (!shortProfile.empty())
        removeTree(shortProfile);
}

// The temporary folder of SYSTEM (C:\Windows\Temp) takes files from every
// user: a link there under the log's name is left alone, and the lines go to
// a file of the program's own, which says so.
TEST(CleanupProgramTest, LogThroughALinkInTheTemporaryFolderIsNeverWritten)
{
    std::string temp = temporaryFolder() + "\\tavrix-cleanup-test linked log-" + std::to_string(GetCurrentProcessId());
    std::string theirs = temp + "-theirs";
    makeFolders(temp);
    makeFolders(theirs);
    for (LinkKind kind : EveryLinkKind) {
        SCOPED_TRACE(linkKindName(kind));
        writeFileText(theirs + "\\system.ini", "system file\n");
        ASSERT_TRUE(makeLink(kind, theirs + "\\system.ini", temp + "\\tavrix-cleanup.log"));
        EXPECT_EQ((DWORD)CleanupExitRefused, runCleanupWithTemp(wideOf(temp), ""));
        EXPECT_EQ("system file\n", readFileText(theirs + "\\system.ini"));
        std::string own = readFileText(temp + "\\tavrix-cleanup-1.log");
        EXPECT_NE(std::string::npos, own.find("nothing deleted: no folder given")) << own;
        EXPECT_NE(std::string::npos, own.find("tavrix-cleanup.log was not written")) << own;
        removeLink(temp + "\\tavrix-cleanup.log");
        DeleteFileA((temp + "\\tavrix-cleanup-1.log").c_str());
    }
    removeTree(temp);
    removeTree(theirs);
}

// A file that a closing process still holds for a moment does not stay.
TEST(CleanupProgramTest, FileHeldByAClosingProcessGoesToo)
{
    PackageFolder package("held for a moment");
    writeFileText(package.file("lib\\held.dat"), "held open");
    LogWatch log;
    {
        FileHolder holder(package.file("lib\\held.dat"), 1500);
        ASSERT_TRUE(holder.holding());
        EXPECT_EQ((DWORD)CleanupExitDone, runCleanupProgram(quoted(package.path)));
    }
    DWORD begin = GetTickCount();
    while (isFolder(package.path) && GetTickCount() - begin < 30000)
        Sleep(100);
    EXPECT_FALSE(isFolder(package.path)) << log.added();
    EXPECT_EQ(std::string::npos, log.added().find("could not be deleted")) << log.added();
}

} // namespace
