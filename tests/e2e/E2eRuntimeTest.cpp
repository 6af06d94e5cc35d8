// Machines without Java: a runtime folder packed with tavrix-pack --runtime
// and installed by the setup program on a prefix where no JVM is registered.
// The fake JVM as the runtime shows where the runtime went and that the test
// run and the wizard ran on the installed copy; the machine's JDK through
// the forwarding launchers runs the real test class and wizard there; an
// archive that cannot write its files ends the install with the packaged-JVM
// error. Every scenario starts the product from TAVRIX_PRODUCT_DIR.
#include <algorithm>

#include "E2eFixture.h"
#include "RuntimePackage.h"
#include "FolderEntries.h"
#include "FolderSecurity.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"

#include <shlobj.h>

namespace {

// A windowless program run to its end in a folder with TEMP and TMP set;
// its exit code, or 99 when it did not end in time.
DWORD runQuietly(const std::string &program, const std::string &arguments, const std::string &folder,
                 const std::string &temp, DWORD timeoutMs)
{
    QuietRun run = runToEnd(program, arguments, {{"TEMP", temp}, {"TMP", temp}}, folder, timeoutMs);
    if (!run.started) {
        ADD_FAILURE() << "cannot start " << program << ": error " << run.startError;
        return 98;
    }
    return run.ended ? run.exitCode : 99;
}

std::string registryString(const std::string &key, const std::string &value)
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

bool keyExists(const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | productRegistryView(), &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// The launchers a registered JRE leaves in the Windows folder: removed after
// the scenario unless they were there before.
class WindowsFolderCopies {
public:
    WindowsFolderCopies()
    {
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, sizeof windows);
        for (const char *name : {"java.exe", "javaw.exe"}) {
            std::string path = std::string(windows) + "\\" + name;
            if (!fileExists(path))
                added.push_back(path);
        }
    }
    ~WindowsFolderCopies()
    {
        for (const std::string &path : added)
            DeleteFileA(path.c_str());
    }

private:
    std::vector<std::string> added;
};

class E2eRuntimeTest : public E2eRuntimePackageTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        makeRuntimePackageFolders("runtime");
        arch = machineOf(installer);
        ASSERT_FALSE(arch.empty()) << installer;
        ASSERT_FALSE(keyExists("SOFTWARE\\JavaSoft")) << "the scenario starts with no JVM registered";
    }

    // the fake JVM as a runtime folder: launchers, settings, release, a few MB of lib
    void fakeRuntime(const std::string &version)
    {
        writeFakeRuntime({{"version", version}, {"keepFiles", "native.properties"}},
                         "IMPLEMENTOR=\"Tavrix tests\"\nJAVA_VERSION=\"" + version + "\"\n", 4 << 20, 7);
        makeFolders(runtime + "\\lib\\security");
        writeFileText(runtime + "\\lib\\security\\cacerts", "certificates");
    }

    // packs the package with the runtime into Downloads (the NSIS script
    // and its files with --nsi-only)
    int pack(std::string *output, bool nsiOnly = false)
    {
        return packWithRuntime(nsiOnly ? downloads + "\\demo-setup.nsi" : setup(), nsiOnly, output);
    }
    std::string setup() const { return downloads + "\\demo-setup.exe"; }

    // waits until the clean-up has emptied the temporary folder
    std::vector<std::string> leftInTemp()
    {
        std::vector<std::string> left;
        for (int waited = 0; waited < 60000; waited += 250) {
            left = folderEntries(temp);
            if (left.empty())
                break;
            Sleep(250);
        }
        return left;
    }

    std::string arch;
};

// The archive on its own, run as the bootstrapper runs it: in the folder
// that receives the runtime, with no arguments.
TEST_F(E2eRuntimeTest, ArchiveWritesEveryFileOrTakesBackWhatItWrote)
{
    fakeRuntime("17.0.9");
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\njvmHomeDir=./jre\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    ASSERT_EQ(0, pack(&output, true)) << output;
    // the archive among the script's files
    std::string script = readFileText(downloads + "\\demo-setup.nsi");
    size_t at = script.find("File \"/oname=runtime-setup.exe\" \"demo-setup.files/");
    ASSERT_NE(std::string::npos, at) << script;
    size_t from = script.find("demo-setup.files/", at) + strlen("demo-setup.files/");
    std::string archive = downloads + "\\demo-setup.files\\" + script.substr(from, script.find('"', from) - from);

    struct Case {
        const char *name;
        const char *blocker; // a folder where the runtime has a file, "" for none
        DWORD exitCode;
    } cases[] = {{"every file written", "", 0}, {"a file that cannot be written", "jre\\lib\\modules", 2}};
    for (const Case &c : cases) {
        std::string target = base + "\\target";
        removeTree(target);
        makeFolders(target);
        if (*c.blocker) {
            makeFolders(target + "\\" + c.blocker);
            writeFileText(target + "\\" + c.blocker + "\\kept.txt", "the user's");
        }
        EXPECT_EQ(c.exitCode, runQuietly(archive, "", target, temp, 120000)) << c.name;
        if (c.exitCode == 0) {
            EXPECT_EQ(std::vector<std::string>{"jre"}, folderEntries(target));
            for (const char *file : {"bin\\java.exe", "bin\\javaw.exe", "lib\\modules", "lib\\security\\cacerts",
                                     "release", "fakejava.ini"})
                EXPECT_EQ(readFileText(runtime + "\\" + file), readFileText(target + "\\jre\\" + file)) << file;
        } else {
            // what it wrote before the failure is gone; the folder it could not replace stays
            EXPECT_FALSE(fileExists(target + "\\jre\\bin\\java.exe")) << c.name;
            EXPECT_FALSE(isFolder(target + "\\jre\\bin")) << c.name;
            EXPECT_EQ(std::vector<std::string>{"modules"}, folderEntries(target + "\\jre\\lib"));
            EXPECT_EQ("the user's", readFileText(target + "\\" + c.blocker + "\\kept.txt"));
        }
        EXPECT_EQ(std::vector<std::string>{}, folderEntries(temp)) << c.name;
    }
}

// The fake JVM as the runtime, installed where the folder choice puts it by
// default: an elevated run (every Wine process is one) puts it below the
// real Program Files folder, in a folder it made that no shared account may
// change, and registers it. A JVM that "another user" left in the shared
// Documents folder's default place, the folder older releases chose, is
// never run, kept or registered.
TEST_F(E2eRuntimeTest, RuntimeInstalledOnAMachineWithoutJava)
{
    WindowsFolderCopies copies;
    char documents[MAX_PATH] = "";
    ASSERT_EQ(S_OK, SHGetFolderPathA(NULL, CSIDL_COMMON_DOCUMENTS, NULL, 0, documents));
    std::string plantedJavaSoft = std::string(documents) + "\\JavaSoft";
    ASSERT_FALSE(isFolder(plantedJavaSoft)) << "the shared Documents folder holds a JavaSoft folder already";
    std::string planted = plantedJavaSoft + "\\JRE17.0\\17.0.9";
    struct PlantedRemoval {
        std::string folder;
        ~PlantedRemoval() { removeTree(folder); }
    } plantedRemoval = {plantedJavaSoft};
    FakeJvm::createHome(planted, {"java.exe", "javaw.exe"}, {{"version", "17.0.9"}});
    fakeRuntime("17.0.9");
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    ASSERT_EQ(0, pack(&output)) << output;
    std::string installed;
    struct Removal {
        std::string *folder;
        ~Removal()
        {
            // <programs>\JavaSoft\JRE17.0\17.0.9: the JRE17.0 folder goes, JavaSoft when empty
            if (folder->size() > 20) {
                std::string parent = folder->substr(0, folder->find_last_of('\\'));
                removeTree(parent);
                RemoveDirectoryA(parent.substr(0, parent.find_last_of('\\')).c_str());
            }
        }
    } removal = {&installed};

    DWORD code = runQuietly(setup(), "-q details", downloads, temp, 240000);
    installed = registryString("SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0", "JavaHome");
    EXPECT_EQ(0u, code);

    // where the folder choice put it, registered with its version: below
    // the Program Files folder of the product's own view
    std::string lower = installed;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    std::string programFiles = registryString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    std::transform(programFiles.begin(), programFiles.end(), programFiles.begin(), ::tolower);
    ASSERT_FALSE(programFiles.empty());
    EXPECT_EQ(programFiles + "\\javasoft\\jre17.0\\17.0.9", lower);
    // the planted JVM: never run, kept or registered
    EXPECT_TRUE(FakeJvm::runs(planted).empty()) << readFileText(planted + "\\fakejava-runs.txt");
    // the folders it made: no shared account may change them (under Wine
    // only the mode bits are kept; see docs/development.md)
    for (const std::string &level : {installed, installed.substr(0, installed.find_last_of('\\'))})
        EXPECT_EQ(std::vector<std::string>{}, sharedAccountsThatMayChange(level)) << level << ": "
                                                                                  << securityText(level);
    EXPECT_EQ("17.0", registryString("SOFTWARE\\JavaSoft\\Java Runtime Environment", "CurrentVersion"));
    EXPECT_EQ(readFileText(runtime + "\\lib\\modules"), readFileText(installed + "\\lib\\modules"));
    EXPECT_EQ(readFileText(runtime + "\\release"), readFileText(installed + "\\release"));

    // the test run and the wizard ran on the installed copy, never on the author's folder
    std::vector<FakeJvmRun> runs = FakeJvm::runs(installed);
    ASSERT_EQ(2u, runs.size()) << readFileText(installed + "\\fakejava-runs.txt");
    EXPECT_EQ("test", runs[0].mode);
    EXPECT_EQ("wizard", runs[1].mode);
    for (const FakeJvmRun &run : runs)
        EXPECT_EQ(0, _strnicmp(run.program.c_str(), (installed + "\\bin\\").c_str(), installed.size() + 5))
            << run.program;
    EXPECT_TRUE(FakeJvm::runs(runtime).empty());
    // the record the wizard read
    std::string record = readFileText(installed + "\\fakejava-kept-native.properties");
    EXPECT_NE(std::string::npos, record.find("nativeJvmInstalled=true\r\n")) << record;
    std::string home = "nativejvmhomedir=" + lower + "\r\n"; // the registry holds the home in lower case
    std::replace(home.begin(), home.end(), '\\', '/');
    std::transform(record.begin(), record.end(), record.begin(), ::tolower);
    EXPECT_NE(std::string::npos, record.find(home)) << record;
    // the unpack folder, the archive with it, is gone
    EXPECT_EQ(std::vector<std::string>{}, leftInTemp());
}

// Packages whose control file asks only for a lowest version and names no
// jvmVersion, with the fake archive as their runtime: installer.exe asks
// each unpacked runtime its version and names its folder and registry key
// for it (17.0.9, then 21.0.2 beside it), never ".0" or C:\jvm\jre\jre; and
// no launcher of these runtimes is copied into the Windows folder.
TEST_F(E2eRuntimeTest, RuntimesOfNoNamedVersionAreNamedForTheVersionsTheyReport)
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    bool hadLaunchers =
        fileExists(std::string(windows) + "\\java.exe") || fileExists(std::string(windows) + "\\javaw.exe");
    WindowsFolderCopies copies;
    std::string programFiles = registryString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    ASSERT_FALSE(programFiles.empty());
    std::string javaSoft = programFiles + "\\JavaSoft";
    ASSERT_FALSE(isFolder(javaSoft)) << "the scenario starts with no " << javaSoft;
    std::string driveTree = programFiles.substr(0, 2) + "\\jvm\\jre";
    bool hadDriveTree = isFolder(driveTree);
    struct Removal {
        std::string javaSoft, driveTree;
        bool keepDriveTree;
        ~Removal()
        {
            removeTree(javaSoft);
            if (!keepDriveTree) {
                removeTree(driveTree);
                RemoveDirectoryA(driveTree.substr(0, driveTree.rfind('\\')).c_str()); // "jvm", when empty
            }
        }
    } removal = {javaSoft, driveTree, hadDriveTree};

    const std::string Jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
    struct Case {
        const char *minimum;
        const char *reports;
        const char *head;
    } cases[] = {{"11", "17.0.9", "17.0"}, {"21", "21.0.2", "21.0"}};
    std::vector<std::string> homes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reports);
        InstallPackage package(std::string("lowest") + c.minimum);
        package.addStandardFiles();
        package.writeControl(std::string("jvmVersionRule=numeric\r\njvmMinVersion=") + c.minimum +
                             "\r\njvmSelfExtractor=jre-setup.exe\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        package.copyFile(programFolder() + "\\fakesfx.exe", "jre-setup.exe");
        package.addFile("fakesfx.ini", "msvcrt=no\r\nfakejava=" + programFolder() + "\\fakejava.exe\r\njvm.version=" +
                                           c.reports + "\r\n");
        InstallerRun run(package, "-q C:\\answers.txt");
        ASSERT_TRUE(run.waitForEnd(240000));
        EXPECT_EQ(0u, run.exitCode());
        std::string home = javaSoft + "\\JRE" + c.head + "\\" + c.reports;
        std::string lower = home;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        std::string registered = registryString(Jre + "\\" + c.head, "JavaHome");
        std::transform(registered.begin(), registered.end(), registered.begin(), ::tolower);
        EXPECT_EQ(lower, registered);
        registered = registryString(Jre + "\\" + c.reports, "JavaHome");
        std::transform(registered.begin(), registered.end(), registered.begin(), ::tolower);
        EXPECT_EQ(lower, registered);
        EXPECT_TRUE(fileExists(home + "\\bin\\javaw.exe")) << home;
        // the test run and the wizard ran on the copy in its named folder
        std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ("wizard", runs.back().mode);
        homes.push_back(home);
    }
    EXPECT_EQ("17.0", registryString(Jre, "CurrentVersion"));
    EXPECT_FALSE(keyExists(Jre + "\\.0"));
    EXPECT_EQ((std::vector<std::string>{"JRE17.0", "JRE21.0"}), folderEntries(javaSoft));
    EXPECT_NE(0, _strnicmp(homes[1].c_str(), (homes[0] + "\\").c_str(), homes[0].size() + 1)) << "inside the first";
    EXPECT_TRUE(hadDriveTree || !isFolder(driveTree)) << driveTree;
    if (!hadLaunchers) {
        EXPECT_FALSE(fileExists(std::string(windows) + "\\java.exe"));
        EXPECT_FALSE(fileExists(std::string(windows) + "\\javaw.exe"));
    }
}

// The same package packed with tavrix-pack --runtime: the package's copy
// of the control file names the runtime's version (from its release file),
// so the setup program installs it under 17.0.9.
TEST_F(E2eRuntimeTest, LowestVersionOnlyPackagePackedWithItsRuntimeIsNamedForIt)
{
    WindowsFolderCopies copies;
    std::string programFiles = registryString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    ASSERT_FALSE(programFiles.empty());
    std::string javaSoft = programFiles + "\\JavaSoft";
    ASSERT_FALSE(isFolder(javaSoft)) << "the scenario starts with no " << javaSoft;
    // where such a runtime went before: the drive's "jvm\jre" tree
    std::string driveTree = programFiles.substr(0, 2) + "\\jvm\\jre";
    struct Removal {
        std::string javaSoft, driveTree;
        bool keepDriveTree;
        ~Removal()
        {
            removeTree(javaSoft);
            if (!keepDriveTree) {
                removeTree(driveTree);
                RemoveDirectoryA(driveTree.substr(0, driveTree.rfind('\\')).c_str());
            }
        }
    } removal = {javaSoft, driveTree, isFolder(driveTree)};
    fakeRuntime("17.0.9");
    writeFileText(package + "\\install.jar", "jar");
    std::string control = "jvmVersionRule=numeric\r\njvmMinVersion=11\r\njvmSelfExtractor=runtime-setup.exe\r\n"
                          "loaderJavaCommand=tavrix.demo.Wizard\r\n";
    writeFileText(package + "\\qiv.control", control);
    std::string output;
    ASSERT_EQ(0, pack(&output)) << output;
    EXPECT_NE(std::string::npos, output.find("the package's copy gets jvmVersion=17.0.9")) << output;
    EXPECT_EQ(control, readFileText(package + "\\qiv.control"));

    EXPECT_EQ(0u, runQuietly(setup(), "-q details", downloads, temp, 240000));
    const std::string Jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
    std::string installed = registryString(Jre + "\\17.0", "JavaHome");
    std::string expected = javaSoft + "\\JRE17.0\\17.0.9";
    std::transform(expected.begin(), expected.end(), expected.begin(), ::tolower);
    std::transform(installed.begin(), installed.end(), installed.begin(), ::tolower);
    EXPECT_EQ(expected, installed);
    EXPECT_EQ("17.0", registryString(Jre, "CurrentVersion"));
    EXPECT_FALSE(keyExists(Jre + "\\.0"));
    EXPECT_EQ(std::vector<std::string>{"JRE17.0"}, folderEntries(javaSoft));
    EXPECT_EQ(std::vector<std::string>{}, leftInTemp());
}

// The machine's JDK through the forwarding launchers as the runtime, into a
// folder the package names and below it ./jre: the shipped test class and
// the real console wizard run on the installed copy.
TEST_F(E2eRuntimeTest, RealJdkAsTheRuntime)
{
    WindowsFolderCopies copies;
    std::string release;
    ASSERT_EQ(0, runLinuxCommand({"/bin/sh", "-c",
                                  "cat \"$(dirname \"$(dirname \"$(readlink -f \"${TAVRIX_LINUX_JAVA:-/usr/bin/java}\")\")\")/release\""},
                                 &release))
        << release;
    std::string version;
    for (const std::string &line : splitLines(release))
        if (line.compare(0, 14, "JAVA_VERSION=\"") == 0)
            version = line.substr(14, line.find('"', 14) - 14);
    ASSERT_FALSE(version.empty()) << release;
    makeFolders(runtime + "\\bin");
    std::string forwarder = programFolder() + "\\javafwd.exe";
    ASSERT_TRUE(CopyFileA(forwarder.c_str(), (runtime + "\\bin\\java.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(forwarder.c_str(), (runtime + "\\bin\\javaw.exe").c_str(), FALSE));
    const char *linuxJava = getenv("TAVRIX_LINUX_JAVA");
    writeFileText(runtime + "\\javafwd.ini",
                  std::string("javaCommand=") + (linuxJava && *linuxJava ? linuxJava : "/usr/bin/java") + "\n");
    writeFileText(runtime + "\\release", release);

    std::string target = base + "\\Programs\\Demo Java";
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\install.jar").c_str(), (package + "\\install.jar").c_str(), FALSE));
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=" + version + "\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\njvmHomeDir=./jre\r\n"
                                             "predefinedJvmInstallDir=" + target + "\r\n"
                                             "jvmClasspathSwitch=-cp\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    ASSERT_EQ(0, pack(&output)) << output;
    EXPECT_NE(std::string::npos, output.find("version " + version)) << output;

    EXPECT_EQ(0u, runQuietly(setup(), "-q details", downloads, temp, 300000));
    std::string home = target + "\\jre";
    std::string runs = readFileText(home + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=TestJvm")) << runs;
    EXPECT_NE(std::string::npos, runs.find("arg=tavrix.demo.Wizard")) << runs;
    EXPECT_FALSE(fileExists(runtime + "\\javafwd-runs.txt")) << "the author's folder ran nothing";
    std::string report = readFileText(downloads + "\\wizard.log");
    EXPECT_NE(std::string::npos, report.find("start proved: true")) << report;
    EXPECT_NE(std::string::npos, report.find("nativeJvmInstalled=true")) << report;
    EXPECT_EQ(std::vector<std::string>{}, leftInTemp());
}

// An archive that cannot write its files (a folder stands where the runtime
// has a file): the packaged-JVM error, exit code 4, nothing registered, and
// nothing of the runtime left in the folder.
TEST_F(E2eRuntimeTest, ArchiveThatCannotWriteEndsWithThePackagedJvmError)
{
    WindowsFolderCopies copies;
    fakeRuntime("17.0.9");
    std::string target = base + "\\jvm";
    makeFolders(target + "\\lib\\modules");
    writeFileText(target + "\\lib\\modules\\kept.txt", "the user's");
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\n"
                                             "predefinedJvmInstallDir=" + target + "\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    ASSERT_EQ(0, pack(&output)) << output;

    EXPECT_EQ(4u, runQuietly(setup(), "-q details", downloads, temp, 240000));
    EXPECT_FALSE(keyExists("SOFTWARE\\JavaSoft\\Java Runtime Environment"));
    EXPECT_FALSE(fileExists(target + "\\bin\\java.exe"));
    EXPECT_EQ(std::vector<std::string>{"lib"}, folderEntries(target));
    EXPECT_TRUE(FakeJvm::runs(target).empty());
    std::string errors = readFileText(downloads + "\\errors.log");
    EXPECT_NE(std::string::npos, errors.find("Unable to install JRE 17.0.9")) << errors;
    EXPECT_EQ(std::vector<std::string>{}, leftInTemp());
}

} // namespace
