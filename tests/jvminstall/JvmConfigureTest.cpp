// Configuring a JVM in its folder: the launcher it is run with, the
// registry permission of the control file, the entries of JRE 1.1, Java 2
// and development-kit layouts, and the files put into a test folder that
// stands in for the Windows folder.
#include <gtest/gtest.h>

#include <string>

#include "FakeJvm.h"
#include "JvmInstallSupport.h"
#include "MachineRegistry.h"
#include "TestSupport.h"
#include "jvm/install/InstallJvm.h"
#include "jvm/install/LauncherNames.h"

// Each test builds a Java home in the sandbox, runs InstallJvm on it and then judges the outcome
// by the registry, the copied files and the lines in jinstall.log. The result of configureJvm
// depends on finding a launcher; a registry that is refused or a file that can't be copied is only
// traced. Copies into the Windows folder follow the registry: they are made when the configured
// version is the current one there. The request and the installer share the buffer commandName_,
// which holds the wanted launcher before a call and the one found after it. Registry keys, log and
// files stay from one call to the next within a test, so loops clear what would disturb the next
// row.
static const std::string JavaSoft = "SOFTWARE\\JavaSoft";
static const std::string Jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
static const std::string Jdk = "SOFTWARE\\JavaSoft\\Java Development Kit";

// Holds the folders and the request of one test. A test calls createHome first and then configure,
// or fills commandName_ itself when it needs its own installer or Windows folder.
class JvmConfigure : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the following lines already use its folder.
        SandboxTest::SetUp();
        // The log starts empty and is not cleared between calls, so the counts of traced() add up
        // over a whole test.
        writeFileText(folder->file("jinstall.log"), "");
        windows = folder->file("Windows");
        // The runtime library is copied into "system", while the launchers go into the Windows
        // folder itself.
        makeFolders(windows + "\\system");
        home = folder->file("Java\\J2RE");
    }
    // a Java home with launchers, libraries and the runtime library
    void createHome(const std::vector<std::string> &launchers, const std::vector<std::string> &vms = {"client"})
    {
        FakeJvm::createHome(home, launchers);
        for (const std::string &vm : vms) {
            // Each name gives a folder under bin with its own jvm.dll, the file that "RuntimeLib"
            // is expected to point to. An empty list makes a home without one, as the JRE 1.1 test
            // needs.
            makeFolders(home + "\\bin\\" + vm);
            writeFileText(home + "\\bin\\" + vm + "\\jvm.dll", "library");
        }
        // The content is plain text, so that a test can recognise the copy by reading it.
        writeFileText(home + "\\bin\\msvcrt.dll", "runtime");
    }
    Flag configure(const char *version, const char *type, const char *commandName, Flag registry = 1)
    {
        // The name has to be in the buffer before request() hands the buffer on. After the call it
        // holds the launcher that was found, or still this name if there was none.
        strcpy(commandName_, commandName);
        InstallJvm installer;
        return installer.configureJvm(request(version, type), home.c_str(), windows.c_str(), registry);
    }
    // A request of the packaged version and kind, over commandName_.
    const JvmRequest *request(const char *version, const char *type)
    {
        // The search bounds stay empty; the version being configured travels in
        // packaged.jvmVersion.
        request_ = jvmSearchRequest(jvmVersionBounds("", "", ""), type, commandName_, nullptr);
        request_.packaged.jvmVersion = version;
        return &request_;
    }
    int traced(const std::string &text) { return countLinesContaining(folder->file("jinstall.log"), text); }

    std::string windows;
    std::string home;
    // Must be writable and outlive the call, since configureJvm puts the name of the launcher it
    // found here.
    char commandName_[5001];
    // A member because request() returns its address; the next request() overwrites it.
    JvmRequest request_;
};

TEST_F(JvmConfigure, Java2JreGetsBothVersionKeysAndItsLaunchersInTheWindowsFolder)
{
    createHome({"java.exe", "javaw.exe"});
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_STREQ("javaw.exe", commandName_);

    std::string registryHome = lowerCase(home);
    EXPECT_EQ("1.4", machineValue(Jre, "CurrentVersion"));
    // Version 1.4.2 is entered under its head, 1.4, and under its full name, with the same three
    // values in both. "MicroVersion" is the part after the head, here 2.
    for (const char *version : {"1.4", "1.4.2"}) {
        std::string key = Jre + "\\" + version;
        EXPECT_EQ(registryHome, machineValue(key, "JavaHome")) << version;
        EXPECT_EQ("2", machineValue(key, "MicroVersion")) << version;
        EXPECT_EQ(registryHome + "\\bin\\client\\jvm.dll", machineValue(key, "RuntimeLib")) << version;
    }
    // Configuring a JRE must not make the machine look as if it had a development kit.
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, Jdk));
    EXPECT_TRUE(fileExists(windows + "\\javaw.exe"));
    // Only javaw.exe was asked for; java.exe is its counterpart and is copied along with it.
    EXPECT_TRUE(fileExists(windows + "\\java.exe"));
    EXPECT_EQ("runtime", readFileText(windows + "\\system\\msvcrt.dll"));
    EXPECT_EQ(1, traced("Windows registry configured"));
    EXPECT_EQ(1, traced("configureJvm ok: true"));
}

TEST_F(JvmConfigure, Jre11GetsOneVersionKeyAndTheOldLauncherPair)
{
    // Without a VM folder there is no jvm.dll, so no "RuntimeLib" may be written.
    createHome({"jre.exe", "jrew.exe"}, {});
    ASSERT_TRUE(configure("1.1.8", "JRE", "jrew.exe"));
    EXPECT_EQ("1.1", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\1.1", "JavaHome"));
    EXPECT_EQ("8", machineValue(Jre + "\\1.1", "MicroVersion"));
    EXPECT_EQ("(absent)", machineValue(Jre + "\\1.1", "RuntimeLib"));
    // Unlike Java 2, version 1.1.8 is entered under its head alone.
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, Jre + "\\1.1.8"));
    EXPECT_TRUE(fileExists(windows + "\\jrew.exe"));
    EXPECT_TRUE(fileExists(windows + "\\jre.exe"));
    EXPECT_FALSE(fileExists(windows + "\\java.exe"));
}

TEST_F(JvmConfigure, DevelopmentKitGetsJreEntriesOnlyThroughAJreLauncher)
{
    // What counts is the launcher that was found and not the one asked for. The home has no
    // jre.exe, so that row ends with java.exe and gets the JRE entries; tool.exe is found but is
    // no Java launcher, so only the kit is entered.
    struct Case {
        const char *type;
        const char *launcher;
        bool jreEntries;
    } cases[] = {
        {"JDK", "javaw.exe", true},
        {"jdk", "java.exe", true},
        {"JDK", "jre.exe", true}, // found as java.exe under bin
        {"JDK", "tool.exe", false},
    };
    int index = 0;
    for (const Case &c : cases) {
        // Keys left by the previous row would make the checks for missing JRE entries fail and
        // could satisfy the others without any new write.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft.c_str());
        // Each row gets its own Windows folder, because a java.exe copied by an earlier row would
        // still be there when tool.exe expects none.
        std::string windowsCopy = windows + std::to_string(index);
        makeFolders(windowsCopy + "\\system");
        home = folder->file("jdk" + std::to_string(index++));
        createHome({"java.exe", "javaw.exe", "tool.exe"});
        strcpy(commandName_, c.launcher);
        InstallJvm installer;
        ASSERT_TRUE(installer.configureJvm(request("1.4.2", c.type), home.c_str(), windowsCopy.c_str(), 1));

        EXPECT_EQ(lowerCase(home), machineValue(Jdk + "\\1.4", "JavaHome")) << c.launcher;
        EXPECT_EQ("1.4", machineValue(Jdk, "CurrentVersion"));
        // A kit is entered under its head only, while the JRE entries have both version keys.
        EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, Jdk + "\\1.4.2"));
        EXPECT_EQ(c.jreEntries, RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, Jre + "\\1.4")) << c.launcher;
        EXPECT_EQ(c.jreEntries, RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, Jre + "\\1.4.2")) << c.launcher;
        EXPECT_EQ(c.jreEntries, fileExists(windowsCopy + "\\java.exe")) << c.launcher;
        std::string runtimeLib = machineValue(Jdk + "\\1.4", "RuntimeLib");
        // Asks about commandName_ and not c.launcher, since "jre.exe" has been replaced by
        // "java.exe" by now.
        if (isJava2Launcher(commandName_))
            EXPECT_EQ(lowerCase(home) + "\\bin\\client\\jvm.dll", runtimeLib);
        else
            EXPECT_EQ("(absent)", runtimeLib);
    }
}

TEST_F(JvmConfigure, SecondIdenticalConfigurationWritesNothing)
{
    createHome({"java.exe", "javaw.exe"});
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    // Registry and files are recorded after the first run, so that the second can be compared with
    // them value by value and file by file.
    std::map<std::string, std::string> registry = registrySnapshot(HKEY_LOCAL_MACHINE, JavaSoft);
    std::string launcher = fileStamp(windows + "\\javaw.exe");
    std::string counterpart = fileStamp(windows + "\\java.exe");
    std::string runtime = fileStamp(windows + "\\system\\msvcrt.dll");
    int added = traced("Added registry value");
    EXPECT_EQ(7, added); // CurrentVersion, then JavaHome, MicroVersion, RuntimeLib twice

    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_EQ(registry, registrySnapshot(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_EQ(launcher, fileStamp(windows + "\\javaw.exe"));
    EXPECT_EQ(counterpart, fileStamp(windows + "\\java.exe"));
    EXPECT_EQ(runtime, fileStamp(windows + "\\system\\msvcrt.dll"));
    // The log still holds the lines of the first run, so a count that stays at 7 means the second
    // run added none.
    EXPECT_EQ(added, traced("Added registry value"));
    // both version keys are complete entries now (they have
    // "MicroVersion") and are passed over whole; "CurrentVersion" holds text
    EXPECT_EQ(0, traced("already exists in registry"));
}

TEST_F(JvmConfigure, FilesInTheWindowsFolderAreNeverReplaced)
{
    createHome({"java.exe", "javaw.exe"});
    // Both files are there before the call and differ from those in the home, so a copy over them
    // would show.
    writeFileText(windows + "\\javaw.exe", "the user's own launcher");
    writeFileText(windows + "\\system\\msvcrt.dll", "the system's library");
    std::string launcher = fileStamp(windows + "\\javaw.exe");
    std::string runtime = fileStamp(windows + "\\system\\msvcrt.dll");
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_EQ(launcher, fileStamp(windows + "\\javaw.exe"));
    EXPECT_EQ(runtime, fileStamp(windows + "\\system\\msvcrt.dll"));
    EXPECT_TRUE(fileExists(windows + "\\java.exe")); // the missing one is added
}

TEST_F(JvmConfigure, OnlyTheCurrentJreIsCopied)
{
    createHome({"java.exe", "javaw.exe"});
    // An existing "CurrentVersion" is kept. The new JRE still gets its version keys, but as 1.4 is
    // not the current 1.3, neither its launchers nor its runtime library go into the Windows
    // folder.
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, Jre, "CurrentVersion", "1.3");
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_EQ("1.3", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\1.4", "JavaHome"));
    EXPECT_FALSE(fileExists(windows + "\\javaw.exe"));
    EXPECT_FALSE(fileExists(windows + "\\java.exe"));
    EXPECT_FALSE(fileExists(windows + "\\system\\msvcrt.dll"));
}

TEST_F(JvmConfigure, MissingSourceFilesAreTracedAndSkipped)
{
    FakeJvm::createHome(home, {"javaw.exe"}); // no java.exe, no msvcrt.dll
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_TRUE(fileExists(windows + "\\javaw.exe"));
    EXPECT_FALSE(fileExists(windows + "\\java.exe"));
    // Two files are missing, the counterpart java.exe and msvcrt.dll. Each is reported in two
    // lines, one with the source and one with the target, and the configuration still succeeds.
    EXPECT_EQ(2, traced("unable to copy file from"));
    EXPECT_EQ(2, traced("                      to "));
}

TEST_F(JvmConfigure, LauncherIsLookedForInTheHomeThenInBin)
{
    // The exact name comes first: a jre.exe that exists is taken even with java.exe beside it.
    // Only when it is missing does a "jre" name fall back, to java.exe normally and to javaw.exe
    // when jinstall.sem exists.
    struct Case {
        std::vector<std::string> inHome;
        std::vector<std::string> inBin;
        bool marker; // jinstall.sem
        const char *commandName;
        const char *launcher; // null: none found
    } cases[] = {
        {{}, {"java.exe", "javaw.exe"}, false, "jre.exe", "java.exe"},
        {{}, {"java.exe", "javaw.exe"}, true, "jre.exe", "javaw.exe"},
        {{}, {"jre.exe", "java.exe"}, false, "jre.exe", "jre.exe"},
        {{"javaw.exe"}, {"javaw.exe"}, false, "javaw.exe", "javaw.exe"},
        {{}, {"java.exe"}, false, "javaw.exe", nullptr}, // only "jre" names fall back
        {{}, {}, false, "jre.exe", nullptr},
    };
    int index = 0;
    for (const Case &c : cases) {
        home = folder->file("case" + std::to_string(index++));
        FakeJvm::createHome(home, c.inBin);
        for (const std::string &name : c.inHome)
            CopyFileA(FakeJvm::programPath().c_str(), (home + "\\" + name).c_str(), FALSE);
        // The marker and errors.log lie in the folder shared by all rows, so both are put into a
        // known state each time.
        if (c.marker)
            writeFileText(folder->file("jinstall.sem"), "");
        else
            DeleteFileA(folder->file("jinstall.sem").c_str());
        DeleteFileA(folder->file("errors.log").c_str());
        Flag result = configure("1.4.2", "JRE", c.commandName, 0);
        // The index has already moved on to the next row, so the message counts rows from one.
        EXPECT_EQ(c.launcher != nullptr, result != 0) << index;
        // When no launcher is found, the name asked for must remain in the buffer.
        EXPECT_STREQ(c.launcher ? c.launcher : c.commandName, commandName_) << index;
        if (!c.launcher) {
            std::string errors = readFileText(folder->file("errors.log"));
            EXPECT_NE(std::string::npos, errors.find("Unable to find JVM executable")) << index;
            EXPECT_NE(std::string::npos, errors.find("Unable to configure JVM in " + home)) << index;
        }
    }
    // the registry flag was off throughout: nothing registered, nothing copied
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_FALSE(fileExists(windows + "\\java.exe"));
}

TEST_F(JvmConfigure, RegistrySettingOfTheControlFile)
{
    // The first setting in the control file decides, so the "yes" after a "no" is ignored.
    // native.properties is asked only when qiv.control can't be opened, not when it merely lacks
    // the setting. Without any setting the answer is yes, but a key without a value means no.
    struct Case {
        const char *control;    // null: no qiv.control
        const char *properties; // null: no native.properties
        bool answer;
    } cases[] = {
        {"configureWinRegistry=no\n", nullptr, false},
        {"configureWinRegistry=YES\n", nullptr, true},
        {"configureWinRegistry = true\n", nullptr, false},
        {"jvmName=JRE\nconfigureWinRegistry=no\nconfigureWinRegistry=yes\n", nullptr, false},
        {"jvmName=JRE\n", "configureWinRegistry=no\n", true}, // the control file opens: its answer
        {nullptr, "configureWinRegistry=false\n", false},
        {nullptr, nullptr, true},
        {"configureWinRegistry", nullptr, false},
    };
    int index = 0;
    for (const Case &c : cases) {
        // Both files are removed first, so that a row with null really runs without that file.
        DeleteFileA(folder->file("qiv.control").c_str());
        DeleteFileA(folder->file("native.properties").c_str());
        if (c.control)
            writeFileText(folder->file("qiv.control"), c.control);
        if (c.properties)
            writeFileText(folder->file("native.properties"), c.properties);
        InstallJvm installer;
        EXPECT_EQ(c.answer, installer.configureWinReg() != 0) << index++;
    }
    // Only the row with neither file reports the default; falling back to native.properties does
    // not.
    EXPECT_EQ(1, traced("unable to open qiv.control file defaulting to configure registry"));
}

// The installer takes a control line in pieces of up to 999 characters (the
// install driver's reading takes 998); a piece is handled as a line.
TEST_F(JvmConfigure, ControlLinesAreReadIn999CharacterPieces)
{
    // With 999 characters of padding the first piece is all padding and the second starts with
    // "configureWinRegistry=no", which is obeyed. With 998 the first piece also takes the "c", the
    // second starts with "onfigure", no setting is recognised and the default yes remains.
    struct Case {
        size_t padding;
        bool answer;
    } cases[] = {
        {999, false}, // the second piece begins with the key
        {998, true},  // the second piece begins one character into the key
    };
    for (const Case &c : cases) {
        writeFileText(folder->file("qiv.control"), std::string(c.padding, 'x') + "configureWinRegistry=no\n");
        InstallJvm installer;
        EXPECT_EQ(c.answer, installer.configureWinReg() != 0) << c.padding;
    }
}

TEST_F(JvmConfigure, RegistryRefusedByTheControlFileOrTheSystemLeavesTheJvmConfigured)
{
    createHome({"java.exe", "javaw.exe"});
    writeFileText(folder->file("qiv.control"), "configureWinRegistry=no\n");
    // The registry flag is on in this call, so it is the control file alone that stops the
    // entries, and the copies with them.
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_EQ(1, traced("Windows registry unchanged"));
    EXPECT_FALSE(RegistrySandbox::keyExists(HKEY_LOCAL_MACHINE, JavaSoft));
    EXPECT_FALSE(fileExists(windows + "\\javaw.exe"));

    DeleteFileA(folder->file("qiv.control").c_str());
    {
        // The locks last for this block only: they cover the one call that has to fail on the
        // registry and are gone before the values are read back.
        KeyLock product(HKEY_LOCAL_MACHINE, Jre, ReadOnlyKeySddl);
        KeyLock version(HKEY_LOCAL_MACHINE, Jre + "\\1.4", ReadOnlyKeySddl);
        ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    }
    EXPECT_STREQ("javaw.exe", commandName_);
    EXPECT_EQ(1, traced("Warning: Windows registry *not* configured properly"));
    // The count covers both calls: the one refused by the control file and the one refused by the
    // system each ended well.
    EXPECT_EQ(2, traced("configureJvm ok: true"));
    EXPECT_EQ("(absent)", machineValue(Jre, "CurrentVersion"));
    // With no "CurrentVersion" written, this JRE is not the current one, so nothing is copied.
    EXPECT_FALSE(fileExists(windows + "\\javaw.exe"));
}

TEST_F(JvmConfigure, HomeWithALaterBinFolderIsRegisteredWhole)
{
    // A folder "bin" stands above the home here. Cutting the path at the first "bin" would
    // register a folder that holds no Java at all.
    home = folder->file("bin\\jvm\\1.4.2");
    createHome({"java.exe", "javaw.exe"});
    ASSERT_TRUE(configure("1.4.2", "JRE", "javaw.exe"));
    EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\1.4", "JavaHome"));
}

TEST_F(JvmConfigure, NoWindowsFolderMeansNoCopies)
{
    createHome({"java.exe", "javaw.exe"});
    strcpy(commandName_, "javaw.exe");
    InstallJvm installer;
    // An empty Windows folder stops only the copying; the registry entries are made as usual.
    ASSERT_TRUE(installer.configureJvm(request("1.4.2", "JRE"), home.c_str(), "", 1));
    EXPECT_EQ(lowerCase(home), machineValue(Jre + "\\1.4", "JavaHome"));
    // the names would otherwise land in the root of the current drive
    EXPECT_EQ(1, traced("no launcher copies into the Windows folder for javaw.exe"));
}

TEST_F(JvmConfigure, OddVersionsGiveDefinedEntries)
{
    createHome({"java.exe", "javaw.exe"});
    struct Case {
        std::string version;
        std::vector<std::string> keys; // version keys written
        const char *micro;
        const char *currentVersion; // the head of the first key's name
    } cases[] = {
        {"14", {"14", "14.0"}, "0", "14"},
        {"1.4.2.1", {"1.4.2", "1.4.2.1"}, "1", "1.4"},
        {"1.4.2_05", {"1.4", "1.4.2_05"}, "2_05", "1.4"},
    };
    for (const Case &c : cases) {
        // The list of subkeys has to show this row's keys alone, and a "CurrentVersion" from the
        // row before would be kept.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft.c_str());
        strcpy(commandName_, "javaw.exe");
        InstallJvm installer;
        ASSERT_TRUE(installer.configureJvm(request(c.version.c_str(), "JRE"), home.c_str(), windows.c_str(), 1));
        EXPECT_EQ(c.keys, RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, Jre)) << c.version;
        EXPECT_EQ(c.currentVersion, machineValue(Jre, "CurrentVersion")) << c.version;
        EXPECT_EQ(c.micro, machineValue(Jre + "\\" + c.keys[0], "MicroVersion")) << c.version;
    }

    // a version too long for a key name: the registry refuses it, the JVM
    // is configured all the same
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft.c_str());
    // This makes 300 characters, while Windows allows 255 in the name of a registry key.
    std::string longVersion = "1." + std::string(298, '4');
    strcpy(commandName_, "javaw.exe");
    InstallJvm installer;
    ASSERT_TRUE(installer.configureJvm(request(longVersion.c_str(), "JRE"), home.c_str(), windows.c_str(), 1));
    EXPECT_TRUE(RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, Jre).empty());
    EXPECT_EQ(1, traced("Warning: Windows registry *not* configured properly"));
}

// An empty version names no registry key: no "Java Runtime Environment\.0",
// no empty "CurrentVersion"; the trace says why, and the JVM is configured.
TEST_F(JvmConfigure, EmptyVersionRegistersNothing)
{
    createHome({"java.exe", "javaw.exe"});
    ASSERT_TRUE(configure("", "JRE", "javaw.exe"));
    EXPECT_TRUE(RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, JavaSoft).empty());
    EXPECT_EQ("(absent)", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ(1, traced("no version of the JVM is known: nothing registered for " + home));
    EXPECT_FALSE(fileExists(windows + "\\javaw.exe"));
    ASSERT_TRUE(configure("", "JDK", "javaw.exe"));
    EXPECT_TRUE(RegistrySandbox::subkeys(HKEY_LOCAL_MACHINE, JavaSoft).empty());
}

// A launcher of Java 9 or later finds its runtime by its own folder: none
// is copied into the Windows folder from such a JVM, named so by its
// version or holding the runtime image lib\modules, even as the current JRE.
TEST_F(JvmConfigure, NoLauncherCopiesFromARuntimeWhoseLauncherNeedsItsFiles)
{
    createHome({"java.exe", "javaw.exe"});
    struct Case {
        const char *version;
        bool modules; // the home holds lib\modules
        bool copied;
    } cases[] = {
        {"1.8.0_392", false, true}, {"17.0.9", false, false}, {"9", false, false},
        {"21.0.2", true, false},    {"1.8.0", true, false},   {"10.0.2", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, JavaSoft.c_str());
        for (const char *name : {"\\java.exe", "\\javaw.exe", "\\system\\msvcrt.dll"})
            DeleteFileA((windows + name).c_str());
        DeleteFileA((home + "\\lib\\modules").c_str());
        if (c.modules) {
            makeFolders(home + "\\lib");
            writeFileText(home + "\\lib\\modules", "image");
        }
        ASSERT_TRUE(configure(c.version, "JRE", "javaw.exe"));
        EXPECT_NE("(absent)", machineValue(Jre, "CurrentVersion")); // the current JRE, registered
        EXPECT_EQ(c.copied, fileExists(windows + "\\javaw.exe"));
        EXPECT_EQ(c.copied, fileExists(windows + "\\java.exe"));
    }
    EXPECT_EQ(5, traced("no launcher copies into the Windows folder: the launcher needs its runtime's files"));
}
