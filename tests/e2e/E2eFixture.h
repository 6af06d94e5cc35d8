// Common ground of the end-to-end scenarios: the JavaSoft keys of the
// prefix are saved, cleared and put back around every scenario; fake Java
// homes live in folders of their own. (The user's locale name is not set
// here: Wine rewrites it whenever a process starts.)
#ifndef TAVRIX_TESTS_E2E_FIXTURE_H
#define TAVRIX_TESTS_E2E_FIXTURE_H

#include <map>
#include <memory>
#include <string>

#include "E2eHarness.h"
#include "FakeJvm.h"
#include "TestSupport.h"

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fake JRE 1.4.2_05 (java.exe, javaw.exe) registered as
    // "Java Runtime Environment\1.4" with MicroVersion 2; returns its home.
    std::string registerFakeJre(const std::map<std::string, std::string> &settings = {});
    // A Java home whose java.exe and javaw.exe run the machine's own JDK,
    // registered as "Java Runtime Environment\<version>"; returns its home.
    std::string registerForwardingJdk(const std::string &version);
    // a folder removed when the scenario ends
    std::string scratchFolder(const std::string &hint);

    std::unique_ptr<RegistryKeyGuard> javaSoft;
    std::vector<std::string> scratch;
};

// The argument vector the fake wizard received in its one wizard run.
std::vector<std::string> wizardArguments(const std::string &javaHome);
int wizardRuns(const std::string &javaHome);
// Program Files as the product's own registry view names it ("C:\\Program
// Files (x86)" for the 32-bit build): where an elevated run puts a JVM.
std::string programFilesFolder();

#endif
