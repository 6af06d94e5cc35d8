// Both sides of the Vista rule of the programs folder. The Windows folder
// probe runs as a child process; Wine reports the Windows version that
// "HKCU\Software\Wine\AppDefaults\winfolderprobe.exe" value "Version" sets
// for it. That key lives in the prefix's real registry (a sandbox would
// not reach the child), so this program runs alone (SERIAL) and removes
// the key again.
#include <gtest/gtest.h>

#include <process.h>
#include <shlobj.h>

#include <map>
#include <string>

#include "TestSupport.h"

static const char AppDefaultsKey[] = "Software\\Wine\\AppDefaults\\winfolderprobe.exe";

// The probe's answers, "key=value" per line; trace lines collected in order.
struct ProbeAnswers {
    std::map<std::string, std::string> values;
    std::vector<std::string> trace;
};

// rights: "" for the probe's own (Wine's: an administrator), "user" to play
// a standard user's run
static ProbeAnswers runProbe(const std::string &answerFile, const char *rights = "")
{
    std::string probe = programFolder() + "\\winfolderprobe.exe";
    DeleteFileA(answerFile.c_str());
    intptr_t exitCode = _spawnl(_P_WAIT, probe.c_str(), "winfolderprobe.exe", answerFile.c_str(), rights, NULL);
    EXPECT_EQ(0, (int)exitCode);
    ProbeAnswers answers;
    for (const std::string &line : splitLines(readFileText(answerFile))) {
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        if (key == "trace")
            answers.trace.push_back(line.substr(equals + 1));
        else
            answers.values[key] = line.substr(equals + 1);
    }
    return answers;
}

// The reported version for the probe, set for the lifetime of the object.
class ProbeVersion {
public:
    explicit ProbeVersion(const char *version)
    {
        HKEY key;
        existed = RegOpenKeyExA(HKEY_CURRENT_USER, AppDefaultsKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (existed)
            RegCloseKey(key);
        EXPECT_FALSE(existed) << "the probe's AppDefaults key is in use";
        EXPECT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CURRENT_USER, AppDefaultsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Version", 0, REG_SZ, (const BYTE *)version,
                                                (DWORD)strlen(version) + 1));
        RegCloseKey(key);
    }
    ~ProbeVersion()
    {
        if (!existed)
            RegDeleteTreeA(HKEY_CURRENT_USER, AppDefaultsKey);
    }

private:
    bool existed;
};

static std::string programFilesOfThePrefix()
{
    HKEY key;
    char buffer[1024] = "";
    DWORD size = sizeof buffer - 1;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        if (RegQueryValueExA(key, "ProgramFilesDir", NULL, NULL, (BYTE *)buffer, &size) == ERROR_SUCCESS)
            buffer[size] = '\0';
        else
            buffer[0] = '\0';
        RegCloseKey(key);
    }
    return buffer;
}

class VistaRule : public ::testing::Test {
protected:
    TempFolder folder{"vista"};
};

TEST_F(VistaRule, WindowsXpTakesTheProgramFilesFolder)
{
    ProbeAnswers answers;
    {
        ProbeVersion version("winxp");
        answers = runProbe(folder.file("answers.txt"));
    }
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_CURRENT_USER, AppDefaultsKey));
    std::string programFiles = programFilesOfThePrefix();
    ASSERT_FALSE(programFiles.empty());
    EXPECT_EQ("1", answers.values["programsFound"]);
    EXPECT_EQ(programFiles, answers.values["programs"]);
    EXPECT_NE(answers.values["documents"], answers.values["programs"]);
    ASSERT_EQ(2u, answers.trace.size());
    EXPECT_EQ("checking for vista/7", answers.trace[0]);
    EXPECT_EQ("vista/7: false", answers.trace[1]);
    EXPECT_EQ("1", answers.values["winNT"]);
}

// From Vista on, never the shared Documents folder (every interactive user
// writes there): an elevated run takes the real Program Files folder, a
// standard user's run the user's own "%LOCALAPPDATA%\\Programs".
TEST_F(VistaRule, WindowsVistaAndLaterTakeProgramFilesOrTheUsersOwnPrograms)
{
    for (const char *windows : {"vista", "win7", "win10"}) {
        ProbeAnswers answers;
        {
            ProbeVersion version(windows);
            answers = runProbe(folder.file("answers.txt"));
        }
        EXPECT_EQ("1", answers.values["programsFound"]) << windows;
        EXPECT_EQ("1", answers.values["systemProgramFilesFound"]) << windows;
        EXPECT_EQ(answers.values["systemProgramFiles"], answers.values["programs"]) << windows;
        EXPECT_NE(std::string::npos, answers.values["programs"].find("Program Files")) << windows;
        EXPECT_NE(answers.values["documents"], answers.values["programs"]) << windows;
        ASSERT_EQ(2u, answers.trace.size()) << windows;
        EXPECT_EQ("vista/7: true", answers.trace[1]) << windows;
    }
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_CURRENT_USER, AppDefaultsKey));
}

TEST_F(VistaRule, StandardUserRunTakesTheUsersOwnPrograms)
{
    char local[MAX_PATH] = "";
    ASSERT_EQ(S_OK, SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, 0, local));
    std::string own = std::string(local) + "\\Programs";
    bool hadOwn = isFolder(own);
    ProbeAnswers answers;
    {
        ProbeVersion version("win10");
        answers = runProbe(folder.file("answers.txt"), "user");
    }
    EXPECT_EQ("1", answers.values["programsFound"]);
    EXPECT_EQ(own, answers.values["programs"]);
    EXPECT_EQ(own, answers.values["userPrograms"]);
    EXPECT_TRUE(isFolder(own));
    EXPECT_EQ(std::string::npos, answers.values["programs"].find("Public"));
    if (!hadOwn)
        RemoveDirectoryA(own.c_str());
}
