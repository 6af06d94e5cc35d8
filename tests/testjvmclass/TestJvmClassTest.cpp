// The shipped test class dist\java\TestJvm.class and starter class
// dist\java\TavrixStart.class: their class-file version is 45.3 (every JVM
// since Java 1.1 loads it), and a real JVM, the machine's JDK through the
// forwarding JVM, runs them: the test class writes jvmGood.txt; the starter
// proves the start of a plain jar only when its class loads.
#include "TestSupport.h"

#include <cstdio>

namespace {

std::string testClass()
{
    return programFolder() + "\\..\\java\\TestJvm.class";
}

std::string javaFile(const std::string &name)
{
    return programFolder() + "\\..\\java\\" + name;
}

TEST(TestJvmClassTest, ClassFileVersionIs45Point3)
{
    for (const char *name : {"TestJvm.class", "TavrixStart.class"}) {
        std::string bytes = readFileText(javaFile(name));
        ASSERT_GE(bytes.size(), 10u) << name;
        const unsigned char *header = (const unsigned char *)bytes.data();
        EXPECT_EQ(0xCAu, header[0]) << name;
        EXPECT_EQ(0xFEu, header[1]) << name;
        EXPECT_EQ(0xBAu, header[2]) << name;
        EXPECT_EQ(0xBEu, header[3]) << name;
        EXPECT_EQ(3, header[4] << 8 | header[5]) << name << ": minor version";
        EXPECT_EQ(45, header[6] << 8 | header[7]) << name << ": major version";
    }
}

// A Java home whose bin\java.exe runs the machine's JDK.
class ForwardingJvm : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = new TempFolder("testjvm");
        home = folder->file("jdk");
        makeFolders(home + "\\bin");
        ASSERT_TRUE(CopyFileA((programFolder() + "\\javafwd.exe").c_str(), (home + "\\bin\\java.exe").c_str(), FALSE));
        const char *linuxJava = getenv("TAVRIX_LINUX_JAVA");
        writeFileText(home + "\\javafwd.ini",
                      std::string("javaCommand=") + (linuxJava && *linuxJava ? linuxJava : "/usr/bin/java") + "\n");
        package = folder->file("pkg");
        makeFolders(package);
        ASSERT_TRUE(CopyFileA(testClass().c_str(), (package + "\\TestJvm.class").c_str(), FALSE));
    }
    void TearDown() override { delete folder; }

    // Runs bin\java.exe with the argument text; its exit code.
    DWORD runJava(const std::string &arguments)
    {
        std::string program = home + "\\bin\\java.exe";
        std::string line = "\"" + program + "\" " + arguments;
        std::vector<char> mutableLine(line.begin(), line.end());
        mutableLine.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA(program.c_str(), mutableLine.data(), NULL, NULL, FALSE, 0, NULL, package.c_str(),
                            &startup, &info)) {
            ADD_FAILURE() << "cannot start " << program;
            return 0xFFFFFFFF;
        }
        CloseHandle(info.hThread);
        DWORD code = 0xFFFFFFFF;
        if (WaitForSingleObject(info.hProcess, 120000) == WAIT_OBJECT_0)
            GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        return code;
    }

    TempFolder *folder = nullptr;
    std::string home;
    std::string package;
};

TEST_F(ForwardingJvm, MachineJdkRunsItAndItWritesTheVersion)
{
    // as the installer runs it, in the unpack folder (an absolute class path
    // would reach Linux with the drive's colon in it, a path separator there);
    // -Xverify:all: the verifier of old class files accepts it too
    EXPECT_EQ(0u, runJava("-Xverify:all -cp . TestJvm " + package));
    std::string text = readFileText(package + "\\jvmGood.txt");
    std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(1u, lines.size()) << text;
    EXPECT_EQ(lines[0] + "\r\n", text) << "one line ending in CR LF";
    const std::string &version = lines[0];
    ASSERT_FALSE(version.empty());
    EXPECT_TRUE(version[0] >= '1' && version[0] <= '9') << version;
    EXPECT_EQ(std::string::npos, version.find_first_not_of("0123456789._-abcdefghijklmnopqrstuvwxyz")) << version;
}

TEST_F(ForwardingJvm, WithoutItsOneArgumentItWritesNothing)
{
    EXPECT_EQ(2u, runJava("-cp . TestJvm"));
    EXPECT_EQ(2u, runJava("-cp . TestJvm " + package + " " + package));
    EXPECT_FALSE(fileExists(package + "\\jvmGood.txt"));
}

// TavrixStart on the machine's JDK, in a package folder with the plain jar
// (acme.PlainSetup, which logs its arguments to plainsetup.log): the start
// is proved (__qivwizard.sem) only when the class loads and has a main, and
// the class then runs with the arguments after its name. The JVM ends with
// the class's own System.exit code, and with the starter's 70 when the
// class's main throws. (The forwarding JVM hands on the Linux JVM's 8-bit
// exit status: a code such as 3010 is tested with the fake JVM.)
TEST_F(ForwardingJvm, TavrixStartProvesOnlyAStartThatHappens)
{
    ASSERT_TRUE(CopyFileA(javaFile("TavrixStart.class").c_str(), (package + "\\TavrixStart.class").c_str(), FALSE));
    struct {
        const char *jar;
        const char *command;
        DWORD exitCode;
        bool proved;
        const char *logged; // plainsetup.log; "" for no run
    } cases[] = {
        {"plain.jar", "TavrixStart acme.PlainSetup hello -q details", 0, true, "run: [hello] [-q] [details]\r\n"},
        {"plain.jar", "TavrixStart acme.PlainSetup", 0, true, "run:\r\n"},
        {"plain.jar", "TavrixStart acme.PlainSetup exit=42", 42, true, "run: [exit=42]\r\n"},
        {"plain.jar", "TavrixStart acme.PlainSetup exit=1", 1, true, "run: [exit=1]\r\n"},
        {"plain.jar", "TavrixStart acme.PlainSetup throw", 70, true, "run: [throw]\r\n"},
        {"plain-java18.jar", "TavrixStart acme.PlainSetup hello", 1, false, ""},
        {"plain.jar", "TavrixStart acme.NoSuchSetup hello", 1, false, ""},
        {"plain.jar", "TavrixStart java.lang.Object", 1, false, ""},
        {"plain.jar", "TavrixStart", 1, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.jar) + ": " + c.command);
        ASSERT_TRUE(CopyFileA(javaFile(c.jar).c_str(), (package + "\\install.jar").c_str(), FALSE));
        DeleteFileA((package + "\\__qivwizard.sem").c_str());
        DeleteFileA((package + "\\plainsetup.log").c_str());
        EXPECT_EQ(c.exitCode, runJava(std::string("-Xverify:all -cp .;install.jar ") + c.command));
        EXPECT_EQ(c.proved, fileExists(package + "\\__qivwizard.sem"));
        EXPECT_EQ(c.logged, fileExists(package + "\\plainsetup.log") ? readFileText(package + "\\plainsetup.log") : "");
    }
}

} // namespace
