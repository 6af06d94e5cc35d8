// The search by machine ("jvmMachine") against the sandboxed registry: the
// system's machine set through the test seam (Wine has no ARM64) times the
// launchers' headers times the rule. One registered JVM per machine: the fake
// JVM itself (this build's machine, which runs) and two copies of it whose
// header's machine field says arm64 and x86 (no Wine here starts them: the
// header decides before any test run, and a "testing" line shows each run
// the search started).
#include "util/platform.h"

#include <algorithm>

#include "jvm/find/JvmWin.h"
#include "util/ProgramMachine.h"
#include "util/SystemMachine.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

// The fake JVM's copy with another machine in its header.
void patchMachine(const std::string &program, unsigned machine)
{
    std::string bytes = readFileText(program);
    ASSERT_GT(bytes.size(), 0x40u);
    size_t header = (unsigned char)bytes[0x3c] | (unsigned char)bytes[0x3d] << 8;
    ASSERT_EQ(0, bytes.compare(header, 4, std::string("PE\0\0", 4)));
    bytes[header + 4] = (char)(machine & 0xff);
    bytes[header + 5] = (char)(machine >> 8);
    ASSERT_TRUE(writeFileText(program, bytes));
    ASSERT_EQ(machine, programFileMachine(program.c_str()));
}

class MachineSearchTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        own = programFileMachine(FakeJvm::programPath().c_str());
        ASSERT_TRUE(own == MachineX64 || own == MachineX86);
        // tried from the highest version down: arm64, then x86, then our own
        homes[Arm64Home] = registered("1.9", "arm64home", MachineArm64);
        homes[X86Home] = registered("1.8", "x86home", own == MachineX86 ? 0 : MachineX86);
        homes[OwnHome] = registered("1.7", "ownhome", 0);
        standIn = folder->file("standin");
        FakeJvm::createHome(standIn, {"java.exe"}, {{"version", "1.4.2_05"}});
    }
    void TearDown() override
    {
        overrideArm64TestRunForTest(nullptr);
        restoreSystemMachine();
        SandboxTest::TearDown();
    }
    std::string registered(const char *version, const char *name, unsigned patched)
    {
        std::string home = folder->file(name);
        FakeJvm::createHome(home, {"java.exe"}, {{"version", "1.4.2_05"}});
        if (patched)
            patchMachine(home + "\\bin\\java.exe", patched);
        std::string key = std::string("SOFTWARE\\JavaSoft\\Java Runtime Environment\\") + version;
        RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, key);
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, "JavaHome", home);
        return home;
    }
    enum { Arm64Home, X86Home, OwnHome, HomeCount };
    std::string homes[HomeCount];
    std::string standIn;
    unsigned own = 0;
};

TEST_F(MachineSearchTest, SeamTimesHeadersTimesRule)
{
    if (own != MachineX64)
        GTEST_SKIP() << "the table is written for the 64-bit test build";
    const SystemMachine Win32 = {MachineX86, false, "", ""};
    const SystemMachine Win64 = {MachineX64, true, "", ""};
    const SystemMachine Win11Arm = {MachineArm64, true, "", ""};
    const SystemMachine Win10Arm = {MachineArm64, false, "", ""};
    struct {
        const char *what;
        SystemMachine system;
        bool arm64Runs;            // the stand-in plays the arm64 launcher's test run
        const char *rule;          // "jvmMachine" (null: the key absent)
        std::vector<int> tested;   // the homes whose launcher the search started, in order
        int accepted;              // the home taken, -1 for none
        std::vector<std::string> passedOver; // the machines named by "JVM passed over" lines
    } cases[] = {
        {"no key: every launcher is tried, no header read", Win64, false, nullptr, {Arm64Home, X86Home, OwnHome},
         OwnHome, {}},
        {"any on ARM64: the arm64 JVM first, as the highest version", Win11Arm, true, "any", {Arm64Home}, Arm64Home,
         {}},
        {"native on x64: x64, then x86", Win64, false, "native", {OwnHome}, OwnHome, {"ARM64", "x86 (32-bit)"}},
        {"x86 alone on x64", Win64, false, "x86", {X86Home}, -1, {"ARM64", "x64 (64-bit)"}},
        {"arm64 on x64: no pass", Win64, false, "arm64", {}, -1, {}},
        {"native on Windows 11 on ARM: arm64 taken", Win11Arm, true, "native", {Arm64Home}, Arm64Home, {}},
        {"native on Windows 11 on ARM, the arm64 JVM failing its test run: then x64", Win11Arm, false, "native",
         {Arm64Home, OwnHome}, OwnHome, {"x86 (32-bit)", "x64 (64-bit)", "ARM64", "x86 (32-bit)"}},
        {"x64 on Windows 11 on ARM: never the arm64 JVM", Win11Arm, true, "x64", {OwnHome}, OwnHome,
         {"ARM64", "x86 (32-bit)"}},
        {"native on Windows 10 on ARM: arm64 taken", Win10Arm, true, "native", {Arm64Home}, Arm64Home, {}},
        {"native on Windows 10 on ARM, the arm64 JVM failing: x86, never x64", Win10Arm, false, "native",
         {Arm64Home, X86Home}, -1, {"x86 (32-bit)", "x64 (64-bit)", "ARM64", "x64 (64-bit)"}},
        {"x64 on Windows 10 on ARM: no pass", Win10Arm, true, "x64", {}, -1, {}},
        {"x86,x64 on Windows 11 on ARM: x86 first", Win11Arm, true, "x86,x64", {X86Home, OwnHome}, OwnHome,
         {"ARM64", "x64 (64-bit)", "ARM64", "x86 (32-bit)"}},
        {"native on 32-bit Windows", Win32, false, "native", {X86Home}, -1, {"ARM64", "x64 (64-bit)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        overrideSystemMachineForTest(c.system.native, c.system.runsX64);
        std::string standInLauncher = standIn + "\\bin\\java.exe";
        overrideArm64TestRunForTest(c.arm64Runs ? standInLauncher.c_str() : nullptr);
        enableTrace();
        JvmSearchSettings settings;
        defaultJvmSearchSettings(&settings);
        if (c.rule)
            storeJvmSearchLine((std::string("jvmMachine=") + c.rule).c_str(), &settings, nullptr, 0);
        char command[JvmCommandNameSize] = "java.exe";
        char path[JvmExecutablePathSize] = "";
        JvmRequest request = jvmSearchRequest(jvmVersionBounds("", "1.4", ""), "JRE", command, &settings);
        JvmWin search;
        Flag found = search.searchWindowsForJvm(&request, path);
        overrideArm64TestRunForTest(nullptr);

        EXPECT_EQ(c.accepted >= 0, found != 0);
        if (c.accepted >= 0)
            EXPECT_EQ(homes[c.accepted] + "\\bin\\java.exe", std::string(path));
        std::vector<std::string> tested, expected;
        for (const std::string &line : logLineTextsStartingWith("jinstall.log", "testing "))
            tested.push_back(line.substr(strlen("testing  ")));
        for (int home : c.tested)
            expected.push_back(homes[home] + "\\bin\\java.exe");
        EXPECT_EQ(expected, tested);
        // the only launcher that runs here is our own; the copies never wrote a record
        EXPECT_EQ(0u, totalRuns({homes[Arm64Home], homes[X86Home]}));
        size_t ownRuns = std::count(c.tested.begin(), c.tested.end(), (int)OwnHome);
        EXPECT_EQ(ownRuns, FakeJvm::runs(homes[OwnHome]).size());
        FakeJvm::clearRuns(homes[OwnHome]);
        // the stand-in ran once for each test run of the arm64 launcher, under its name
        std::vector<FakeJvmRun> standInRuns = FakeJvm::runs(standIn);
        size_t arm64Runs = c.arm64Runs ? std::count(c.tested.begin(), c.tested.end(), (int)Arm64Home) : 0;
        ASSERT_EQ(arm64Runs, standInRuns.size());
        for (const FakeJvmRun &run : standInRuns)
            EXPECT_EQ("java.exe", run.args.at(0));
        FakeJvm::clearRuns(standIn);

        std::vector<std::string> passedOver;
        const std::string byHeader = "JVM passed over, its launcher is for ";
        for (const std::string &line : logLineTextsStartingWith("jinstall.log", byHeader))
            passedOver.push_back(line.substr(byHeader.size(), line.find(", this pass") - byHeader.size()));
        EXPECT_EQ(c.passedOver, passedOver);
        std::vector<std::string> systemLines = logLineTextsStartingWith("jinstall.log", "system machine: ");
        if (c.rule && std::string(c.rule) != "any") {
            ASSERT_EQ(1u, systemLines.size());
            EXPECT_EQ(std::string("system machine: ") + machineShortName(c.system.native) +
                          " (set by a test), x64 programs: " + (c.system.runsX64 ? "run" : "do not run") +
                          " (set by a test)",
                      systemLines[0]);
        } else {
            EXPECT_EQ(0u, systemLines.size());
            EXPECT_EQ(0u, logLineTextsStartingWith("jinstall.log", "launcher machine:").size());
        }
    }
}

// Without the seam the machine is the system's own: Wine's x64 here (the
// 64-bit prefix), and native takes the fake JVM of this build.
TEST_F(MachineSearchTest, TheRealMachineTakesItsOwnJvm)
{
    restoreSystemMachine();
    SystemMachine system = systemMachine();
    EXPECT_EQ(own, system.native) << machineShortName(system.native) << " by " << system.how;
    EXPECT_EQ(system.native == MachineX64, system.runsX64);
    enableTrace();
    JvmSearchSettings settings;
    defaultJvmSearchSettings(&settings);
    storeJvmSearchLine("jvmMachine=native", &settings, nullptr, 0);
    char command[JvmCommandNameSize] = "java.exe";
    char path[JvmExecutablePathSize] = "";
    JvmRequest request = jvmSearchRequest(jvmVersionBounds("", "1.4", ""), "JRE", command, &settings);
    JvmWin search;
    ASSERT_TRUE(search.searchWindowsForJvm(&request, path));
    EXPECT_EQ(homes[OwnHome] + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(0u, totalRuns({homes[Arm64Home]}));
}

} // namespace
