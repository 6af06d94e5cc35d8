// Which registered JVMs an elevated run starts: only one whose home, launcher
// folder and launcher nobody else can change, none below the shared
// Documents folder and none reached through a link. The others are passed
// over before any test run, the trace says why, and the search goes on. A
// standard user's run searches exactly as it always has. Against the
// sandboxed registry, with fake Java homes whose Unix mode bits (all that
// Wine keeps of a DACL) give others write.
#include "util/platform.h"

#include "jvm/find/JvmWin.h"
#include "util/RunRights.h"

#include "FakeJvm.h"
#include "JvmInstallSupport.h"
#include "JvmTestSupport.h"
#include "LinuxCommand.h"
#include "TestSupport.h"

namespace {

const char PassedOver[] = "JVM passed over, ";

class ElevatedSearchTrustTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        enableTrace();
    }
    void TearDown() override
    {
        restoreRunRightsFromToken();
        std::string output;
        runLinuxCommand({"/bin/rm", "-f", unixPathOf(folder->file("linked"))}, &output);
        SandboxTest::TearDown();
    }
    std::string home(const std::string &path)
    {
        FakeJvm::createHome(path, {"java.exe", "javaw.exe"}, {{"version", "1.4.2_05"}});
        return path;
    }
    void chmod(const char *mode, const std::string &path)
    {
        std::string output;
        ASSERT_EQ(0, runLinuxCommand({"/bin/chmod", mode, unixPathOf(path)}, &output)) << output;
    }
    void registerJre(const std::string &version, const std::string &javaHome)
    {
        std::string key = "SOFTWARE\\JavaSoft\\Java Runtime Environment\\" + version;
        RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, key);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, "JavaHome", javaHome);
    }
    Flag search(char *path)
    {
        char command[JvmCommandNameSize] = "java.exe";
        JvmWin jvmWin;
        JvmRequest request = jvmSearchRequest(jvmVersionBounds("", "1.4", ""), "JRE", command, nullptr);
        return jvmWin.searchWindowsForJvm(&request, path);
    }
    std::vector<std::string> passedOver()
    {
        return logLineTextsStartingWith("jinstall.log", PassedOver);
    }
};

// One registration of each kind that others can change, tried before a
// plain one (the highest version first); each home has bin\java.exe.
TEST_F(ElevatedSearchTrustTest, JvmsOthersMayChangeAreNeverRunAndTheSearchGoesOn)
{
    std::string documents = folder->file("Public Documents");
    makeFolders(documents);
    pointSharedDocumentsFolder(documents);
    char shortDocuments[MAX_PATH] = "";
    ASSERT_NE(0u, GetShortPathNameA(documents.c_str(), shortDocuments, sizeof shortDocuments));
    std::string inDocuments = home(documents + "\\JavaSoft\\JRE1.4\\1.4.2");
    std::string openHome = home(folder->file("openhome"));
    chmod("0777", openHome);
    std::string openBin = home(folder->file("openbin"));
    chmod("0777", openBin + "\\bin");
    std::string openLauncher = home(folder->file("openlauncher"));
    chmod("0666", openLauncher + "\\bin\\java.exe");
    std::string target = home(folder->file("target"));
    std::string linked = folder->file("linked");
    std::string output;
    ASSERT_EQ(0, runLinuxCommand({"/bin/ln", "-s", unixPathOf(target), unixPathOf(linked)}, &output)) << output;
    std::string plain = home(folder->file("plain"));
    struct Registration {
        const char *version;
        std::string home;
        std::string traced; // the trace line of its refusal
    } registrations[] = {
        // the Documents folder in another spelling: its short form
        {"1.9", std::string(shortDocuments) + "\\JavaSoft\\JRE1.4\\1.4.2",
         "it lies in the shared Documents folder:"},
        {"1.8", openHome, "its DACL lets other accounts change it or what it holds: " + openHome},
        {"1.7", openBin, "its DACL lets other accounts change it or what it holds: " + openBin + "\\bin"},
        {"1.6", openLauncher,
         "its DACL lets other accounts change it or what it holds: " + openLauncher + "\\bin\\java.exe"},
        {"1.5", linked, "a folder on its way is a junction, mount point or link: " + linked},
        {"1.4", plain, ""},
    };
    for (const Registration &r : registrations)
        registerJre(r.version, r.home);
    std::vector<std::string> untrusted = {inDocuments, openHome, openBin, openLauncher, target};

    for (RunRights rights : {RunRightsAdministrator, RunRightsSystem}) {
        SCOPED_TRACE(runRightsName(rights));
        overrideRunRightsForTest(rights);
        enableTrace();
        char path[JvmExecutablePathSize] = "";
        ASSERT_TRUE(search(path));
        EXPECT_EQ(plain + "\\bin\\java.exe", std::string(path));
        EXPECT_EQ(0u, totalRuns(untrusted)) << "a JVM that others may change was run";
        EXPECT_EQ(1u, FakeJvm::runs(plain).size());
        FakeJvm::clearRuns(plain);
        std::vector<std::string> lines = passedOver();
        ASSERT_EQ(5u, lines.size()) << readFileText("jinstall.log");
        for (size_t i = 0; i < lines.size(); i++)
            EXPECT_NE(std::string::npos, lines[i].find(registrations[i].traced)) << lines[i];
    }

    // a standard user's run: today's search, the highest version first and run
    overrideRunRightsForTest(RunRightsStandardUser);
    enableTrace();
    char path[JvmExecutablePathSize] = "";
    ASSERT_TRUE(search(path));
    EXPECT_EQ(registrations[0].home + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(1u, FakeJvm::runs(inDocuments).size());
    EXPECT_EQ(0u, totalRuns({openHome, openBin, openLauncher, target, plain}));
    EXPECT_EQ(std::vector<std::string>{}, passedOver());
}

} // namespace
