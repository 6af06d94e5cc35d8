// Shared test fixtures: a private registry, a fresh current folder per test,
// and small file helpers. Test code only.
#ifndef TAVRIX_TESTS_TESTSUPPORT_H
#define TAVRIX_TESTS_TESTSUPPORT_H

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Redirects HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process into a
// scratch key "HKCU\Software\TavrixTests\<name>\{HKLM,HKCU}" for its lifetime;
// the product code reads and writes its usual paths and never notices.
class RegistrySandbox {
public:
    explicit RegistrySandbox(const std::string &name);
    ~RegistrySandbox();

    // Writers and readers through the redirected roots.
    static void setString(HKEY root, const std::string &key, const std::string &value, const std::string &data);
    static void setValue(HKEY root, const std::string &key, const std::string &value, DWORD type,
                         const void *data, DWORD size);
    static void createKey(HKEY root, const std::string &key);
    static bool readString(HKEY root, const std::string &key, const std::string &value, std::string *data);
    static bool keyExists(HKEY root, const std::string &key);
    static std::vector<std::string> subkeys(HKEY root, const std::string &key);

private:
    std::string scratchPath;
    HKEY machineKey;
    HKEY userKey;
};

// A fresh empty folder under %TEMP% made the current folder for the
// lifetime of the object; the old folder comes back and the tree goes.
class TempFolder {
public:
    explicit TempFolder(const std::string &hint = "t");
    ~TempFolder();
    const std::string &path() const { return folder; }
    std::string file(const std::string &name) const { return folder + "\\" + name; }

private:
    std::string folder;
    std::string previous;
};

// Fixture for most tests: sandboxed registry plus a fresh current folder.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    RegistrySandbox *registry = nullptr;
    TempFolder *folder = nullptr;
};

// Small helpers
std::string readFileText(const std::string &path);
bool writeFileText(const std::string &path, const std::string &text);
bool fileExists(const std::string &path);
bool isFolder(const std::string &path);
void makeFolders(const std::string &path);
void removeTree(const std::string &path);
std::string currentFolder();
// the folder that holds the running test program (dist/x64), where the
// fixture programs and installer.exe are built
std::string programFolder();
// a shipped program under test (installer.exe, cleanup.exe, ...): from the
// folder named by TAVRIX_PRODUCT_DIR when set (the x86 lane points it at
// dist\x86), else from programFolder()
std::string productProgram(const std::string &name);
// The registry view the program under test reads and writes: KEY_WOW64_32KEY
// when it is a 32-bit build (the x86 lane sets TAVRIX_PRODUCT_BITS=32), so
// that a 64-bit test writes "SOFTWARE\JavaSoft" where a 32-bit program looks
// ("SOFTWARE\WOW6432Node\JavaSoft"); 0 for the 64-bit test build and for a
// 32-bit test program, which sits in that view already (the lane's 32-bit
// test build in a 32-bit prefix). OR it into the access mask of every
// real-registry key a test shares with the product.
REGSAM productRegistryView();
// the same choice for reg.exe: "/reg:32", or "" when the views agree
std::string productRegSwitch();
std::vector<std::string> splitLines(const std::string &text);
// number of lines of a log or trace file that contain the text
int countLinesContaining(const std::string &path, const std::string &text);

#endif
