// The JavaSoft registry entries, written against the sandboxed registry:
// one entry's layout, "RuntimeLib", and the rules that nothing that exists
// is replaced.
#include <gtest/gtest.h>

#include <string>

#include "JvmInstallSupport.h"
#include "MachineRegistry.h"
#include "TestSupport.h"
#include "package/PackageFileNames.h"
#include "jvm/install/InstallJvm.h"

// Checks how InstallJvm writes a JVM's registry entry by calling it and then reading the keys
// back. The fixture prepares a home folder with an empty "bin", and a test adds fake VM libraries
// there before it asks for an entry. Results are judged three ways: by the return value, by the
// values found in the registry and by the lines counted in jinstall.log. Entries are written under
// JavaSoftJreKey but read back under this path, so the two must name the same key.
static const std::string Jre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";

// GoogleTest builds a new fixture object for each test, so no home path or installer state carries
// over from one test to the next.
class JvmRegistry : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines after it already use folder.
        SandboxTest::SetUp();
        writeFileText(folder->file("jinstall.log"), "");
        home = folder->file("jre");
        makeFolders(home + "\\bin");
    }
    // The file holds plain text, not a real DLL, so these tests can only pass while the installer
    // looks for jvm.dll without loading it.
    void addLibrary(const std::string &vm)
    {
        makeFolders(home + "\\bin\\" + vm);
        writeFileText(home + "\\bin\\" + vm + "\\jvm.dll", "library");
    }
    // Counts over the whole log written so far in the test, so an expected 1 also says that no
    // earlier call in that test traced the same text.
    int traced(const std::string &text) { return countLinesContaining(folder->file("jinstall.log"), text); }
    std::string home;
    InstallJvm installer;
};

TEST_F(JvmRegistry, OneEntryHasCurrentVersionHomeMicroVersionAndRuntimeLib)
{
    addLibrary("client");
    ASSERT_TRUE(installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.4", "2", home.c_str(), "javaw.exe"));
    EXPECT_EQ("1.4", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ(home, machineValue(Jre + "\\1.4", "JavaHome"));
    EXPECT_EQ("2", machineValue(Jre + "\\1.4", "MicroVersion"));
    EXPECT_EQ(home + "\\bin\\client\\jvm.dll", machineValue(Jre + "\\1.4", "RuntimeLib"));
    EXPECT_EQ(1, traced("Added registry value to JavaHome: " + home));

    // a three-part version names the key; its head is the current version
    ASSERT_TRUE(installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.4.2", "2", home.c_str(), "java.exe"));
    EXPECT_EQ(home, machineValue(Jre + "\\1.4.2", "JavaHome"));
    EXPECT_EQ("1.4", machineValue(Jre, "CurrentVersion"));
}

TEST_F(JvmRegistry, RuntimeLibNeedsAJava2LauncherAVersionFrom12AndALibrary)
{
    // Where several libraries are present, the cases fix which one wins: "classic" before
    // "hotspot", "hotspot" before "client", and "client" before "server". The order inside the
    // braces only sets the order in which the folders are made.
    struct Case {
        const char *version;
        const char *launcher;
        std::vector<std::string> libraries;
        const char *runtimeLib; // below the home; null: none
    } cases[] = {
        {"1.4", "java.exe", {"client"}, "\\bin\\client\\jvm.dll"},
        {"1.4", "javaw.exe", {"hotspot", "client"}, "\\bin\\hotspot\\jvm.dll"},
        {"1.3", "java.exe", {"classic", "hotspot"}, "\\bin\\classic\\jvm.dll"},
        {"1.8", "javaw.exe", {"server"}, "\\bin\\server\\jvm.dll"},
        {"1.8", "javaw.exe", {"server", "client"}, "\\bin\\client\\jvm.dll"},
        {"1.2", "java.exe", {"classic"}, "\\bin\\classic\\jvm.dll"},
        {"1.4", "java.exe", {}, nullptr},
        {"1.4", "jre.exe", {"client"}, nullptr},
        {"1.4", "javaws.exe", {"client"}, nullptr},
        {"1.1", "java.exe", {"client"}, nullptr},
        {"1.10", "java.exe", {"client"}, nullptr}, // below "1.2" as text
    };
    int index = 0;
    for (const Case &c : cases) {
        // A home for each case keeps one case's libraries from being found by the next.
        std::string caseHome = folder->file("home" + std::to_string(index));
        for (const std::string &vm : c.libraries) {
            makeFolders(caseHome + "\\bin\\" + vm);
            writeFileText(caseHome + "\\bin\\" + vm + "\\jvm.dll", "library");
        }
        // The index moves on only here, after the home was named, so home and key share a number:
        // the first case uses home0 and Case0. Separate product keys matter because values that
        // exist are not replaced.
        std::string product = "SOFTWARE\\JavaSoft\\Case" + std::to_string(index++);
        // The call must succeed even where no library is expected: a missing "RuntimeLib" does not
        // make the entry fail.
        ASSERT_TRUE(installer.addJvmToRegistry(product.c_str(), "JavaHome", c.version, "0", caseHome.c_str(),
                                               c.launcher));
        std::string expected = c.runtimeLib ? caseHome + c.runtimeLib : "(absent)";
        EXPECT_EQ(expected, machineValue(product + "\\" + c.version, "RuntimeLib")) << c.version << " " << c.launcher;
    }
}

TEST_F(JvmRegistry, ExistingTextValuesAndCurrentVersionStay)
{
    addLibrary("client");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, Jre, "CurrentVersion", "1.3");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, Jre + "\\1.4", "JavaHome", "C:\\vendor\\jre");
    ASSERT_TRUE(installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.4", "2", home.c_str(), "java.exe"));
    EXPECT_EQ("1.3", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ("C:\\vendor\\jre", machineValue(Jre + "\\1.4", "JavaHome"));
    // what was missing is added
    EXPECT_EQ("2", machineValue(Jre + "\\1.4", "MicroVersion"));
    // The library path comes from the home passed in, not from the "JavaHome" that was kept, so
    // the two values now point at different folders.
    EXPECT_EQ(home + "\\bin\\client\\jvm.dll", machineValue(Jre + "\\1.4", "RuntimeLib"));
    EXPECT_EQ(1, traced("JavaHome already exists in registry"));
    EXPECT_EQ(1, traced("value C:\\vendor\\jre"));
}

// "MicroVersion" decides this case. In the test above the version key lacked it and was completed;
// here it exists, with "1" against the requested "2", and even the missing "JavaHome" is not
// added.
TEST_F(JvmRegistry, VersionKeyWithMicroVersionIsNotTouched)
{
    addLibrary("client");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, Jre + "\\1.4", "MicroVersion", "1");
    // Comparing whole snapshots also catches a value added under a name this test does not
    // mention.
    std::map<std::string, std::string> before = registrySnapshot(HKEY_LOCAL_MACHINE, Jre + "\\1.4");
    ASSERT_TRUE(installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.4", "2", home.c_str(), "java.exe"));
    EXPECT_EQ(before, registrySnapshot(HKEY_LOCAL_MACHINE, Jre + "\\1.4"));
    EXPECT_EQ("(absent)", machineValue(Jre + "\\1.4", "JavaHome"));
    EXPECT_EQ("1.4", machineValue(Jre, "CurrentVersion")); // the product key still gets what it lacks
}

TEST_F(JvmRegistry, EmptyValuesAreFilledOtherTypesAndLongTextsAreKept)
{
    HKEY key;
    ASSERT_TRUE(installer.addToRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Values", &key));
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Values", "Empty", "");
    std::string longText(7000, 'v');
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Values", "Long", longText);
    DWORD number = 0x31;
    RegistrySandbox::setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Values", "Number", REG_DWORD, &number,
                              sizeof number);

    EXPECT_TRUE(installer.addValueToRegistry(key, "Empty", "filled"));
    // True means that nothing failed, not that something was written: this call and the next leave
    // the value as it was.
    EXPECT_TRUE(installer.addValueToRegistry(key, "Long", "short"));
    EXPECT_TRUE(installer.addValueToRegistry(key, "Number", "text"));
    EXPECT_TRUE(installer.addValueToRegistry(key, "New", "added"));
    RegCloseKey(key);

    EXPECT_EQ("filled", machineValue("SOFTWARE\\Test\\Values", "Empty"));
    EXPECT_EQ(longText, machineValue("SOFTWARE\\Test\\Values", "Long"));
    EXPECT_EQ("added", machineValue("SOFTWARE\\Test\\Values", "New"));
    // The type starts at 0, so a query that fails cannot pass for REG_DWORD in the check below.
    DWORD type = 0, size = sizeof number;
    HKEY check;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Values", 0, KEY_READ, &check));
    RegQueryValueExA(check, "Number", NULL, &type, (BYTE *)&number, &size);
    RegCloseKey(check);
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ(0x31u, number);
}

TEST_F(JvmRegistry, RefusedWritesAreReportedNotForced)
{
    // a handle without write access: the write fails and says so
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\ReadOnly");
    HKEY readOnly;
    // Access is fixed when a handle is opened, so KEY_READ alone is enough to make the write
    // through it fail.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\ReadOnly", 0, KEY_READ, &readOnly));
    EXPECT_FALSE(installer.addValueToRegistry(readOnly, "Value", "text"));
    RegCloseKey(readOnly);

    // a product key that allows subkeys only: no "CurrentVersion", but the
    // version key is made
    {
        KeyLock lock(HKEY_LOCAL_MACHINE, Jre, CreateSubkeysOnlySddl);
        // Failing to set "CurrentVersion" is only traced; the call still succeeds because the
        // version key below could be written.
        ASSERT_TRUE(
            installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.4", "2", home.c_str(), "java.exe"));
    }
    EXPECT_EQ("(absent)", machineValue(Jre, "CurrentVersion"));
    EXPECT_EQ(1, traced("unable to set current version of JVM to 1.4"));
    EXPECT_EQ(home, machineValue(Jre + "\\1.4", "JavaHome"));

    // a version key that refuses writing: the entry fails
    {
        // The lock sits on the version key this time, so the home cannot be recorded at all and
        // the call must return false.
        KeyLock lock(HKEY_LOCAL_MACHINE, Jre + "\\1.5", ReadOnlyKeySddl);
        EXPECT_FALSE(
            installer.addJvmToRegistry(JavaSoftJreKey, "JavaHome", "1.5", "0", home.c_str(), "java.exe"));
    }
    EXPECT_EQ("(absent)", machineValue(Jre + "\\1.5", "JavaHome"));
    EXPECT_EQ(1, traced("Unable to create registry key " + Jre + "\\1.5"));
    EXPECT_EQ(1, traced("unable to add registry key " + Jre + "\\1.5"));
    // The log still holds the trace of the 1.4 call, so a count of 1 also shows that the refused
    // "CurrentVersion" was not reported as a failed entry.
    EXPECT_EQ(1, traced("unable to addJvmToRegistry"));
}
