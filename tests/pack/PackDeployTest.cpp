// tavrix-pack for deployment tools, as a program on this machine: the
// rights a setup program asks for (--run-as, read back from the written
// program's manifest), the warnings for a setup program that asks for none
// (tavrix-pack and qivcheck), and the winget manifests (--winget-manifest,
// read as YAML and checked against the schema's required fields and the
// setup program's hash).
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "pack/SetupRights.h"
#include "pack/WingetManifest.h"

#include "PackTestFiles.h"

namespace {

using packtest::exists;
using packtest::fakeProgram;
using packtest::readAll;
using packtest::writeAll;

class PackDeployTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrix-packdeploy-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        base = pattern;
        package = base + "/demo";
        for (const char *folder : {"/demo", "/x86", "/x64", "/out", "/winget"})
            mkdir((base + folder).c_str(), 0755);
        for (const char *arch : {"x86", "x64"})
            for (const char *name : {"/installer.exe", "/cleanup.exe"})
                writeAll(base + "/" + arch + name, fakeProgram(std::string(arch) == "x86" ? 0x14c : 0x8664));
        writeAll(package + "/qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        writeAll(package + "/install.jar", "jar");
        writeAll(package + "/TestJvm.class", "class");
    }
    void TearDown() override { system(("rm -rf '" + base + "'").c_str()); }

    int run(const std::string &line, std::string *output)
    {
        return packtest::runLogged(line, base + "/run.log", output);
    }
    int pack(const std::string &arguments, std::string *output)
    {
        return run(std::string(TAVRIX_PACK_PROGRAM) + " " + arguments + " '" + package + "'", output);
    }
    std::string programs(const char *arch) { return " --arch " + std::string(arch) + " --programs '" + base + "/" + arch + "'"; }

    std::string base, package;
};

// The application manifest inside a setup program: its XML text.
std::string manifestOf(const std::string &program)
{
    size_t start = program.find("<?xml");
    size_t end = program.find("</assembly>", start);
    if (start == std::string::npos || end == std::string::npos)
        return "";
    return program.substr(start, end + 11 - start);
}

int countOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

TEST_F(PackDeployTest, RunAsSetsTheLevelInTheProgramsManifest)
{
    std::string output;
    ASSERT_EQ(0, pack(programs("x86") + " --out '" + base + "/out/default.exe'", &output)) << output;
    std::string standard = manifestOf(readAll(base + "/out/default.exe"));
    ASSERT_NE("", standard);
    struct Case {
        const char *runAs;
        const char *level;
    } cases[] = {{"admin", "requireAdministrator"}, {"user", "asInvoker"}, {"highest", "highestAvailable"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runAs);
        std::string out = base + "/out/" + c.runAs + ".exe";
        ASSERT_EQ(0, pack(programs("x86") + " --run-as " + c.runAs + " --out '" + out + "'", &output)) << output;
        std::string manifest = manifestOf(readAll(out));
        EXPECT_EQ(1, countOf(manifest, "requestedExecutionLevel")) << manifest;
        EXPECT_EQ(1, countOf(manifest, std::string("level=\"") + c.level + "\"")) << manifest;
        PackRunAs runAs = RunAsAdmin;
        ASSERT_TRUE(runAsOf(c.runAs, &runAs));
        EXPECT_STREQ(c.level, manifestExecutionLevel(runAs));
        if (std::string(c.runAs) == "admin") // the default, byte for byte
            EXPECT_EQ(standard, manifest);
    }
    EXPECT_EQ(2, pack(programs("x86") + " --run-as root", &output));
    EXPECT_NE(std::string::npos, output.find("--run-as takes admin, user or highest, not \"root\"")) << output;
}

// What else a setup program without elevation does: a folder the user
// owns to unpack into, and installer.exe (which asks for administrator
// rights in its own manifest) started with the setup program's rights.
TEST_F(PackDeployTest, RunAsUserScriptUnpacksForTheUserAndStartsInstallerExeAsInvoker)
{
    std::string output;
    struct Case {
        const char *runAs;
        const char *nsisLevel;
        bool admin;
    } cases[] = {{"admin", "admin", true}, {"user", "user", false}, {"highest", "highest", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runAs);
        std::string out = base + "/out/" + c.runAs + ".nsi";
        ASSERT_EQ(0, pack("--nsi-only" + programs("x64") + " --run-as " + c.runAs + " --out '" + out + "'", &output))
            << output;
        std::string script = readAll(out);
        EXPECT_EQ(1, countOf(script, std::string("\nRequestExecutionLevel ") + c.nsisLevel + "\n")) << script;
        EXPECT_EQ(c.admin ? 0 : 1,
                  countOf(script, "SetEnvironmentVariableW(w \"__COMPAT_LAYER\", w \"RunAsInvoker\")"));
        EXPECT_EQ(1, countOf(script, std::string("StrCpy $9 \"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)") +
                                         (c.admin ? "" : "(A;OICI;FA;;;OW)") + "\"\n"))
            << script;
    }
}

// A package whose JVM installation needs an administrator, packed for a
// standard user: tavrix-pack and qivcheck say which step, and only then.
TEST_F(PackDeployTest, RunAsUserWarnsAboutWhatAStandardUserCannotDo)
{
    writeAll(package + "/jre-setup.exe", fakeProgram(0x14c));
    struct Case {
        const char *name;
        const char *control; // after the common lines
        const char *runAs;
        int warnings; // needs-administrator findings
        const char *subjects;
    } cases[] = {
        {"registry by default", "", "user", 1, "configureWinRegistry"},
        {"Program Files and registry", "predefinedJvmInstallDir=C:\\Program Files\\Acme\\jre\r\n", "user", 2,
         "configureWinRegistry predefinedJvmInstallDir"},
        // a standard user's "[$ProgFilesDir]" is the user's own programs folder
        {"the programs folder without registry",
         "configureWinRegistry=no\r\npredefinedJvmInstallDir=[$ProgFilesDir]\\Acme\\jre\r\n", "user", 0, ""},
        {"Windows folder", "configureWinRegistry=no\r\npredefinedJvmInstallDir=C:\\WINDOWS\\jre\r\n", "user", 1,
         "predefinedJvmInstallDir"},
        {"Program Files (x86) by name", "configureWinRegistry=no\r\npredefinedJvmInstallDir=c:\\program files (x86)\\Acme\r\n",
         "user", 1, "predefinedJvmInstallDir"},
        {"the package's own folder", "predefinedJvmInstallDir=[$AppDir]\\jre\r\n", "user", 0, ""},
        {"a user folder without registry", "configureWinRegistry=no\r\npredefinedJvmInstallDir=C:\\Tools\\jre\r\n",
         "user", 0, ""},
        {"a folder named like Program Files", "configureWinRegistry=no\r\npredefinedJvmInstallDir=C:\\Program Files2\\jre\r\n",
         "user", 0, ""},
        {"an administrator's program", "predefinedJvmInstallDir=[$ProgFilesDir]\\Acme\\jre\r\n", "admin", 0, ""},
        {"the most the user has", "predefinedJvmInstallDir=[$ProgFilesDir]\\Acme\\jre\r\n", "highest", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // the packaged JVM's version named: without it the check stops the pack
        writeAll(package + "/qiv.control", std::string("jvmMinVersion=1.8\r\njvmVersion=1.8.0\r\n"
                                                       "loaderJavaCommand=tavrix.demo.Wizard\r\n"
                                                       "jvmSelfExtractor=jre-setup.exe\r\n") +
                                               c.control);
        std::string output;
        EXPECT_EQ(0, pack(programs("x86") + " --run-as " + c.runAs + " --out '" + base + "/out/setup.exe'", &output))
            << output;
        EXPECT_EQ(c.warnings, countOf(output, "a standard user cannot do this")) << output;
        std::string json;
        int code = run(std::string(TAVRIX_QIVCHECK_PROGRAM) + " --json --run-as " + c.runAs + " '" + package + "'",
                       &json);
        EXPECT_EQ(c.warnings, countOf(json, "\"needs-administrator\"")) << json;
        std::string subjects;
        for (const char *subject : {"configureWinRegistry", "predefinedJvmInstallDir"})
            if (json.find(std::string("\"subject\":\"") + subject + "\",\"message\":\"a standard user cannot do this") !=
                std::string::npos)
                subjects += std::string(subjects.empty() ? "" : " ") + subject;
        if (c.warnings > 0) {
            EXPECT_EQ(2, code) << json; // warnings only
            EXPECT_EQ(c.subjects, subjects) << json;
        }
    }
}

// The three winget manifest files beside the setup program, read back as
// YAML: every field the schema requires, the hash of the very file
// written, the installer type, architecture, scope and elevation.
TEST_F(PackDeployTest, WingetManifestsNameTheSetupProgramJustWritten)
{
    struct Case {
        const char *arch;
        const char *runAs;
    } cases[] = {{"x86", "admin"}, {"x64", "user"}, {"x86", "highest"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.arch) + " " + c.runAs);
        std::string out = base + "/out/demo-setup.exe", folder = base + "/winget";
        std::string output;
        ASSERT_EQ(0, pack(programs(c.arch) + " --run-as " + c.runAs + " --out '" + out +
                              "' --name 'Tavrix \"Demo\" App' --version 1.2.3 --publisher 'Kessom Ltd' --winget-manifest '" +
                              folder + "' --id Kessom.TavrixDemo --url https://example.com/demo-setup.exe",
                          &output))
            << output;
        for (const char *name : {"Kessom.TavrixDemo.yaml", "Kessom.TavrixDemo.locale.en-US.yaml",
                                 "Kessom.TavrixDemo.installer.yaml"})
            EXPECT_TRUE(exists(folder + "/" + name)) << name << "\n" << output;
        std::string check;
        EXPECT_EQ(0, run("python3 '" + std::string(TAVRIX_SOURCE_DIR) + "/tests/pack/check_winget.py' '" + folder +
                             "' Kessom.TavrixDemo '" + out + "' " + c.arch + " " + c.runAs,
                         &check));
        EXPECT_NE(std::string::npos, check.find("\nOK\n")) << check;
        // the codes of a missing JVM (not the damaged download's 2), an
        // unpack that failed, an unusable folder name and a command line too
        // long to hand on
        EXPECT_NE(std::string::npos, check.find(" 10=missingDependency ")) << check;
        EXPECT_NE(std::string::npos, check.find(" 2=contactSupport ")) << check;
        EXPECT_NE(std::string::npos, check.find(" 8=systemNotSupported ")) << check;
        EXPECT_NE(std::string::npos, check.find(" 20=diskFull ")) << check;
        EXPECT_NE(std::string::npos, check.find(" 22=invalidParameter")) << check;
        std::string locale = readAll(folder + "/Kessom.TavrixDemo.locale.en-US.yaml");
        EXPECT_NE(std::string::npos, locale.find("PackageName: \"Tavrix \\\"Demo\\\" App\"\n")) << locale;
        EXPECT_NE(std::string::npos, output.find("give --license")) << output;
        // without wizardResult the install ends with 0 once the wizard started:
        // no wizard's codes
        EXPECT_NE(std::string::npos, check.find("\nsuccess \n")) << check;
        EXPECT_EQ(std::string::npos, check.find(" 1641=")) << check;
    }
}

// With "wizardResult=exitcode" the manifest lists what an installer jar
// commonly ends with: 3010 as a success (reboot wanted), 1641 as a reboot
// begun, TavrixStart's 70 as a failure; the toolkit's codes stay. A value
// other than "exitcode" keeps the fixed codes, and tavrix-pack warns.
TEST_F(PackDeployTest, WingetManifestFollowsTheWizardsOwnResult)
{
    struct Case {
        const char *line;
        bool passed;
    } cases[] = {{"wizardResult=exitcode\r\n", true}, {"wizardResult=ExitCode\r\n", true},
                 {"wizardResult=exit\r\n", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        writeAll(package + "/qiv.control",
                 std::string("jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n") + c.line);
        std::string out = base + "/out/demo-setup.exe", folder = base + "/winget";
        std::string output;
        ASSERT_EQ(0, pack(programs("x86") + " --out '" + out +
                              "' --name Demo --version 1.2.3 --publisher Kessom --winget-manifest '" + folder +
                              "' --id Kessom.Demo --url https://example.com/demo-setup.exe",
                          &output))
            << output;
        std::string check;
        EXPECT_EQ(0, run("python3 '" + std::string(TAVRIX_SOURCE_DIR) + "/tests/pack/check_winget.py' '" + folder +
                             "' Kessom.Demo '" + out + "' x86 admin",
                         &check));
        EXPECT_NE(std::string::npos, check.find("\nOK\n")) << check;
        EXPECT_EQ(c.passed, check.find("\nsuccess 3010 \n") != std::string::npos) << check;
        EXPECT_EQ(c.passed, check.find(" 1641=rebootInitiated ") != std::string::npos) << check;
        EXPECT_EQ(c.passed, check.find(" 70=contactSupport ") != std::string::npos) << check;
        EXPECT_NE(std::string::npos, check.find(" 10=missingDependency ")) << check;
        EXPECT_EQ(!c.passed, output.find("wizardResult: \"exit\" is not taken; only exitcode") != std::string::npos) << output;
    }
}

// A --winget-manifest folder that is not there yet is made with its
// parents once the setup program is written; nothing is made when the run
// stops before that, and a file in the path is refused.
TEST_F(PackDeployTest, WingetManifestMakesItsFolder)
{
    std::string folder = base + "/deploy/winget/1.2.3";
    const std::string options = " --name Demo --version 1.2.3 --publisher Kessom --id Kessom.Demo --url https://e.com/s.exe";
    std::string output;
    EXPECT_EQ(1, pack(programs("x86") + " --out '" + base + "/out/s.exe' --winget-manifest '" + folder +
                          "' --id Kessom.Demo --url https://e.com/s.exe --name Demo",
                      &output));
    EXPECT_FALSE(exists(base + "/deploy")) << "a run that stops makes no folder\n" << output;

    writeAll(base + "/plain-file", "x");
    EXPECT_EQ(1, pack(programs("x86") + " --out '" + base + "/out/s.exe' --winget-manifest '" + base +
                          "/plain-file/winget'" + options,
                      &output));
    EXPECT_NE(std::string::npos, output.find("is no folder")) << output;
    EXPECT_FALSE(exists(base + "/out/s.exe")) << "nothing built";

    ASSERT_EQ(0, pack(programs("x86") + " --out '" + base + "/out/s.exe' --winget-manifest '" + folder + "'" + options,
                      &output))
        << output;
    for (const char *name : {"Kessom.Demo.yaml", "Kessom.Demo.locale.en-US.yaml", "Kessom.Demo.installer.yaml"})
        EXPECT_TRUE(exists(folder + "/" + name)) << name << "\n" << output;
}

// The winget example of the package authors' guide, run as written: in an
// author's folder with the package "my-app" and no "manifests" folder yet,
// with the programs tavrix-pack finds beside itself.
TEST_F(PackDeployTest, TheGuidesWingetExampleRunsAsWritten)
{
    std::string guide = readAll(std::string(TAVRIX_SOURCE_DIR) + "/docs/package-authors.md");
    size_t example = guide.find("--winget-manifest manifests ");
    size_t start = example == std::string::npos ? example : guide.rfind("\n$ tavrix-pack ", example);
    ASSERT_NE(std::string::npos, start) << "the guide's winget example";
    // the command with its continuation lines
    std::string command;
    size_t at = start + 3;
    for (;;) {
        size_t end = guide.find('\n', at);
        std::string line = guide.substr(at, end - at);
        bool continued = !line.empty() && line.back() == '\\';
        command += continued ? line.substr(0, line.size() - 1) : line;
        at = end + 1;
        if (!continued)
            break;
    }
    ASSERT_NE(std::string::npos, command.find(" --winget-manifest manifests ")) << command;
    ASSERT_EQ(0u, command.find("tavrix-pack ")) << command;

    std::string author = base + "/author";
    mkdir(author.c_str(), 0755);
    ASSERT_EQ(0, system(("cp -r '" + package + "' '" + author + "/my-app'").c_str()));
    std::string output;
    std::string programFolder = std::string(TAVRIX_PACK_PROGRAM).substr(0, std::string(TAVRIX_PACK_PROGRAM).rfind('/'));
    ASSERT_EQ(0, run("cd '" + author + "' && PATH='" + programFolder + "':\"$PATH\" " + command, &output))
        << command << "\n" << output;
    EXPECT_NE(std::string::npos, output.find("wrote " + author + "/manifests/Acme.MyApp.installer.yaml")) << output;
    for (const char *name : {"Acme.MyApp.yaml", "Acme.MyApp.locale.en-US.yaml", "Acme.MyApp.installer.yaml"})
        EXPECT_TRUE(exists(author + "/manifests/" + name)) << name << "\n" << output;
    EXPECT_TRUE(exists(author + "/my-app-setup.exe")) << output;
}

TEST_F(PackDeployTest, WingetManifestRefusesWhatItCannotName)
{
    const std::string winget = " --winget-manifest '" + base + "/winget'";
    const std::string named = " --name Demo --version 1.0 --publisher Kessom";
    struct Case {
        std::string arguments;
        const char *message;
    } cases[] = {
        {winget + " --id Kessom.Demo --url https://e.com/s.exe --name Demo --publisher Kessom", "needs --version"},
        {winget + " --id Kessom.Demo --url https://e.com/s.exe --name Demo --version 1.0", "needs --publisher"},
        {winget + " --id Kessom.Demo --url https://e.com/s.exe --version 1.0 --publisher Kessom", "needs --name"},
        {winget + " --url https://e.com/s.exe" + named, "needs --id"},
        {winget + " --id Kessom.Demo" + named, "needs --url"},
        {winget + " --id KessomDemo --url https://e.com/s.exe" + named, "--id takes Publisher.Package"},
        {winget + " --id 'Kessom.My Demo' --url https://e.com/s.exe" + named, "--id takes Publisher.Package"},
        {winget + " --id Kessom.Demo --url e.com/s.exe" + named, "--url takes"},
        {" --id Kessom.Demo --url https://e.com/s.exe" + named, "belong to --winget-manifest"},
        {winget + " --nsi-only --id Kessom.Demo --url https://e.com/s.exe" + named, "--nsi-only builds no program"},
        {" --winget-manifest '" + base + "/demo/qiv.control' --id Kessom.Demo --url https://e.com/s.exe" + named,
         "is no folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(1, pack(programs("x86") + " --out '" + base + "/out/s.exe'" + c.arguments, &output));
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
        EXPECT_FALSE(exists(base + "/out/s.exe")) << "nothing built";
        EXPECT_FALSE(exists(base + "/winget/Kessom.Demo.yaml"));
    }
}

TEST(WingetRules, Sha256AndQuoting)
{
    EXPECT_EQ("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855", sha256Hex(""));
    EXPECT_EQ("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", sha256Hex("abc"));
    // two blocks: the padding crosses into a second one
    EXPECT_EQ("248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1",
              sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ("\"a \\\"b\\\" \\\\c\"", yamlQuoted("a \"b\" \\c"));
}

} // namespace
