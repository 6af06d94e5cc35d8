// The runtime archive on the packing side: its script (where every file
// goes, what a failure deletes), its place in the setup program and the
// manifest, the --runtime option, and tavrix-pack and qivcheck run on
// runtime folders that are and are not fit to pack. Runs natively
// (makensis is a Linux program); the archive's run under Wine is in the
// end-to-end tests.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "firstwindow/SetupPayload.h"
#include "pack/PackOptions.h"
#include "pack/PackPlan.h"
#include "pack/RuntimeArchive.h"

#include "PackTestFiles.h"

namespace {

using packtest::exists;
using packtest::fakeProgram;
using packtest::readAll;
using packtest::writeAll;

// Returns the lines that begin with start, in script order and without their newline. The indent
// is part of start, so "  Delete " finds the indented command and not the word further along a
// line. A line shorter than start compares unequal and is skipped.
std::vector<std::string> linesWith(const std::string &script, const std::string &start)
{
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

// Six files and five folders shaped like a jlink runtime, with several edges: release lies in the
// root, legal holds no file and must still be created, lib/security is a nested folder, and one
// name has a space and a $. The folders are not in sorted order, while the script is expected to
// create them sorted.
RuntimeArchiveInput jlinkRuntime(const std::string &below)
{
    RuntimeArchiveInput input;
    input.runtime.files = {"release", "bin/java.exe", "bin/javaw.exe", "lib/modules", "lib/security/cacerts",
                           "conf/a $b.txt"};
    input.runtime.folders = {"bin", "lib", "lib/security", "conf", "legal"};
    input.below = below;
    input.arch = PackX64;
    input.compression = RuntimeStored;
    return input;
}

TEST(RuntimeArchiveScript, EveryFileToItsPlaceAndAllOfThemDeletedOnFailure)
{
    // below is the runtime's folder under $home, and its own levels have to be created as well:
    // the five folders of jlinkRuntime give 5 CreateDirectory lines for an empty below, 6 for jre
    // and 7 for java\jre. The number in files/f1 is java.exe's position in the input list, counted
    // from 0 with release first.
    struct Case {
        const char *below;
        std::vector<std::string> made;   // CreateDirectory lines, in order
        std::string firstFile;           // the first SetOutPath and File lines
        std::string deletedLast;         // the last Delete line
    } cases[] = {
        {"",
         {"\"$home\\bin\"", "\"$home\\conf\"", "\"$home\\legal\"", "\"$home\\lib\"", "\"$home\\lib\\security\""},
         "  SetOutPath \"$home\\bin\"\n  IfErrors failed\n  File \"/oname=java.exe\" \"files/f1\"\n",
         "  Delete \"$home\\bin\\java.exe\""},
        {"jre",
         {"\"$home\\jre\"", "\"$home\\jre\\bin\"", "\"$home\\jre\\conf\"", "\"$home\\jre\\legal\"",
          "\"$home\\jre\\lib\"", "\"$home\\jre\\lib\\security\""},
         "  SetOutPath \"$home\\jre\\bin\"\n  IfErrors failed\n  File \"/oname=java.exe\" \"files/f1\"\n",
         "  Delete \"$home\\jre\\bin\\java.exe\""},
        {"java\\jre",
         {"\"$home\\java\"", "\"$home\\java\\jre\"", "\"$home\\java\\jre\\bin\"", "\"$home\\java\\jre\\conf\"",
          "\"$home\\java\\jre\\legal\"", "\"$home\\java\\jre\\lib\"", "\"$home\\java\\jre\\lib\\security\""},
         "  SetOutPath \"$home\\java\\jre\\bin\"\n", "  Delete \"$home\\java\\jre\\bin\\java.exe\""},
    };
    for (const Case &c : cases) {
        std::string script, error;
        ASSERT_TRUE(runtimeArchiveScript(jlinkRuntime(c.below), "files", "runtime.exe", &script, &error)) << error;
        std::vector<std::string> made;
        for (const std::string &line : linesWith(script, "  CreateDirectory "))
            made.push_back(line.substr(strlen("  CreateDirectory ")));
        // Comparing the whole list also checks the order, parents before children, and that no
        // folder is made twice.
        EXPECT_EQ(c.made, made) << c.below;
        EXPECT_NE(std::string::npos, script.find(c.firstFile)) << script;
        // every file written is deleted on failure, the folders after, deepest first
        std::vector<std::string> files = linesWith(script, "  File ");
        std::vector<std::string> deleted = linesWith(script, "  Delete ");
        EXPECT_EQ(6u, files.size());
        EXPECT_EQ(files.size(), deleted.size());
        EXPECT_EQ(c.deletedLast, deleted.back());
        std::vector<std::string> removed = linesWith(script, "  RMDir ");
        ASSERT_EQ(made.size(), removed.size());
        // RMDir without /r removes a folder just when it is empty, so the order has to be the
        // creation order reversed. With an empty below, lib\security is made last and removed
        // first, before lib.
        for (size_t i = 0; i < made.size(); i++)
            EXPECT_EQ("  RMDir " + made[made.size() - 1 - i], removed[i]);
        EXPECT_EQ(std::string::npos, script.find("RMDir /r")) << "a failure never removes a whole tree";
        // a name with "$" reaches the file as itself
        EXPECT_NE(std::string::npos, script.find("File \"/oname=a $R9b.txt\"")) << script;
    }
}

TEST(RuntimeArchiveScript, SettingsAndRefusedNames)
{
    std::string script, error;
    // The stored x64 form turns compression off with SetCompress; the x86 form further down names
    // a compressor with SetCompressor instead.
    ASSERT_TRUE(runtimeArchiveScript(jlinkRuntime(""), "files", "runtime.exe", &script, &error));
    for (const char *setting : {"Target amd64-unicode\n", "OutFile \"runtime.exe\"\n", "SilentInstall silent\n",
                                "RequestExecutionLevel user\n", "AllowSkipFiles off\n", "SetCompress off\n",
                                "GetFullPathName $home \".\"\n", "SetErrorLevel 2\n"})
        EXPECT_NE(std::string::npos, script.find(setting)) << setting;
    RuntimeArchiveInput x86 = jlinkRuntime("");
    x86.arch = PackX86;
    x86.compression = RuntimeZlib;
    ASSERT_TRUE(runtimeArchiveScript(x86, "files", "runtime.exe", &script, &error));
    EXPECT_NE(std::string::npos, script.find("Target x86-unicode\nOutFile \"runtime.exe\"\nSetCompressor zlib\n"));

    // A character Windows forbids, a reserved device name, and a name that ends in a space.
    for (const char *bad : {"lib/what?.dat", "bin/CON", "lib/trailing. "}) {
        // A new input each time, so that the refusal comes from this name and not from one added
        // before.
        RuntimeArchiveInput input = jlinkRuntime("");
        input.runtime.files.push_back(bad);
        EXPECT_FALSE(runtimeArchiveScript(input, "files", "runtime.exe", &script, &error)) << bad;
        EXPECT_NE(std::string::npos, error.find(std::string("the runtime's \"") + bad + "\" cannot go to Windows"))
            << error;
    }
    RuntimeCompression compression;
    EXPECT_TRUE(runtimeCompressionOf("lzma", &compression));
    EXPECT_EQ(RuntimeLzma, compression);
    // makensis has bzip2 as well, but it is not a choice here.
    EXPECT_FALSE(runtimeCompressionOf("bzip2", &compression));
}

TEST(RuntimeArchivePlan, GoesBesideTheOtherFilesAndIntoTheManifest)
{
    PackAddedParts parts;
    parts.installer = "/dist/x64/installer.exe";
    parts.cleanup = "/dist/x64/cleanup.exe";
    parts.testClass = "/dist/java/TestJvm.class";
    parts.runtimeArchive = "/tmp/stage/runtime.exe";
    struct Case {
        const char *place;
        const char *entry;
        // The folders of the package come first, then the archive's own folder when the package
        // lacks it, then META-INF. For lib\x\runtime.exe, lib is already there and is not listed
        // twice, so lib\x alone is added.
        std::vector<std::string> folders;
    } cases[] = {
        {"runtime-setup.exe", "runtime-setup.exe", {"lib", "META-INF"}},
        {"jvm\\runtime.exe", "jvm\\runtime.exe", {"lib", "jvm", "META-INF"}},
        {"lib\\x\\runtime.exe", "lib\\x\\runtime.exe", {"lib", "lib\\x", "META-INF"}},
    };
    for (const Case &c : cases) {
        PackFolderContent content;
        content.files = {"qiv.control", "install.jar", "lib/a.jar"};
        content.folders = {"lib"};
        parts.runtimeArchivePlace = c.place;
        PackPlan plan;
        std::string error;
        ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
        const PackEntry &last = plan.entries.back();
        // Folder and name are held apart; a file in the root has an empty folder and gets no
        // backslash in front.
        EXPECT_EQ(c.entry, (last.folder.empty() ? "" : last.folder + "\\") + last.name);
        EXPECT_TRUE(last.added);
        EXPECT_EQ("/tmp/stage/runtime.exe", last.source);
        EXPECT_EQ(c.folders, plan.folders);
        EXPECT_NE(std::string::npos, plan.manifest.find(std::string("Name: ") + c.entry + "\r\n")) << plan.manifest;
    }
    // a file of the folder in its place is refused, whatever its letter case
    PackFolderContent content;
    content.files = {"qiv.control", "Runtime-Setup.EXE"};
    parts.runtimeArchivePlace = "runtime-setup.exe";
    PackPlan plan;
    std::string error;
    EXPECT_FALSE(planPackage(content, parts, &plan, &error));
    EXPECT_NE(std::string::npos, error.find("where the runtime archive goes")) << error;
    // nor may it take the name of a program tavrix-pack adds
    content.files = {"qiv.control"};
    // Runtime-Setup.EXE is out of the package by now, so the refusal has to come from the programs
    // in parts; CLEANUP.EXE shows that letter case does not matter here either.
    for (const char *taken : {"installer.exe", "CLEANUP.EXE"}) {
        parts.runtimeArchivePlace = taken;
        EXPECT_FALSE(planPackage(content, parts, &plan, &error)) << taken;
        EXPECT_NE(std::string::npos, error.find("tavrix-pack adds a file of that name")) << error;
    }
}

TEST(RuntimeOptions, RuntimeFolderOnTheCommandLine)
{
    // runtime is the value expected in options.runtime. An empty string there means the option was
    // not given, so --runtime= with nothing after it has to be refused, or it would look the same
    // as no option.
    struct Case {
        std::vector<const char *> args;
        const char *runtime; // nullptr: refused
        const char *errorPart;
    } cases[] = {
        {{"demo"}, "", ""},
        {{"--runtime", "jre", "demo"}, "jre", ""},
        {{"--runtime=/opt/jre", "demo"}, "/opt/jre", ""},
        {{"--runtime", "a", "--runtime", "b", "demo"}, nullptr, "--runtime given twice"},
        {{"--runtime=", "demo"}, nullptr, "--runtime needs a value"},
        {{"demo", "--runtime"}, nullptr, "--runtime needs a value"},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv = {"tavrix-pack"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PackOptions options;
        std::string error;
        bool ok = parsePackOptions((int)argv.size(), &argv[0], &options, &error);
        EXPECT_EQ(c.runtime != nullptr, ok) << error;
        if (ok)
            EXPECT_EQ(c.runtime, options.runtime);
        else
            EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

// A package folder, a runtime folder and the programs of both machines.
class RuntimeToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrix-runtimetest-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        base = pattern;
        package = base + "/demo";
        runtime = base + "/runtime";
        for (const char *folder : {"/demo", "/runtime", "/runtime/bin", "/runtime/lib", "/x86", "/x64", "/tmp"})
            mkdir((base + folder).c_str(), 0755);
        for (const char *arch : {"x86", "x64"})
            for (const char *name : {"/installer.exe", "/cleanup.exe"})
                writeAll(base + "/" + arch + name, fakeProgram(std::string(arch) == "x86" ? 0x14c : 0x8664));
        writeAll(package + "/install.jar", "jar");
        writeAll(package + "/TestJvm.class", "class");
        // The control file and the runtime must agree for the tests that expect success: release
        // says 17.0.9, jvmVersion names the same, and jvmMinVersion=11 accepts it.
        // jvmSelfExtractor names an archive that is not in the package, since tavrix-pack builds
        // it from the runtime.
        writeAll(package + "/qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                           "jvmSelfExtractor=runtime-setup.exe\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        // The launchers are x64 whatever --arch a test passes, so pack("x86") puts a 64-bit
        // runtime behind a 32-bit installer.
        writeAll(runtime + "/bin/java.exe", fakeProgram(0x8664));
        writeAll(runtime + "/bin/javaw.exe", fakeProgram(0x8664));
        writeAll(runtime + "/lib/modules", std::string(100000, 'm'));
        writeAll(runtime + "/release", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"17.0.9\"\n");
    }
    void TearDown() override { system(("rm -rf '" + base + "'").c_str()); }

    int run(const std::string &commandLine, std::string *output)
    {
        // The assignment in front sets TMPDIR for the one command that follows it, so temporary
        // files go below base, where a test can look for leftovers. The log lies outside that
        // folder and does not count as a leftover.
        return packtest::runLogged("TMPDIR='" + base + "/tmp' " + commandLine, base + "/run.log", output);
    }
    int pack(const std::string &arch, std::string *output)
    {
        return run(std::string(TAVRIX_PACK_PROGRAM) + " --arch " + arch + " --programs '" + base + "/" + arch +
                       "' --runtime '" + runtime + "' --out '" + base + "/setup.exe' '" + package + "'",
                   output);
    }
    // --nsi-only, x64: setup.nsi and its files in setup.files/
    int packScriptOnly(std::string *output)
    {
        return run(std::string(TAVRIX_PACK_PROGRAM) + " --arch x64 --nsi-only --programs '" + base +
                       "/x64' --runtime '" + runtime + "' --out '" + base + "/setup.nsi' '" + package + "'",
                   output);
    }
    int qivcheck(std::string *output)
    {
        return run(std::string(TAVRIX_QIVCHECK_PROGRAM) + " --runtime '" + runtime + "' '" + package + "'", output);
    }

    std::string base, package, runtime;
};

// Runtimes and packages that cannot work on a machine without Java: both
// tools refuse them with the same words, and no setup program is written.
// A package for Java 11 that searches only the classic keys: both tools
// name the line that finds today's JVMs, and tavrix-pack still builds; with
// the line, neither says it.
TEST_F(RuntimeToolTest, BothToolsNameTheModernSearchKeys)
{
    const char *line = "add the line jvmSearchKeys=modern (and jvmRegistryView=both, for 64-bit JVMs)";
    std::string output;
    EXPECT_EQ(0, pack("x64", &output)) << output;
    EXPECT_NE(std::string::npos, output.find("warning  qiv.control:1  jvmMinVersion=11 wants Java 11 or later")) << output;
    EXPECT_NE(std::string::npos, output.find(line)) << output;
    EXPECT_EQ(2, qivcheck(&output)) << output;
    EXPECT_NE(std::string::npos, output.find(line)) << output;

    writeAll(package + "/qiv.control", readAll(package + "/qiv.control") + "jvmSearchKeys=modern\r\n");
    EXPECT_EQ(0, pack("x64", &output)) << output;
    EXPECT_EQ(std::string::npos, output.find("wants Java 11 or later")) << output;
    qivcheck(&output);
    EXPECT_EQ(std::string::npos, output.find("wants Java 11 or later")) << output;
}

// Runtimes and packages that cannot work on a machine without Java: both
// tools refuse them with the same words, and no setup program is written.
TEST_F(RuntimeToolTest, RefusedByTavrixPackAndQivcheckAlike)
{
    // Each case changes the working package or runtime of SetUp in one respect. messagePart has to
    // appear in the output of both programs, so a change to the wording in just one of them fails
    // here.
    struct Case {
        const char *name;
        void (*prepare)(const std::string &package, const std::string &runtime);
        const char *messagePart;
    } cases[] = {
        {"a runtime its package's rule rejects",
         [](const std::string &p, const std::string &) {
             writeAll(p + "/qiv.control", "jvmRequiredVersion=21\r\njvmVersion=17.0.9\r\n"
                                          "jvmSelfExtractor=runtime-setup.exe\r\n");
         },
         "the runtime's version 17.0.9 does not satisfy the package's rule jvmRequiredVersion=21 under the text rule"},
        {"a numeric rule that rejects it",
         [](const std::string &p, const std::string &) {
             // 17.0.9 passes the minimum 9 and is above the maximum 11, so jvmMaxVersion is what
             // rejects it.
             writeAll(p + "/qiv.control", "jvmVersionRule=numeric\r\njvmMinVersion=9\r\njvmMaxVersion=11\r\n"
                                          "jvmVersion=17.0.9\r\njvmSelfExtractor=runtime-setup.exe\r\n");
         },
         "rule jvmMinVersion=9, jvmMaxVersion=11 under the numeric"},
        {"no archive named",
         [](const std::string &p, const std::string &) {
             writeAll(p + "/qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n");
         },
         "add the line jvmSelfExtractor=runtime-setup.exe"},
        {"an absolute JVM home",
         [](const std::string &p, const std::string &) {
             writeAll(p + "/qiv.control", "jvmVersion=17.0.9\r\njvmSelfExtractor=jre.exe\r\njvmHomeDir=C:/jre\r\n");
         },
         "jvmHomeDir: \"C:/jre\" is a fixed folder"},
        {"a Linux runtime",
         [](const std::string &, const std::string &r) {
             unlink((r + "/bin/java.exe").c_str());
             // The literal is split because E is a hex digit: in one piece the escape would read
             // on as \x7fE.
             writeAll(r + "/bin/java", "\x7f" "ELF");
         },
         "has no bin\\java.exe"},
        {"no release file", [](const std::string &, const std::string &r) { unlink((r + "/release").c_str()); },
         "has no release file"},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        c.prepare(package, runtime);
        std::string output;
        // The x86 programs are used though the runtime is x64: that pair is accepted with a
        // warning, as PacksTheRuntimeAsTheNamedArchive shows, so it is not the cause of the
        // refusal.
        EXPECT_EQ(1, pack("x86", &output)) << c.name;
        EXPECT_NE(std::string::npos, output.find(c.messagePart)) << c.name << ": " << output;
        EXPECT_NE(std::string::npos, output.find("nothing was built")) << output;
        EXPECT_FALSE(exists(base + "/setup.exe")) << c.name;
        EXPECT_EQ(1, qivcheck(&output)) << c.name;
        EXPECT_NE(std::string::npos, output.find(c.messagePart)) << c.name << ": " << output;
    }
    std::string output;
    EXPECT_EQ(1, run(std::string(TAVRIX_PACK_PROGRAM) + " --runtime '" + base + "/none' '" + package + "'", &output));
    EXPECT_NE(std::string::npos, output.find("none is no folder")) << output;
    EXPECT_EQ(3, run(std::string(TAVRIX_QIVCHECK_PROGRAM) + " --runtime '" + base + "/none' '" + package + "'", &output));
}

TEST_F(RuntimeToolTest, PacksTheRuntimeAsTheNamedArchive)
{
    std::string output;
    // the 32-bit installer: the warning about 32-bit Windows, and a setup program
    ASSERT_EQ(0, pack("x86", &output)) << output;
    EXPECT_NE(std::string::npos, output.find("it cannot run on 32-bit Windows"))
        << output;
    // The four files are java.exe, javaw.exe, modules and release.
    EXPECT_NE(std::string::npos, output.find("version 17.0.9, launchers for x64 (64-bit), 4 files")) << output;
    EXPECT_NE(std::string::npos, output.find("as runtime-setup.exe")) << output;
    // Taken now, because the next pack overwrites setup.exe.
    size_t withRuntime = readAll(base + "/setup.exe").size();
    // the 64-bit installer: no warning
    ASSERT_EQ(0, pack("x64", &output)) << output;
    EXPECT_EQ(std::string::npos, output.find("32-bit Windows")) << output;

    // --nsi-only: the archive is a program of the chosen machine among the
    // staged files, the manifest names it
    ASSERT_EQ(0, packScriptOnly(&output))
        << output;
    std::string script = readAll(base + "/setup.nsi");
    // f6 depends on how many files are staged before the archive, so a file added to the fixture
    // can shift it.
    EXPECT_NE(std::string::npos, script.find("File \"/oname=runtime-setup.exe\" \"setup.files/f6\"")) << script;
    std::string archive = readAll(base + "/setup.files/f6");
    EXPECT_EQ(0x8664u, peMachine(archive));
    EXPECT_GT(archive.size(), 100000u); // stored: the runtime's bytes are in it
    EXPECT_NE(std::string::npos, readAll(base + "/setup.files/manifest").find("Name: runtime-setup.exe\r\n"));

    // the setup program without --runtime is smaller by about the runtime
    writeAll(package + "/qiv.control", "jvmMinVersion=11\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    // Written out in full because pack() passes --runtime. The control file above loses
    // jvmSelfExtractor first: without --runtime it would name a file that the package does not
    // have.
    ASSERT_EQ(0, run(std::string(TAVRIX_PACK_PROGRAM) + " --arch x86 --programs '" + base + "/x86' --out '" + base +
                         "/plain.exe' '" + package + "'",
                     &output))
        << output;
    // Both are x86 builds with the same programs, so the runtime is what makes the difference.
    EXPECT_GT(withRuntime, readAll(base + "/plain.exe").size());
    // nothing left in the temporary folder by the archive's build
    EXPECT_EQ(0, run("test -z \"$(ls -A '" + base + "/tmp')\"", &output)) << output;
}

// The staged file the script installs as name: its text, "" when none.
std::string stagedFile(const std::string &base, const std::string &script, const std::string &name)
{
    std::string line = "File \"/oname=" + name + "\" \"";
    size_t at = script.find(line);
    if (at == std::string::npos)
        return "";
    at += line.size();
    return readAll(base + "/" + script.substr(at, script.find('"', at) - at));
}

// A control file that names no jvmVersion: the package's copy gets the
// runtime's, from its release file, in the file's own line ends; the
// author's file stays as it was, and one that names a version is copied
// as it is.
TEST_F(RuntimeToolTest, TheRuntimesVersionGoesIntoThePackagesCopyOfTheControlFile)
{
    writeAll(runtime + "/release", "IMPLEMENTOR=\"Tavrix tests\"\r\nJAVA_VERSION=\"17.0.9\"\r\nOS_ARCH=\"x86_64\"\r\n");
    const std::string archive = "jvmSelfExtractor=runtime-setup.exe\r\n";
    const std::string wizard = "loaderJavaCommand=tavrix.demo.Wizard\r\n";
    struct Case {
        const char *name;
        std::string control;
        std::string copy; // the package's
    } cases[] = {
        {"only a lowest version", "jvmVersionRule=numeric\r\njvmMinVersion=11\r\n" + archive + wizard,
         "jvmVersionRule=numeric\r\njvmMinVersion=11\r\n" + archive + wizard + "jvmVersion=17.0.9\r\n"},
        {"an empty jvmVersion line goes",
         "jvmMinVersion=11\njvmVersion=\nloaderJavaCommand=tavrix.demo.Wizard\njvmSelfExtractor=runtime-setup.exe",
         "jvmMinVersion=11\nloaderJavaCommand=tavrix.demo.Wizard\njvmSelfExtractor=runtime-setup.exe\njvmVersion=17.0.9\n"},
        {"a version named stays", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n" + archive + wizard,
         "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n" + archive + wizard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(package + "/qiv.control", c.control);
        std::string output;
        ASSERT_EQ(0, packScriptOnly(&output)) << output;
        EXPECT_NE(std::string::npos,
                  output.find("JAVA_VERSION 17.0.9, IMPLEMENTOR Tavrix tests, OS_ARCH x86_64")) << output;
        std::string script = readAll(base + "/setup.nsi");
        EXPECT_EQ(c.copy, stagedFile(base, script, "qiv.control")) << script;
        EXPECT_EQ(c.control, readAll(package + "/qiv.control"));
        // qivcheck --runtime on the author's folder: tavrix-pack names the
        // version, so a missing one is no finding
        EXPECT_EQ(std::string::npos, output.find("runtime-jvm-version")) << output;
        EXPECT_NE(1, qivcheck(&output)) << output;
        EXPECT_EQ(std::string::npos, output.find("jvmVersion is")) << output;
    }
}

// count bytes that do not compress, the same for the same seed
std::string randomText(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (char &c : bytes) {
        // Unsigned arithmetic wraps, so the sequence is defined and repeats from run to run. With
        // 32 bits, seed 5 becomes 1222621274 (0x48DFB85A), whose bits 16 to 23 give the first
        // byte, 0xDF.
        seed = seed * 1103515245 + 12345;
        // The low bits of such a generator repeat after a few steps, so a higher byte is taken;
        // low bytes would leave a pattern that compresses.
        c = (char)(seed >> 16);
    }
    return bytes;
}

// With firstwindow.exe among the programs, the setup program carries the
// archive after the stub's data, where the trailer finds it, compressed by
// the archive itself; the stub's own data holds only the small files.
TEST_F(RuntimeToolTest, CarriesTheArchiveAfterTheStubWhenTheFirstWindowTakesItOut)
{
    writeAll(base + "/x64/firstwindow.exe", fakeProgram(0x8664));
    // Bytes that do not compress keep the archive above 3000000 even if it is compressed, which
    // lets the sizes below tell where the runtime went.
    writeAll(runtime + "/lib/modules", randomText(3000000, 5));
    std::string output;
    ASSERT_EQ(0, pack("x64", &output)) << output;
    std::string setup = readAll(base + "/setup.exe");
    const unsigned char *bytes = (const unsigned char *)setup.data();
    unsigned long long end = 0;
    // The function gets the head of the file and the full size; std::min keeps the head length
    // within a setup program shorter than SetupPayloadPeHeadBytes. An end equal to the size means
    // that no signature follows the data.
    ASSERT_TRUE(setupSignedEnd(bytes, std::min<size_t>(setup.size(), SetupPayloadPeHeadBytes), setup.size(), &end));
    EXPECT_EQ(setup.size(), end) << "not signed";
    const size_t tail = SetupPayloadTrailerBytes + SetupPayloadSignerPadding;
    SetupPayloadPlace place;
    // The search window is the last tail bytes before end, so its start in the file is end - tail.
    // place comes back in offsets of the whole file, as the substr below uses them.
    ASSERT_TRUE(findSetupPayload(bytes + end - tail, tail, end, &place));
    std::string archive = setup.substr(place.start, place.length);
    EXPECT_EQ(0x8664u, peMachine(archive)) << "the runtime archive, a program of the chosen machine";
    // the stub's data: about the small programs, not the runtime's 3 MB
    EXPECT_LT(place.start, 1000000u);
    EXPECT_GT(archive.size(), 3000000u);

    // the archive compresses the runtime itself, file by file
    writeAll(runtime + "/lib/modules", std::string(3000000, 'm'));
    ASSERT_EQ(0, pack("x64", &output)) << output;
    setup = readAll(base + "/setup.exe");
    // The assignment may have moved the string's buffer, so the old pointer must not be used.
    bytes = (const unsigned char *)setup.data();
    ASSERT_TRUE(findSetupPayload(bytes + setup.size() - tail, tail, setup.size(), &place));
    // modules is as long as before, 3000000 bytes, but now one repeated letter, so a length under
    // 1000000 has to come from compression inside the archive.
    EXPECT_LT(place.length, 1000000u);

    // --nsi-only: the archive stays one of the script's files (makensis of the
    // author's makes the setup program, with no payload after it)
    ASSERT_EQ(0, packScriptOnly(&output))
        << output;
    std::string script = readAll(base + "/setup.nsi");
    EXPECT_NE(std::string::npos, script.find("File \"/oname=runtime-setup.exe\"")) << script;
    EXPECT_EQ(std::string::npos, script.find("--take")) << script;
}

} // namespace
