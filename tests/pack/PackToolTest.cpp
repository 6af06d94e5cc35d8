// tavrix-pack as a program on this machine: the control file, refusals,
// the NSIS script with its files, and setup programs built by makensis with
// the stub of each architecture. Runs natively (makensis is a Linux program).
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pack/ControlFileCheck.h"
#include "pack/PackOptions.h"

#include "PackTestFiles.h"

namespace {

using packtest::exists;
using packtest::fakeProgram;
using packtest::readAll;
using packtest::writeAll;

// Each test gets a fixture of its own under a new folder in /tmp, so it does not see the packages
// or setup programs of another. StopsWithAClearMessage also calls SetUp and TearDown itself, so
// the two must stay repeatable on one object: SetUp assigns base and package anew and relies on
// nothing left from before.
class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tavrix-packtest-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        base = pattern;
        package = base + "/demo";
        // mkdir makes one level, so a parent has to stand before its children: /demo before
        // /demo/lib.
        for (const char *folder : {"/demo", "/demo/lib", "/x86", "/x64", "/x86only", "/out"})
            mkdir((base + folder).c_str(), 0755);
        writeAll(base + "/x86/installer.exe", fakeProgram(0x14c));
        writeAll(base + "/x86/cleanup.exe", fakeProgram(0x14c));
        // This folder has no cleanup.exe; a case of StopsWithAClearMessage depends on that.
        writeAll(base + "/x86only/installer.exe", fakeProgram(0x14c));
        writeAll(base + "/x64/installer.exe", fakeProgram(0x8664));
        writeAll(base + "/x64/cleanup.exe", fakeProgram(0x8664));
        writeAll(package + "/qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        writeAll(package + "/install.jar", "jar");
        writeAll(package + "/TestJvm.class", "class");
        // The name holds spaces, a $ and something that looks like an NSIS define, so it tests the
        // quoting in the script, while the manifest has to keep it unchanged.
        writeAll(package + "/lib/$a ${NSISDIR} b.txt", "odd name");
    }
    void TearDown() override { system(("rm -rf '" + base + "'").c_str()); }

    // runs tavrix-pack; output: what it wrote on both streams
    int pack(const std::string &arguments, std::string *output)
    {
        return packtest::runLogged(std::string(TAVRIX_PACK_PROGRAM) + " " + arguments, base + "/pack.log", output);
    }
    std::string programs(const char *arch) { return " --programs '" + base + "/" + arch + "'"; }

    std::string base, package;
};

TEST_F(PackToolTest, ControlFileReadAsTheBootstrapperReadsIt)
{
    int keys = 0;
    std::string error;
    EXPECT_TRUE(readPackageControl(package + "/qiv.control", &keys, &error)) << error;
    EXPECT_EQ(2, keys);

    EXPECT_FALSE(readPackageControl(base + "/none/qiv.control", &keys, &error));
    EXPECT_NE(std::string::npos, error.find("qiv.control is missing")) << error;

    mkdir((base + "/folder.control").c_str(), 0755); // opens, but does not read
    EXPECT_FALSE(readPackageControl(base + "/folder.control", &keys, &error));
    EXPECT_NE(std::string::npos, error.find("does not read")) << error;
}

// The pack tool reads the control file's bytes through the bootstrapper's
// rule (every CR dropped, a Ctrl-Z ends the text), as qivcheck does.
TEST_F(PackToolTest, ControlFileKeysCountedByTheInstallersTextRule)
{
    // With the CRs dropped, the third text becomes jvmMinVersion=1.8 and loaderJavaCommand=a.B on
    // two lines, so 2 keys. The fourth becomes the single line
    // jvmMinVersion=1.8loaderJavaCommand=a.B, whose second = is part of the value, so 1.
    struct {
        std::string bytes;
        int keys;
    } cases[] = {
        {"jvmMinVersion=1.8\r\nloaderJavaCommand=a.B\r\n", 2},
        {"jvmMinVersion=1.8\x1a\r\nloaderJavaCommand=a.B\r\n", 1}, // nothing after a Ctrl-Z
        {"jvm\rMinVersion=1.8\nloader\rJavaCommand=a.B\n", 2},
        {"jvmMinVersion=1.8\rloaderJavaCommand=a.B\r", 1}, // CR alone: one line
        {"", 0},
    };
    for (const auto &c : cases) {
        writeAll(package + "/qiv.control", c.bytes);
        // Starts at -1 so that the empty file passes when the call stores 0, not when it leaves
        // the variable alone.
        int keys = -1;
        std::string error;
        EXPECT_TRUE(readPackageControl(package + "/qiv.control", &keys, &error)) << error;
        EXPECT_EQ(c.keys, keys) << c.bytes;
    }
}

TEST_F(PackToolTest, StopsWithAClearMessage)
{
    // A % in arguments stands for the temporary folder, whose name is not known until SetUp has
    // run. The lambdas capture nothing, which lets them convert to the plain function pointer
    // prepare; they get the package folder as their parameter instead.
    struct Case {
        const char *name;
        void (*prepare)(const std::string &package);
        const char *arguments; // before the folder
        const char *messagePart;
    } cases[] = {
        {"no control file", [](const std::string &p) { unlink((p + "/qiv.control").c_str()); }, "",
         "qiv.control is missing"},
        {"control file that does not read",
         [](const std::string &p) {
             // mkdir fails where a file of that name exists, so the file goes first.
             unlink((p + "/qiv.control").c_str());
             mkdir((p + "/qiv.control").c_str(), 0755);
         },
         " --programs '%/x86'", "qiv.control does not read"},
        {"package check error",
         [](const std::string &p) { writeAll(p + "/qiv.control", "jvmSelfExtractor=jre-setup.exe\r\n"); },
         " --programs '%/x86'", "jre-setup.exe"},
        {"own installer.exe", [](const std::string &p) { writeAll(p + "/installer.exe", "x"); }, " --programs '%/x86'",
         "\"installer.exe\", which tavrix-pack or the setup program writes itself"},
        {"name Windows cannot hold", [](const std::string &p) { writeAll(p + "/what?.txt", "x"); }, " --programs '%/x86'",
         "cannot go to Windows: the character ?"},
        {"64-bit programs for x86", [](const std::string &) {}, " --arch x86 --programs '%/x64'",
         "is a 64-bit (x64) program, not one for --arch x86"},
        {"no programs", [](const std::string &) {}, " --programs '%/none'", "none does not exist"},
        {"no cleanup.exe", [](const std::string &) {}, " --programs '%/x86only'", "x86only/cleanup.exe is missing"},
        {"unknown option", [](const std::string &) {}, " --fast", "unknown option --fast"},
    };
    for (const Case &c : cases) {
        TearDown(); // a fresh package for each case
        SetUp();
        c.prepare(package);
        std::string arguments = c.arguments;
        // Must come after SetUp, which gives base a new name; one % is replaced at most.
        size_t at = arguments.find('%');
        if (at != std::string::npos)
            arguments.replace(at, 1, base);
        std::string output;
        // An unknown option exits with 2, the refusals of a package or its programs with 1.
        EXPECT_EQ(arguments.find("--fast") != std::string::npos ? 2 : 1, pack(arguments + " '" + package + "'", &output))
            << c.name;
        EXPECT_NE(std::string::npos, output.find(c.messagePart)) << c.name << ": " << output;
        // The file name alone could come from some other message, so this case also asks for the
        // sentence that names the package check.
        if (std::string(c.name) == "package check error")
            EXPECT_NE(std::string::npos, output.find("the package check found errors")) << output;
        // No --out is given in these cases, so this is where a setup program would land by
        // default.
        EXPECT_FALSE(exists(base + "/demo-setup.exe")) << c.name;
    }
}

TEST_F(PackToolTest, BuildsOneSetupProgramForEachArchitecture)
{
    struct Case {
        const char *arch;
        unsigned machine;
    } cases[] = {{"x86", 0x14c}, {"x64", 0x8664}};
    for (const Case &c : cases) {
        std::string out = base + "/out/setup-" + c.arch + ".exe";
        std::string output;
        ASSERT_EQ(0, pack(std::string("--arch ") + c.arch + programs(c.arch) + " --out '" + out + "' '" + package + "'",
                          &output))
            << output;
        EXPECT_NE(std::string::npos, output.find("wrote " + out)) << output;
        std::string setup = readAll(out);
        EXPECT_EQ(c.machine, peMachine(setup)) << c.arch;
        // The files the fixture puts in come to less than 2 KB, so a size above 30000 shows that
        // the makensis stub is there too.
        EXPECT_GT(setup.size(), 30000u) << c.arch;
        EXPECT_FALSE(exists(out + ".part"));
    }
    // the default name beside the folder; the package folder is left as it was
    std::string output;
    // Neither --arch nor --out is given: the expected result is an x86 program named after the
    // folder, demo-setup.exe next to demo.
    ASSERT_EQ(0, pack(programs("x86") + " '" + package + "'", &output)) << output;
    EXPECT_EQ(0x14cu, peMachine(readAll(base + "/demo-setup.exe")));
    EXPECT_FALSE(exists(package + "/META-INF"));
    EXPECT_FALSE(exists(package + "/installer.exe"));
}

// A loaderJavaCommand that starts its class through TavrixStart: the
// starter class of dist/java joins the package, listed for the clean-up.
TEST_F(PackToolTest, AddsTheStarterClassWhenTheCommandNamesIt)
{
    writeAll(package + "/qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup -x\r\n");
    std::string output;
    ASSERT_EQ(0, pack("--nsi-only" + programs("x64") + " --arch x64 '" + package + "'", &output)) << output;
    std::string script = readAll(base + "/demo-setup.nsi");
    EXPECT_NE(std::string::npos, script.find("/oname=TavrixStart.class")) << script;
    std::string manifest = readAll(base + "/demo-setup.files/manifest");
    EXPECT_NE(std::string::npos, manifest.find("Name: TavrixStart.class\r\n")) << manifest;
    std::string shipped = readAll(std::string(TAVRIX_SOURCE_DIR) + "/dist/java/TavrixStart.class");
    // readAll gives an empty string for a missing file, so without this check an absent class
    // would equal the first absent fN below and the test would pass.
    ASSERT_FALSE(shipped.empty()) << "build dist/java first (scripts/build)";
    bool copied = false;
    // The number the class gets among the staged files is not fixed here, so f0 to f11 are tried;
    // numbers with no file read as empty and do not match.
    for (int i = 0; i < 12; i++)
        copied = copied || readAll(base + "/demo-setup.files/f" + std::to_string(i)) == shipped;
    EXPECT_TRUE(copied) << "the shipped TavrixStart.class among the script's files";
}

TEST_F(PackToolTest, NsiOnlyWritesTheScriptAndItsFilesThatMakensisBuilds)
{
    std::string output;
    ASSERT_EQ(0, pack("--nsi-only" + programs("x64") + " --arch x64 '" + package + "'", &output)) << output;
    std::string script = readAll(base + "/demo-setup.nsi");
    EXPECT_NE(std::string::npos, script.find("Target amd64-unicode")) << script;
    EXPECT_NE(std::string::npos, script.find("OutFile \"demo-setup.exe\"")) << script;
    // Each $ of the name is written as $R9, so makensis does not take $a for a variable or
    // ${NSISDIR} for a define. The source path is relative to the script's folder.
    EXPECT_NE(std::string::npos, script.find("File \"/oname=$R9a $R9{NSISDIR} b.txt\" \"demo-setup.files/f3\""))
        << script;
    // f3 and f5 are positions in the staged files, so a file added to the fixture can shift them.
    EXPECT_EQ("odd name", readAll(base + "/demo-setup.files/f3"));
    // installer.exe and cleanup.exe have the same bytes here, so this shows that f5 is one of the
    // two, not which.
    EXPECT_EQ(fakeProgram(0x8664), readAll(base + "/demo-setup.files/f5"));
    std::string manifest = readAll(base + "/demo-setup.files/manifest");
    EXPECT_NE(std::string::npos, manifest.find("Name: lib\\$a ${NSISDIR} b.txt\r\n")) << manifest;
    EXPECT_NE(std::string::npos, manifest.find("Name: TestJvm.class\r\n")) << manifest;
    EXPECT_EQ(std::string::npos, manifest.find("qiv.control")) << manifest;
    EXPECT_EQ(std::string::npos, manifest.find("TavrixStart")) << "not named by loaderJavaCommand";

    // a second run replaces its own files; a folder of that name holding
    // anything else is left alone
    ASSERT_EQ(0, pack("--nsi-only" + programs("x64") + " --arch x64 '" + package + "'", &output)) << output;
    // With --out other-setup.nsi the staged files belong in other-setup.files, the folder prepared
    // here.
    mkdir((base + "/other-setup.files").c_str(), 0755);
    writeAll(base + "/other-setup.files/notes.txt", "the author's");
    EXPECT_EQ(1, pack("--nsi-only --out '" + base + "/other-setup.nsi'" + programs("x64") + " --arch x64 '" +
                          package + "'",
                      &output));
    EXPECT_NE(std::string::npos, output.find("exists and holds other files")) << output;
    EXPECT_EQ("the author's", readAll(base + "/other-setup.files/notes.txt"));

    // the script as an author runs it: makensis in the script's folder
    int status = system(("cd '" + base + "' && makensis -V1 demo-setup.nsi >/dev/null 2>&1").c_str());
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(0x8664u, peMachine(readAll(base + "/demo-setup.exe")));
}

// A symbolic link in the package folder can point anywhere on the author's
// machine: packing its target would ship a key or a password file. Links are
// refused, naming the link and --follow-links; with the option a link to a
// file packs that file, as a plain file would be. A link to a folder is
// refused either way.
TEST_F(PackToolTest, SymbolicLinksAreRefusedUnlessTheAuthorFollowsThem)
{
    struct Case {
        const char *name;
        const char *link;   // in the package folder
        const char *target; // under base
    } cases[] = {
        {"a file link at the top", "/notes.txt", "/elsewhere/secret.txt"},
        {"a file link in a subfolder", "/lib/data.bin", "/elsewhere/secret.txt"},
        {"a link to nothing", "/lib/gone.txt", "/elsewhere/missing.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        mkdir((base + "/elsewhere").c_str(), 0755);
        writeAll(base + "/elsewhere/secret.txt", "the author's secret");
        ASSERT_EQ(0, symlink((base + c.target).c_str(), (package + c.link).c_str()));
        for (const char *mode : {"--nsi-only", ""}) {
            std::string output;
            EXPECT_EQ(1, pack(std::string(mode) + programs("x64") + " --arch x64 '" + package + "'", &output));
            EXPECT_NE(std::string::npos, output.find(package + c.link + " -> " + base + c.target + " is a symbolic link"))
                << output;
            EXPECT_NE(std::string::npos, output.find("--follow-links")) << output;
            EXPECT_FALSE(exists(base + "/demo-setup.nsi"));
            EXPECT_FALSE(exists(base + "/demo-setup.files"));
            EXPECT_FALSE(exists(base + "/demo-setup.exe"));
        }
    }

    // followed: the file the link names goes in under the link's name
    TearDown();
    SetUp();
    mkdir((base + "/elsewhere").c_str(), 0755);
    writeAll(base + "/elsewhere/secret.txt", "the author's secret");
    ASSERT_EQ(0, symlink((base + "/elsewhere/secret.txt").c_str(), (package + "/lib/data.bin").c_str()));
    std::string output;
    ASSERT_EQ(0, pack("--follow-links --nsi-only" + programs("x64") + " --arch x64 '" + package + "'", &output))
        << output;
    EXPECT_NE(std::string::npos, readAll(base + "/demo-setup.files/manifest").find("Name: lib\\data.bin\r\n"));
    bool packed = false;
    for (int i = 0; i < 12; i++)
        packed = packed || readAll(base + "/demo-setup.files/f" + std::to_string(i)) == "the author's secret";
    EXPECT_TRUE(packed) << "the link's target among the script's files";
    int status = system(("cd '" + base + "' && makensis -V1 demo-setup.nsi >/dev/null 2>&1").c_str());
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(0x8664u, peMachine(readAll(base + "/demo-setup.exe")));
    unlink((base + "/demo-setup.exe").c_str());
    ASSERT_EQ(0, pack("--follow-links" + programs("x64") + " --arch x64 '" + package + "'", &output)) << output;
    EXPECT_EQ(0x8664u, peMachine(readAll(base + "/demo-setup.exe")));

    // a link to a folder: never, and the message says that the option does not help
    ASSERT_EQ(0, symlink((base + "/elsewhere").c_str(), (package + "/more").c_str()));
    for (const char *option : {"", "--follow-links "}) {
        SCOPED_TRACE(option);
        unlink((base + "/demo-setup.exe").c_str());
        EXPECT_EQ(1, pack(std::string(option) + programs("x64").substr(1) + " --arch x64 '" + package + "'", &output));
        EXPECT_NE(std::string::npos,
                  output.find(package + "/more -> " + base + "/elsewhere is a symbolic link to a folder"))
            << output;
        EXPECT_NE(std::string::npos, output.find("not even with --follow-links")) << output;
        EXPECT_FALSE(exists(base + "/demo-setup.exe"));
    }
}

} // namespace
