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
