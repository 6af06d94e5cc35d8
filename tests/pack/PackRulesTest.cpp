// The rules of tavrix-pack without files: names Windows can carry, NSIS
// quoting, the plan of a package, its manifest, the generated script and the
// command line. Free of Windows: runs natively under the sanitizers.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack/MakensisVersion.h"
#include "pack/NsisText.h"
#include "pack/PackOptions.h"
#include "launch/ManifestEntry.h"
#include "pack/PackPlan.h"
#include "pack/SetupScript.h"
#include "pack/WindowsName.h"

namespace {

TEST(PackWindowsName, NamesWindowsCanAndCannotCreate)
{
    struct Case {
        const char *name;
        bool ok;
        const char *reasonPart;
    } cases[] = {
        {"install.jar", true, ""},
        {"read me.txt", true, ""},
        {"$a ${NSISDIR} $(x) `b` 'c';#.txt", true, ""},
        {"\xC3\xA9t\xC3\xA9.txt", true, ""},          // été.txt
        {".hidden", true, ""},
        {"console.txt", true, ""},                     // not the device CON
        {"COM0", true, ""},
        {"", false, "empty"},
        {".", false, "folder itself"},
        {"..", false, "folder itself"},
        {"a<b", false, "character <"},
        {"a>b", false, "character >"},
        {"a:b", false, "character :"},
        {"a\"b", false, "character \""},
        {"a\\b", false, "character \\"},
        {"a|b", false, "character |"},
        {"a?b", false, "character ?"},
        {"a*b", false, "character *"},
        {"line\nfeed", false, "control character"},
        {"tab\tname", false, "control character"},
        {"del\x7f", false, "control character"},
        {"trailing.", false, "dot or a blank"},
        {"trailing ", false, "dot or a blank"},
        {"CON", false, "device name"},
        {"nul.txt", false, "device name"},
        {"Lpt9.log", false, "device name"},
        {"com1", false, "device name"},
        {"aux .txt", false, "device name"},
        {"con.d", false, "device name"},              // CON with any extension
        {"\xC3", false, "not UTF-8"},                  // cut sequence
        {"\xC0\xAF", false, "not UTF-8"},              // overlong "/"
        {"\xED\xA0\x80", false, "not UTF-8"},          // surrogate
        {"\xFF", false, "not UTF-8"},
    };
    for (const Case &c : cases) {
        std::string reason;
        EXPECT_EQ(c.ok, isWindowsName(c.name, &reason)) << "[" << c.name << "]";
        if (!c.ok)
            EXPECT_NE(std::string::npos, reason.find(c.reasonPart)) << "[" << c.name << "] " << reason;
    }
}

TEST(PackWindowsName, EveryPieceOfAPathCounts)
{
    std::string reason;
    EXPECT_TRUE(isWindowsPath("lib/ext/a.jar", &reason));
    EXPECT_FALSE(isWindowsPath("lib/aux/a.jar", &reason));
    EXPECT_FALSE(isWindowsPath("lib//a.jar", &reason));
    EXPECT_FALSE(isWindowsPath("lib/a.jar/", &reason));
    EXPECT_FALSE(isWindowsPath("lib./a.jar", &reason));
}

TEST(PackNsisText, RunTimeStringsCarryEveryNameUnchanged)
{
    struct Case {
        const char *text;
        const char *quoted;
    } cases[] = {
        {"plain.txt", "\"plain.txt\""},
        {"a$b", "\"a$R9b\""},
        {"${NSISDIR}", "\"$R9{NSISDIR}\""},
        {"$$", "\"$R9$R9\""},
        {"$(lang) $\\n $R0 $1", "\"$R9(lang) $R9\\n $R9R0 $R91\""},
        {"say \"hi\"", "\"say $\\\"hi$\\\"\""},
        {"a\r\n\tb", "\"a$\\r$\\n$\\tb\""},
        {"`it's`;#", "\"`it's`;#\""},
        {"", "\"\""},
    };
    for (const Case &c : cases) {
        std::string quoted;
        ASSERT_TRUE(nsisQuote(c.text, &quoted)) << c.text;
        EXPECT_EQ(c.quoted, quoted) << c.text;
        // the compiler expands "${" before anything else: never left in the text
        EXPECT_EQ(std::string::npos, quoted.find("${")) << c.text;
    }
    std::string untouched = "kept";
    EXPECT_FALSE(nsisQuote(std::string("a\x01" "b"), &untouched));
    EXPECT_FALSE(nsisQuote(std::string("a\0b", 3), &untouched));
    EXPECT_EQ("kept", untouched);
}

PackAddedParts addedParts()
{
    PackAddedParts parts;
    parts.installer = "/dist/x64/installer.exe";
    parts.cleanup = "/dist/x64/cleanup.exe";
    parts.testClass = "/dist/java/TestJvm.class";
    return parts;
}

std::vector<std::string> names(const PackPlan &plan)
{
    std::vector<std::string> result;
    for (const PackEntry &entry : plan.entries)
        result.push_back((entry.folder.empty() ? "" : entry.folder + "\\") + entry.name);
    return result;
}

TEST(PackPlanTest, AuthorFilesThenTheAddedParts)
{
    PackFolderContent content;
    content.files = {"qiv.control", "install.jar", "lib/ext/a b.jar", "jre.exe"};
    content.folders = {"lib", "lib/ext", "empty"};
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
    EXPECT_EQ((std::vector<std::string>{"install.jar", "jre.exe", "lib\\ext\\a b.jar", "qiv.control",
                                        "installer.exe", "cleanup.exe", "TestJvm.class"}),
              names(plan));
    EXPECT_EQ((std::vector<std::string>{"empty", "lib", "lib\\ext", "META-INF"}), plan.folders);
    EXPECT_FALSE(plan.entries[2].added);
    EXPECT_EQ("lib/ext/a b.jar", plan.entries[2].source);
    EXPECT_TRUE(plan.entries[4].added);
    EXPECT_EQ("/dist/x64/installer.exe", plan.entries[4].source);
    EXPECT_EQ("/dist/java/TestJvm.class", plan.entries[6].source);
}

TEST(PackPlanTest, TheAuthorsOwnTestClassStays)
{
    for (const char *own : {"TestJvm.class", "testjvm.CLASS"}) {
        PackFolderContent content;
        content.files = {"qiv.control", own};
        PackPlan plan;
        std::string error;
        ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
        std::vector<std::string> expected = {"qiv.control", own};
        std::sort(expected.begin(), expected.end()); // the folder's files in byte order
        expected.insert(expected.end(), {"installer.exe", "cleanup.exe"});
        EXPECT_EQ(expected, names(plan)) << own;
        for (const PackEntry &entry : plan.entries)
            EXPECT_NE("/dist/java/TestJvm.class", entry.source);
    }
}

// The plan names the programs tavrix-pack adds, which the author's key signs:
// never the added classes, never a program of the author's own (whatever
// its name), always the runtime archive wherever it goes.
TEST(PackPlanTest, TheAddedProgramsAreTheOnesToSign)
{
    PackAddedParts parts = addedParts();
    parts.starterClass = "/dist/java/TavrixStart.class";
    parts.firstWindow = "/dist/x64/firstwindow.exe";
    parts.runtimeArchive = "/tmp/stage/runtime.exe";
    parts.runtimeArchivePlace = "jvm\\runtime.exe";
    PackFolderContent content;
    content.files = {"qiv.control", "install.jar", "bin/installer.exe", "tools/cleanup.exe", "setup.exe"};
    content.folders = {"bin", "tools"};
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
    std::vector<std::string> programs;
    for (const PackEntry &entry : plan.entries)
        if (entry.program) {
            EXPECT_TRUE(entry.added) << entry.name;
            programs.push_back((entry.folder.empty() ? "" : entry.folder + "\\") + entry.name);
        }
    EXPECT_EQ((std::vector<std::string>{"firstwindow.exe", "installer.exe", "cleanup.exe", "jvm\\runtime.exe"}),
              programs);
}

// TavrixStart.class joins the package only when loaderJavaCommand names it
// (tavrix-pack then sets its source), and never over the author's own.
TEST(PackPlanTest, TheStarterClassOnlyWhenNamed)
{
    struct {
        const char *source; // "" when loaderJavaCommand does not name it
        std::vector<std::string> files;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"install.jar", "qiv.control"}, {"install.jar", "qiv.control", "installer.exe", "cleanup.exe", "TestJvm.class"}},
        {"/dist/java/TavrixStart.class", {"install.jar", "qiv.control"},
         {"install.jar", "qiv.control", "installer.exe", "cleanup.exe", "TestJvm.class", "TavrixStart.class"}},
        {"/dist/java/TavrixStart.class", {"install.jar", "qiv.control", "tavrixstart.class"},
         {"install.jar", "qiv.control", "tavrixstart.class", "installer.exe", "cleanup.exe", "TestJvm.class"}},
    };
    for (const auto &c : cases) {
        PackFolderContent content;
        content.files = c.files;
        PackAddedParts parts = addedParts();
        parts.starterClass = c.source;
        PackPlan plan;
        std::string error;
        ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
        EXPECT_EQ(c.expected, names(plan)) << c.source;
        bool listed = plan.manifest.find("Name: TavrixStart.class") != std::string::npos ||
                      plan.manifest.find("Name: tavrixstart.class") != std::string::npos;
        EXPECT_EQ(c.expected.size() == 6, listed) << plan.manifest;
    }
}

TEST(PackPlanTest, FoldersThatCannotBePacked)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char *errorPart;
    } cases[] = {
        {{"install.jar"}, {}, "no qiv.control"},
        {{"qiv.control", "installer.exe"}, {}, "\"installer.exe\", which tavrix-pack"},
        {{"qiv.control", "CleanUp.exe"}, {}, "\"CleanUp.exe\", which"},
        {{"qiv.control", "startdir.txt"}, {}, "\"startdir.txt\", which"},
        {{"qiv.control", "META-INF/MANIFEST.MF"}, {"META-INF"}, "\"META-INF/MANIFEST.MF\", which"},
        {{"qiv.control", "Readme.txt", "README.txt"}, {}, "differ only in letter case"},
        {{"qiv.control", "lib/a.jar", "LIB"}, {"lib"}, "differ only in letter case"},
        {{"qiv.control", "Lib/a.jar"}, {"lib", "Lib"}, "differ only in letter case"},
        {{"qiv.control", "a:b.txt"}, {}, "the file \"a:b.txt\" cannot go to Windows"},
        {{"qiv.control", "nul/a.txt"}, {"nul"}, "the folder \"nul\" cannot go to Windows"},
    };
    for (const Case &c : cases) {
        PackFolderContent content;
        content.files = c.files;
        content.folders = c.folders;
        PackPlan plan;
        std::string error;
        EXPECT_FALSE(planPackage(content, addedParts(), &plan, &error)) << c.errorPart;
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

TEST(PackManifestTest, NamesEveryUnpackedFileTheCleanUpMayDelete)
{
    std::string manifest = packManifest({"install.jar", "lib\\a b.jar", "qiv.control", "QIV.CONTROL", "installer.exe",
                                         "cleanup.exe", "TestJvm.class", "jinstall.log", "errors.log",
                                         "logs\\kept.log", "\xC3\xA9t\xC3\xA9.txt", "$x.txt"});
    EXPECT_EQ("Manifest-Version: 1.0\r\n\r\n"
              "Name: install.jar\r\n\r\n"
              "Name: lib\\a b.jar\r\n\r\n"
              "Name: cleanup.exe\r\n\r\n"
              "Name: TestJvm.class\r\n\r\n"
              "Name: logs\\kept.log\r\n\r\n"
              "Name: $x.txt\r\n\r\n",
              manifest);
}

// A packed runtime's size goes into the main section, where the installer's
// own line rule reads it back; the entries and the clean-up's view of them
// stay as they are, and a package without a runtime gets no such line.
TEST(PackManifestTest, RuntimeSizeIsInTheMainSectionOnlyWithARuntime)
{
    std::string manifest = packManifest({"install.jar", "jre.exe"}, 52428800ULL);
    EXPECT_EQ("Manifest-Version: 1.0\r\n"
              "Tavrix-Runtime-Bytes: 52428800\r\n\r\n"
              "Name: install.jar\r\n\r\n"
              "Name: jre.exe\r\n\r\n",
              manifest);
    size_t end = manifest.find("\r\n", manifest.find("Tavrix"));
    unsigned long long bytes = 0;
    EXPECT_TRUE(manifestRuntimeBytes(manifest.substr(manifest.find("Tavrix"), end - manifest.find("Tavrix")).c_str(),
                                     &bytes));
    EXPECT_EQ(52428800ULL, bytes);
    char name[100];
    EXPECT_EQ(ManifestNoEntry, manifestEntry("Tavrix-Runtime-Bytes: 52428800", name, sizeof name));
    // with the runtime's file count beside its bytes, for the installer's whole-runtime check
    std::string counted = packManifest({"install.jar"}, 52428800ULL, 77);
    EXPECT_EQ("Manifest-Version: 1.0\r\nTavrix-Runtime-Bytes: 52428800\r\nTavrix-Runtime-Files: 77\r\n\r\n"
              "Name: install.jar\r\n\r\n",
              counted);
    unsigned long long files = 0;
    EXPECT_TRUE(manifestRuntimeFiles("Tavrix-Runtime-Files: 77", &files));
    EXPECT_EQ(77ULL, files);
    EXPECT_FALSE(manifestRuntimeFiles("Tavrix-Runtime-Bytes: 77", &files));
    EXPECT_FALSE(manifestRuntimeBytes("Tavrix-Runtime-Files: 77", &files));

    PackFolderContent content;
    content.files = {"qiv.control", "install.jar"};
    for (bool withRuntime : {false, true}) {
        PackAddedParts parts = addedParts();
        if (withRuntime) {
            parts.runtimeArchive = "/build/runtime-setup.exe";
            parts.runtimeArchivePlace = "runtime-setup.exe";
        }
        parts.runtimeBytes = 1234;
        PackPlan plan;
        std::string error;
        ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
        EXPECT_EQ(withRuntime, plan.manifest.find("Tavrix-Runtime-Bytes: 1234\r\n") != std::string::npos)
            << plan.manifest;
    }
}

TEST(PackScriptTest, NoPackageNameReachesAPathTheCompilerOpens)
{
    PackFolderContent content;
    content.files = {"qiv.control", "${NSISDIR}.txt", "$1 $(x) `q` 'y';#.txt", "d$r/in $side.txt"};
    content.folders = {"d$r"};
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
    std::string script = setupScript(plan, PackX64, "files", "setup.exe");
    EXPECT_EQ(std::string::npos, script.find("${"));
    // every file the compiler opens is a staged one
    std::istringstream lines(script);
    int fileLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 7, "  File ") != 0)
            continue;
        fileLines++;
        size_t open = line.rfind(" \"");
        std::string source = line.substr(open + 2, line.size() - open - 3);
        EXPECT_TRUE(source == "files/manifest" || (source.compare(0, 7, "files/f") == 0 &&
                                                   source.find_first_not_of("0123456789", 7) == std::string::npos))
            << line;
    }
    EXPECT_EQ(8, fileLines); // four files, three added parts, the manifest
    EXPECT_NE(std::string::npos, script.find("File \"/oname=$R91 $R9(x) `q` 'y';#.txt\" \"files/f1\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("File \"/oname=$R9{NSISDIR}.txt\" \"files/f2\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("SetOutPath \"$unpack\\d$R9r\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("File \"/oname=in $R9side.txt\" \"files/f3\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("File \"/oname=installer.exe\" \"files/f5\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("File \"/oname=MANIFEST.MF\" \"files/manifest\"\n")) << script;
    EXPECT_NE(std::string::npos, script.find("StrCpy $R9 \"$$\"")) << script;
    // the register set aside for "$" is used for nothing else
    size_t writes = 0;
    for (size_t at = script.find("StrCpy $R9"); at != std::string::npos; at = script.find("StrCpy $R9", at + 1))
        writes++;
    EXPECT_EQ(1u, writes);
}

TEST(PackScriptTest, StubOutputAndWhatEverySetupProgramDoes)
{
    PackFolderContent content;
    content.files = {"qiv.control"};
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
    // SECURITY_ATTRIBUTES for the unpack folder: nLength and the descriptor
    // where each architecture's structure has them
    struct Case {
        PackArch arch;
        const char *target;
        const char *attributes;
    } cases[] = {{PackX86, "Target x86-unicode\n", "System::Call \"*(i 12, p r3, i 0) p .r5\"\n"},
                 {PackX64, "Target amd64-unicode\n", "System::Call \"*(i 24, i 0, p r3, i 0, i 0) p .r5\"\n"}};
    for (const Case &c : cases) {
        std::string script = setupScript(plan, c.arch, "demo.files", "demo-setup.exe");
        EXPECT_NE(std::string::npos, script.find(c.target));
        EXPECT_NE(std::string::npos, script.find(c.attributes)) << c.target;
        // the unpack folder is made in one step, never as a temporary file's
        // name: the one temporary file is the plug-in folder's, taken before
        // the first plug-in call
        size_t plugins = script.find("Function pluginsFolder\n"), pluginsEnd = script.find("FunctionEnd", plugins);
        ASSERT_NE(std::string::npos, plugins);
        size_t temporary = script.find("GetTempFileName");
        EXPECT_TRUE(temporary > plugins && temporary < pluginsEnd);
        EXPECT_EQ(std::string::npos, script.find("GetTempFileName", temporary + 1));
        EXPECT_NE(std::string::npos, script.find("IfFileExists \"$0.d\" taken\n", plugins));
        // the stub's own plug-in folder, inside one that no other setup
        // program uses, which the stub removes at every end of the run
        EXPECT_NE(std::string::npos,
                  script.find("UnsafeStrCpy $TEMP $pluginsOuter\n  InitPluginsDir\n  UnsafeStrCpy $TEMP $3\n", plugins));
        size_t goes = script.find("Function pluginsFolderGoes\n");
        EXPECT_LT(script.find("  StrCmp \"$pluginsOuter\\$1\" $PLUGINSDIR next\n", goes),
                  script.find("  UnsafeStrCpy $PLUGINSDIR $pluginsOuter\n", goes))
            << "only an outer folder that holds the plug-in folder alone";
        for (const char *end : {"Function .onInstSuccess\n  Call pluginsFolderGoes\n",
                                "Call pluginsFolderGoes\n  SetErrorLevel 20\n",
                                "Call pluginsFolderGoes\n  SetErrorLevel 2\n", "Call pluginsFolderGoes\n  Quit\n"})
            EXPECT_NE(std::string::npos, script.find(end)) << end;
        EXPECT_LT(script.find("Function .onInit\n"), script.find("Call pluginsFolder\n"));
        EXPECT_LT(script.find("Call pluginsFolder\n"), script.find("Call decideElevated\n"));
        // installer.exe saves its errors.log itself, never through a link in the start folder
        EXPECT_EQ(std::string::npos, script.find("CopyFiles"));
        EXPECT_NE(std::string::npos, script.find("StrCpy $9 \"" + std::string(UnpackFolderSddl) + "\"\n"));
        EXPECT_STREQ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", UnpackFolderSddl);
        EXPECT_NE(std::string::npos, script.find("OutFile \"demo-setup.exe\"\n"));
        EXPECT_NE(std::string::npos, script.find("\"demo.files/f1\""));
        for (const char *line : {"SilentInstall silent\n", "RequestExecutionLevel admin\n", "AllowSkipFiles off\n",
                                 "StrCpy $1 $EXEDIR\n", "FileWrite $0 \"$1$\\r$\\n\"\n", "FileRead $0 $2\n",
                                 "StrCmpS $2 \"$1$\\r$\\n\" startDirDone\n", "GetFullPathName /SHORT $1 $EXEDIR\n", "StrCmp $0 8 0 +3\n",
                                 "ExecWait '\"$unpack\\installer.exe\" $arguments' $0\n",
                                 "SetErrorLevel $0\n", "SetErrorLevel 20\n", "SetErrorLevel 21\n", "StrCmpS $0 \" -q \" isQuiet\n",
                                 "StrCmpS $0 \" -s \" isQuiet\n"})
            EXPECT_NE(std::string::npos, script.find(line)) << line;
    }
}

// Every way out that removes the unpack folder (a failed unpack, an
// installer.exe that could not start, a folder the 8-bit programs cannot
// name) empties it by the names the script wrote while the pin still holds
// it, and removes it only then, unpinned, and only when empty: once it is
// unpinned, another folder or a junction may have its name, and nothing
// recurses through that name.
TEST(PackScriptTest, FailureEmptiesThePinnedFolderAndRemovesItOnlyEmpty)
{
    PackFolderContent content;
    content.files = {"a.jar", "qiv.control", "lib/deep/b.dll", "a $dollar.txt"};
    content.folders = {"lib", "lib/deep", "empty"};
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
    std::string script = setupScript(plan, PackX86, "files", "setup.exe");
    EXPECT_EQ(std::string::npos, script.find("RMDir /r")) << script;
    size_t function = script.find("\nFunction removeUnpackFolder\n");
    ASSERT_NE(std::string::npos, function);
    size_t end = script.find("FunctionEnd\n", function);
    size_t unpin = script.find("  Call unpinUnpackFolder\n", function);
    ASSERT_LT(unpin, end);
    std::string pinned = script.substr(function, unpin - function);
    // every file written, while pinned
    for (const char *file : {"\"$unpack\\a.jar\"", "\"$unpack\\qiv.control\"", "\"$unpack\\lib\\deep\\b.dll\"",
                             "\"$unpack\\a $R9dollar.txt\"", "\"$unpack\\installer.exe\"",
                             "\"$unpack\\META-INF\\MANIFEST.MF\"", "\"$unpack\\startdir.txt\"",
                             "\"$unpack\\errors.log\""})
        EXPECT_NE(std::string::npos, pinned.find(std::string("  Delete ") + file + "\n")) << file << "\n" << pinned;
    // every folder made, deepest first, while pinned
    size_t deep = pinned.find("  RMDir \"$unpack\\lib\\deep\"\n");
    size_t lib = pinned.find("  RMDir \"$unpack\\lib\"\n");
    EXPECT_NE(std::string::npos, deep) << pinned;
    EXPECT_LT(deep, lib) << pinned;
    EXPECT_NE(std::string::npos, pinned.find("  RMDir \"$unpack\\empty\"\n")) << pinned;
    EXPECT_NE(std::string::npos, pinned.find("  RMDir \"$unpack\\META-INF\"\n")) << pinned;
    // the folder itself after, without recursion
    std::string after = script.substr(unpin, end - unpin);
    EXPECT_NE(std::string::npos, after.find("  RMDir $unpack\n")) << after;
    EXPECT_EQ(std::string::npos, after.find("Delete")) << after;
    // each way out removes it so, and none unpins before
    for (const char *way : {"Function .onInstFailed\n", "StrCmp $0 8 0 +3\n", "notStarted:\n"}) {
        size_t at = script.find(way);
        ASSERT_NE(std::string::npos, at) << way;
        size_t call = script.find("  Call removeUnpackFolder\n", at);
        ASSERT_NE(std::string::npos, call) << way;
        EXPECT_EQ(std::string::npos, script.substr(at, call - at).find("unpinUnpackFolder")) << way;
        EXPECT_LT(call, script.find("Return", at)) << way;
    }
}

// The first window: unpacked before every other file and started right
// after it (unless the run is quiet), with the payload's size and the
// unpack folder; installer.exe starts once it is up, and every way out
// ends it before the unpack folder goes.
TEST(PackScriptTest, FirstWindowComesFirstAndGoesBeforeTheFolder)
{
    PackFolderContent content;
    content.files = {"a.jar", "qiv.control"};
    PackAddedParts parts = addedParts();
    parts.firstWindow = "/dist/x64/firstwindow.exe";
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
    ASSERT_FALSE(plan.entries.empty());
    EXPECT_EQ("firstwindow.exe", plan.entries[0].name);
    EXPECT_TRUE(plan.entries[0].added);
    EXPECT_NE(std::string::npos, plan.manifest.find("Name: firstwindow.exe\r\n"));
    plan.payloadBytes = 123456789012ULL;
    struct Case {
        PackArch arch;
        const char *startupInfo;
    } cases[] = {{PackX86, "System::Call \"*$1(i 68)\"\n"}, {PackX64, "System::Call \"*$1(i 104)\"\n"}};
    for (const Case &c : cases) {
        std::string script = setupScript(plan, c.arch, "files", "setup.exe");
        EXPECT_NE(std::string::npos, script.find(c.startupInfo)) << script;
        // the first file of the section (the failure note's copy of
        // firstwindow.exe comes before it in the text, in a function)
        size_t first = script.find("  File ", script.find("\nSection\n"));
        ASSERT_NE(std::string::npos, first);
        EXPECT_EQ(first, script.find("  File \"/oname=firstwindow.exe\" \"files/f1\"\n  Call startFirstWindow\n"));
        EXPECT_NE(std::string::npos, script.find("StrCpy $4 '\"$3\" 123456789012 $unpack'\n")) << script;
        // not in a quiet run
        size_t start = script.find("Function startFirstWindow\n  StrCmp $quiet 1 done\n");
        EXPECT_NE(std::string::npos, start);
        // installer.exe after the window is up; the window ended after installer.exe
        size_t up = script.find("  Call firstWindowUp\n");
        size_t installer = script.find("ExecWait '\"$unpack\\installer.exe\"");
        EXPECT_LT(up, installer);
        EXPECT_NE(std::string::npos, script.find("IfErrors notStarted\n  Call closeFirstWindow\n"));
        EXPECT_NE(std::string::npos, script.find("notStarted:\n  Call closeFirstWindow\n"));
        EXPECT_NE(std::string::npos, script.find("Function .onInstFailed\n  Call closeFirstWindow\n"));
        // quiet is decided in one function, after the arguments are read
        EXPECT_NE(std::string::npos, script.find("  Call readArguments\n  Call decideQuiet\n"));
        size_t decide = script.find("Function decideQuiet\n");
        ASSERT_NE(std::string::npos, decide);
        size_t end = script.find("FunctionEnd", decide);
        // or in the function that reads /S and a last -q or -s, which only decideQuiet calls
        size_t switches = script.find("Function quietForInstaller\n");
        ASSERT_NE(std::string::npos, switches);
        size_t switchesEnd = script.find("FunctionEnd", switches);
        size_t call = script.find("Call quietForInstaller\n");
        EXPECT_TRUE(call > decide && call < end);
        EXPECT_EQ(std::string::npos, script.find("Call quietForInstaller\n", call + 1));
        for (size_t at = script.find("StrCpy $quiet"); at != std::string::npos; at = script.find("StrCpy $quiet", at + 1))
            EXPECT_TRUE((at > decide && at < end) || (at > switches && at < switchesEnd)) << script.substr(at, 40);
        // each file decompresses straight into its place (the bar follows it)
        EXPECT_NE(std::string::npos, script.find("SetCompressor lzma\n"));
        EXPECT_EQ(std::string::npos, script.find("/SOLID"));
    }

    // without the program: no window, nothing started, nothing to end
    ASSERT_TRUE(planPackage(content, addedParts(), &plan, &error)) << error;
    std::string script = setupScript(plan, PackX86, "files", "setup.exe");
    EXPECT_EQ(std::string::npos, script.find("firstwindow.exe"));
    EXPECT_EQ(std::string::npos, script.find("Call startFirstWindow"));
    EXPECT_EQ(std::string::npos, script.find("CreateProcessW"));

    // the name is the setup program's own
    content.files = {"qiv.control", "FirstWindow.exe"};
    EXPECT_FALSE(planPackage(content, parts, &plan, &error));
    EXPECT_NE(std::string::npos, error.find("writes itself")) << error;
}

// The runtime archive after the stub's data: taken out by firstwindow.exe
// once every small file is there, its hash in the (checked) script; a
// damaged payload ends with the stub's own code for a damaged file. Only
// with a first window to take it out, and never for an --nsi-only script.
TEST(PackScriptTest, RuntimeArchiveComesOutOfThePayloadAfterTheSmallFiles)
{
    PackFolderContent content;
    content.files = {"a.jar", "qiv.control"};
    PackAddedParts parts = addedParts();
    parts.firstWindow = "/dist/x64/firstwindow.exe";
    parts.runtimeArchive = "/tmp/stage/runtime.exe";
    parts.runtimeArchivePlace = "jvm files\\runtime-setup.exe";
    parts.runtimeBytes = 5000;
    parts.runtimeInPayload = true;
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
    PackEntry &archive = plan.entries.back();
    ASSERT_EQ("runtime-setup.exe", archive.name);
    EXPECT_TRUE(archive.inPayload);
    for (size_t i = 0; i + 1 < plan.entries.size(); i++)
        EXPECT_FALSE(plan.entries[i].inPayload) << plan.entries[i].name;
    // as the packer sets them once the archive is staged
    archive.bytes = 1234567;
    archive.sha256 = std::string(31, '\x11') + "\xfe";
    std::string script = setupScript(plan, PackX86, "files", "setup.exe");
    EXPECT_EQ(std::string::npos, script.find("/oname=runtime-setup.exe")) << script;
    std::string take = "  StrCpy $1 \"$unpack\\jvm files\"\n  StrCpy $2 \"runtime-setup.exe\"\n  ClearErrors\n"
                       "  ExecWait '\"$unpack\\firstwindow.exe\" --take 0 1234567 " +
                       std::string(62, '1') + "fe \"$EXEPATH\" $1\\$2' $0\n  IfErrors failed\n"
                       "  StrCmp $0 0 taken" + std::to_string(plan.entries.size() - 1) + "\n"
                       "  StrCmp $0 1 0 failed\n  StrCpy $damaged 1\n  Goto failed\n";
    size_t at = script.find(take);
    ASSERT_NE(std::string::npos, at) << script;
    // after every small file, before the manifest and installer.exe
    EXPECT_GT(at, script.find("File \"/oname=a.jar\""));
    EXPECT_LT(at, script.find("File \"/oname=MANIFEST.MF\""));
    EXPECT_LT(at, script.find("ExecWait '\"$unpack\\installer.exe\""));
    // the failure handler: a damaged payload is the stub's own code 2 and its own box
    size_t failed = script.find("Function .onInstFailed\n");
    size_t damaged = script.find("damaged:\n", failed);
    ASSERT_NE(std::string::npos, damaged);
    EXPECT_NE(std::string::npos, script.find("MessageBox MB_OK|MB_ICONSTOP \"The setup program is damaged", damaged));
    EXPECT_NE(std::string::npos, script.find("SetErrorLevel 2\nFunctionEnd", damaged));
    EXPECT_LT(script.find("Call closeFirstWindow", failed), damaged) << "the first window goes first";

    // no first window, or an --nsi-only script: the archive is one of the stub's files
    struct Case {
        const char *name;
        bool firstWindow, inPayload;
    } cases[] = {{"no first window", false, true}, {"--nsi-only", true, false}};
    for (const Case &c : cases) {
        PackAddedParts other = parts;
        if (!c.firstWindow)
            other.firstWindow.clear();
        other.runtimeInPayload = c.inPayload;
        ASSERT_TRUE(planPackage(content, other, &plan, &error)) << error;
        EXPECT_FALSE(plan.entries.back().inPayload) << c.name;
        script = setupScript(plan, PackX64, "files", "setup.exe");
        EXPECT_NE(std::string::npos, script.find("File \"/oname=runtime-setup.exe\"")) << c.name;
        EXPECT_EQ(std::string::npos, script.find("--take")) << c.name;
    }
}

TEST(PackMakensisTest, OnlyAMakensisThatProtectsItsPluginFolder)
{
    struct Case {
        const char *version;
        bool fit;
    } cases[] = {
        {"v3.08-3+deb12u1", true}, // Debian 12 with the backported fix
        {"v3.08-3+deb12u2", true},
        {"v3.08-3+deb13u1", true},
        {"v3.09", true},
        {"v3.10-1", true},
        {"v3.11\n", true},
        {"v4.0", true},
        {"v3.08", false},
        {"v3.08-3", false},
        {"v3.08-3+deb12u0", false},
        {"v3.08-3+deb11u1", false},
        {"v3.08-3+deb12", false},
        {"v3.06.1", false},
        {"v2.51", false},
        {"", false},
        {"makensis: not found", false},
        {"v3.", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fit, makensisProtectsPluginFolder(c.version)) << c.version;
}

TEST(PackOptionsTest, CommandLines)
{
    struct Case {
        std::vector<const char *> args;
        bool ok;
        PackArch arch;
        const char *out;
        bool nsiOnly;
        const char *programs;
        const char *folder;
        const char *errorPart;
    } cases[] = {
        {{"demo"}, true, PackX86, "", false, "", "demo", ""},
        {{"--arch", "x64", "demo"}, true, PackX64, "", false, "", "demo", ""},
        {{"--arch=x86", "--out=a.exe", "demo"}, true, PackX86, "a.exe", false, "", "demo", ""},
        {{"--nsi-only", "--out", "s.nsi", "--programs", "/p", "demo"}, true, PackX86, "s.nsi", true, "/p", "demo", ""},
        {{"--", "--odd folder"}, true, PackX86, "", false, "", "--odd folder", ""},
        {{}, false, PackX86, "", false, "", "", "no package folder"},
        {{"--arch", "arm", "demo"}, false, PackX86, "", false, "", "", "x86 or x64"},
        {{"--arch", "x64", "--arch", "x64", "demo"}, false, PackX86, "", false, "", "", "twice"},
        {{"demo", "--out"}, false, PackX86, "", false, "", "", "--out needs a value"},
        {{"--out=", "demo"}, false, PackX86, "", false, "", "", "--out needs a value"},
        {{"--nsi-only=yes", "demo"}, false, PackX86, "", false, "", "", "takes no value"},
        {{"--quiet", "demo"}, false, PackX86, "", false, "", "", "unknown option --quiet"},
        {{"one", "two"}, false, PackX86, "", false, "", "", "one package folder only"},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv = {"tavrix-pack"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PackOptions options;
        std::string error;
        bool ok = parsePackOptions((int)argv.size(), &argv[0], &options, &error);
        EXPECT_EQ(c.ok, ok) << error;
        if (ok) {
            EXPECT_EQ(c.arch, options.arch);
            EXPECT_EQ(c.out, options.out);
            EXPECT_EQ(c.nsiOnly, options.nsiOnly);
            EXPECT_EQ(c.programs, options.programs);
            EXPECT_EQ(c.folder, options.folder);
        } else {
            EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
        }
    }
    EXPECT_EQ("/home/a/demo-setup.exe", defaultOutput("/home/a/demo", false));
    EXPECT_EQ("/home/a/demo-setup.nsi", defaultOutput("/home/a/demo", true));
}

TEST(PackOptionsTest, MachineOfAWindowsProgram)
{
    auto program = [](unsigned machine, size_t header) {
        std::string bytes(header + 24, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[0x3c] = (char)(header & 0xff);
        bytes[0x3d] = (char)(header >> 8);
        bytes.replace(header, 4, std::string("PE\0\0", 4));
        bytes[header + 4] = (char)(machine & 0xff);
        bytes[header + 5] = (char)(machine >> 8);
        return bytes;
    };
    EXPECT_EQ(0x14cu, peMachine(program(0x14c, 0x80)));
    EXPECT_EQ(0x8664u, peMachine(program(0x8664, 0x100)));
    std::string cut = program(0x8664, 0x100).substr(0, 0x103);
    EXPECT_EQ(0u, peMachine(cut));
    std::string far = program(0x14c, 0x80);
    far[0x3c] = (char)0xff;
    far[0x3f] = (char)0x7f; // header offset beyond the file
    EXPECT_EQ(0u, peMachine(far));
    EXPECT_EQ(0u, peMachine("#!/bin/sh\n"));
    EXPECT_EQ(0u, peMachine(""));
}

} // namespace
