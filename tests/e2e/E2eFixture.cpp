#include "E2eFixture.h"

#include <sstream>

static int scratchCounter = 0;

void E2eTest::SetUp()
{
    javaSoft.reset(new RegistryKeyGuard(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft"));
}

void E2eTest::TearDown()
{
    javaSoft.reset();
    for (const std::string &folder : scratch)
        removeTree(folder);
}

std::string E2eTest::scratchFolder(const std::string &hint)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::string base(temp, length);
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    std::ostringstream name;
    name << base << "\\tavrix-e2e-" << hint << "-" << GetCurrentProcessId() << "-" << ++scratchCounter;
    removeTree(name.str());
    makeFolders(name.str());
    scratch.push_back(name.str());
    return name.str();
}

std::string E2eTest::registerFakeJre(const std::map<std::string, std::string> &settings)
{
    std::string home = scratchFolder("jre");
    std::map<std::string, std::string> all = {{"version", "1.4.2_05"}};
    for (const auto &entry : settings)
        all[entry.first] = entry.second;
    FakeJvm::createHome(home, {"java.exe", "javaw.exe"}, all);
    registerJvm("Java Runtime Environment", "1.4", home, "2");
    return home;
}

std::string E2eTest::registerForwardingJdk(const std::string &version)
{
    std::string home = scratchFolder("jdk");
    makeFolders(home + "\\bin");
    std::string forwarder = programFolder() + "\\javafwd.exe";
    EXPECT_TRUE(CopyFileA(forwarder.c_str(), (home + "\\bin\\java.exe").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(forwarder.c_str(), (home + "\\bin\\javaw.exe").c_str(), FALSE));
    const char *linuxJava = getenv("TAVRIX_LINUX_JAVA");
    writeFileText(home + "\\javafwd.ini",
                  std::string("javaCommand=") + (linuxJava && *linuxJava ? linuxJava : "/usr/bin/java") + "\n");
    registerJvm("Java Runtime Environment", version, home);
    return home;
}

std::vector<std::string> wizardArguments(const std::string &javaHome)
{
    for (const FakeJvmRun &run : FakeJvm::runs(javaHome))
        if (run.mode == "wizard")
            return run.args;
    return {};
}

int wizardRuns(const std::string &javaHome)
{
    int count = 0;
    for (const FakeJvmRun &run : FakeJvm::runs(javaHome))
        if (run.mode == "wizard")
            count++;
    return count;
}

// The programs folder of an elevated run of the product (every Wine process
// is one): Program Files as the product's own registry view names it
// ("C:\\Program Files (x86)" for the 32-bit build).
std::string programFilesFolder()
{
    HKEY key;
    char path[MAX_PATH] = "";
    DWORD size = sizeof path - 1;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_QUERY_VALUE | productRegistryView(), &key) == ERROR_SUCCESS) {
        if (RegQueryValueExA(key, "ProgramFilesDir", NULL, NULL, (BYTE *)path, &size) == ERROR_SUCCESS)
            path[size] = '\0';
        else
            path[0] = '\0';
        RegCloseKey(key);
    }
    return path;
}
