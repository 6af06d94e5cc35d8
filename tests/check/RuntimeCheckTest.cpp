// The checks of a runtime folder packed as the package's own JVM: the rules
// on their own (release file, program header, JVM home, archive name,
// version rule) as tables, then whole runtimes and packages held in memory
// and the findings each must give. Runs natively under the sanitizers and
// in the Windows test build.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/PackageCheck.h"
#include "check/RuntimeCheck.h"
#include "check/RuntimeRules.h"
#include "util/ProgramMachine.h"
#include "CheckedPackage.h"
#include "MemoryPackage.h"

namespace {

// The rows fix how the version line is found: the key must open a line, in capitals, with "="
// right after it, so JAVA_VERSION_DATE is passed over. LF, CR LF and a lone CR end a line alike,
// and an empty value lets the search go on to a later line.
TEST(RuntimeRules, ReleaseFileVersion)
{
    struct Case {
        const char *name;
        // A std::string, so that the NUL row can give its length. Built from a plain literal, the
        // text would stop at the NUL and the row would test a cut-off line instead.
        std::string text;
        const char *version; // nullptr: none found
    } cases[] = {
        {"jlink's file", "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"17.0.9\"\nJAVA_VERSION_DATE=\"2023-10-17\"\n",
         "17.0.9"},
        {"CR LF line ends", "JAVA_VERSION=\"21.0.1\"\r\nMODULES=\"java.base\"\r\n", "21.0.1"},
        {"CR alone", "A=1\rJAVA_VERSION=\"11.0.2\"\rB=2", "11.0.2"},
        {"no quotes, trailing blanks", "JAVA_VERSION=1.8.0_392  \n", "1.8.0_392"},
        {"last line without line end", "X=1\nJAVA_VERSION=\"9\"", "9"},
        {"only the date key", "JAVA_VERSION_DATE=\"2023-10-17\"\n", nullptr},
        {"date key first, version after", "JAVA_VERSION_DATE=\"2023\"\nJAVA_VERSION=\"17\"\n", "17"},
        {"key not at the line's start", " JAVA_VERSION=\"17\"\n", nullptr},
        {"lower case key", "java_version=\"17\"\n", nullptr},
        {"empty value", "JAVA_VERSION=\"\"\nJAVA_VERSION=\"\"\n", nullptr},
        {"empty value then a real one", "JAVA_VERSION=\nJAVA_VERSION=\"17.0.1\"\n", "17.0.1"},
        {"a lone quote is kept", "JAVA_VERSION=\"\n", "\""},
        {"a NUL inside the value", std::string("JAVA_VERSION=\"1\0\"\n", 19), nullptr},
        {"empty file", "", nullptr},
    };
    for (const Case &c : cases) {
        // The buffer starts with text in it, so a call that finds nothing must empty it to pass
        // the comparison with "" below.
        char version[32] = "junk";
        Flag found = releaseJavaVersion(c.text.data(), c.text.size(), version, sizeof version);
        // Both sides are made bool first, so whatever nonzero Flag the function returns counts as
        // found.
        EXPECT_EQ(c.version != nullptr, found != 0) << c.name;
        EXPECT_STREQ(c.version ? c.version : "", version) << c.name;
    }
    // a long value is cut to the buffer, never beyond it
    std::string text = "JAVA_VERSION=\"" + std::string(100, '7') + "\"\n";
    // Eight bytes leave room for seven characters and the closing NUL, so the hundred sevens come
    // back as "7777777", and the cut value still counts as found.
    char small[8];
    EXPECT_TRUE(releaseJavaVersion(text.data(), text.size(), small, sizeof small));
    EXPECT_STREQ("7777777", small);
}

// a minimal Windows program header for the machine
std::string programHeader(unsigned machine, size_t peAt = 0x80)
{
    // 512 zero bytes. Whatever is not set below stays zero, including the upper two bytes of the
    // header offset.
    std::string bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The PE header's offset is stored at 0x3c, low byte first: 0x80 gives 80 00, and 0x1000 gives
    // 00 10. Two bytes are written, so peAt must stay below 0x10000.
    bytes[0x3c] = (char)(peAt & 0xff);
    bytes[0x3d] = (char)(peAt >> 8);
    // The signature takes four bytes and the machine two. For peAt 0x1fc that is 508 + 6 = 514,
    // more than 512, so nothing is written there while the offset still points at it. The rows
    // with a bad offset depend on this.
    if (peAt + 6 <= bytes.size()) {
        // The length is given because "PE\0\0" as a plain literal would end after two characters.
        // The replacement has the same size as what it replaces, so the string keeps its length.
        bytes.replace(peAt, 4, std::string("PE\0\0", 4));
        // The machine is stored low byte first as well: 0x8664 becomes 64 86.
        bytes[peAt + 4] = (char)(machine & 0xff);
        bytes[peAt + 5] = (char)(machine >> 8);
    }
    return bytes;
}

// Machine 0 stands for "no Windows program". The rows reach it in different ways: a wrong first
// signature, "NE" where "PE" is expected, an offset outside or too near the end of the bytes, and
// a file too short to hold an offset.
TEST(RuntimeRules, ProgramMachine)
{
    struct Case {
        const char *name;
        std::string bytes;
        unsigned machine;
        const char *machineName;
    } cases[] = {
        {"x86", programHeader(0x14c), 0x14c, "x86 (32-bit)"},
        {"x64", programHeader(0x8664), 0x8664, "x64 (64-bit)"},
        {"ARM64", programHeader(0xaa64), 0xaa64, "ARM64"},
        {"unknown machine", programHeader(0x1234), 0x1234, "machine 0x1234"},
        {"a Linux program", "\x7f" "ELF" + std::string(0x100, '\0'), 0, nullptr},
        {"a shell script", "#!/bin/sh\nexec java \"$@\"\n" + std::string(0x40, ' '), 0, nullptr},
        {"MZ but no PE signature", programHeader(0x8664).replace(0x80, 2, "NE"), 0, nullptr},
        {"header offset beyond the file", programHeader(0x8664, 0x1000), 0, nullptr},
        {"header offset at the last bytes", programHeader(0x8664, 0x1fc), 0, nullptr},
        {"too short", "MZ", 0, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.machine, windowsProgramMachine(c.bytes.data(), c.bytes.size())) << c.name;
        // Rows without a machine have no name to compare. A machine that is not in the known set
        // is still named, by its number in hex, as in "machine 0x1234".
        if (c.machineName) {
            char name[32];
            windowsMachineName(c.machine, name, sizeof name);
            EXPECT_STREQ(c.machineName, name) << c.name;
        }
    }
}

// An accepted value loses its "./" and a trailing slash, and its other slashes turn into back
// slashes: "./java/jre-17" gives "java\jre-17". A colon makes a value absolute even after "./",
// and an empty or "." part counts as leaving the folder just as ".." does.
TEST(RuntimeRules, JvmHomeBelowTheInstallFolder)
{
    struct Case {
        const char *value;
        RuntimeHome rule;
        const char *below;
    } cases[] = {
        {"", RuntimeHomeTop, ""},
        {"./", RuntimeHomeTop, ""},
        {"./jre", RuntimeHomeBelow, "jre"},
        {"./jre/", RuntimeHomeBelow, "jre"},
        {"./java/jre-17", RuntimeHomeBelow, "java\\jre-17"},
        {"./java\\jre", RuntimeHomeBelow, "java\\jre"},
        {"jre", RuntimeHomeNoDot, ""},
        {".\\jre", RuntimeHomeNoDot, ""},
        {"C:/jvm", RuntimeHomeAbsolute, ""},
        {"c:\\jvm", RuntimeHomeAbsolute, ""},
        {"/opt/jvm", RuntimeHomeAbsolute, ""},
        {"\\\\server\\jvm", RuntimeHomeAbsolute, ""},
        {"./../jvm", RuntimeHomeLeaves, ""},
        {"./a/../../b", RuntimeHomeLeaves, ""},
        {"./a/./b", RuntimeHomeLeaves, ""},
        {"./a//b", RuntimeHomeLeaves, ""},
        {".//a", RuntimeHomeLeaves, ""},
        {"./a:b", RuntimeHomeAbsolute, ""},
    };
    for (const Case &c : cases) {
        // Preset so that a refused value must empty the buffer. Otherwise "junk" would remain and
        // fail the comparison with "".
        char below[64] = "junk";
        EXPECT_EQ(c.rule, runtimeHomeRule(c.value, below, sizeof below)) << c.value;
        EXPECT_STREQ(c.below, below) << c.value;
    }
}

// The name must end in .exe, in either letter case, with something before the dot in its last
// part. Back slashes may lead into folders of the package, while "/" has a result of its own,
// apart from names that point outside.
TEST(RuntimeRules, ArchiveNameInThePackage)
{
    struct Case {
        const char *value;
        RuntimeArchive rule;
    } cases[] = {
        {"", RuntimeArchiveUnnamed},
        {"runtime-setup.exe", RuntimeArchivePlaced},
        {"JRE.EXE", RuntimeArchivePlaced},
        {"jvm\\runtime.exe", RuntimeArchivePlaced},
        {"jvm/runtime.exe", RuntimeArchiveSlash},
        {"C:\\runtime.exe", RuntimeArchiveOutside},
        {"\\runtime.exe", RuntimeArchiveOutside},
        {"..\\runtime.exe", RuntimeArchiveOutside},
        {"runtime.zip", RuntimeArchiveNotExe},
        {"runtime", RuntimeArchiveNotExe},
        {"jvm\\.exe", RuntimeArchiveNotExe},
        {".exe", RuntimeArchiveNotExe},
    };
    for (const Case &c : cases) {
        // Left unset on purpose of the check below: the function has to write it for refused names
        // too, where "" is expected. An accepted name comes back unchanged, with its letter case.
        char place[64];
        EXPECT_EQ(c.rule, runtimeArchiveRule(c.value, place, sizeof place)) << c.value;
        EXPECT_STREQ(c.rule == RuntimeArchivePlaced ? c.value : "", place) << c.value;
    }
}

TEST(RuntimeRules, VersionUnderEitherRule)
{
    struct Case {
        // An empty string means that the bound is not set, so "21" with all three empty passes.
        const char *version, *required, *minimum, *maximum;
        // 0 picks the text rule, 1 the numeric one.
        Flag numeric;
        Flag meets;
    } cases[] = {
        {"17.0.9", "", "11", "", 0, 1},
        {"17.0.9", "", "1.8", "", 0, 1},   // "1" of 17 against "1." of 1.8: text rule passes ("17" > "1.")
        {"17.0.9", "", "9", "", 0, 0},     // the text rule: "1" is below "9"
        {"17.0.9", "", "9", "", 1, 1},     // the numeric rule: 17 is above 9
        {"17.0.9", "", "", "11", 1, 0},
        {"11.0.21", "", "", "11", 1, 1},
        {"17.0.9", "17", "", "", 0, 1},
        {"17.0.9", "21", "11", "", 0, 0},  // a required version hides the range
        {"1.8.0_392", "", "8", "", 1, 1},
        {"1.8.0_392", "", "11", "", 1, 0},
        {"21", "", "", "", 0, 1},
    };
    // Under the numeric rule a bound counts as far as it is written, so 11.0.21 still meets a
    // maximum of 11. The old "1." style is read by its second number: 1.8.0_392 meets a minimum of
    // 8 but not one of 11.
    for (const Case &c : cases)
        EXPECT_EQ(c.meets, runtimeMeetsRule(c.version, c.required, c.minimum, c.maximum, c.numeric))
            << c.version << " required " << c.required << " min " << c.minimum << " max " << c.maximum
            << (c.numeric ? " numeric" : " text");
}

// A Windows runtime in memory: launchers for the machine, a release file.
MemoryPackage windowsRuntime(unsigned machine = 0x8664, const std::string &release = "JAVA_VERSION=\"17.0.9\"\n")
{
    // Returned by value, so a table row can add or remove files without touching another row's
    // runtime. The default machine is x64, which gives a finding with the 32-bit installer; rows
    // about other matters pass 0x14c to keep it out of their results.
    MemoryPackage runtime;
    runtime.add("bin/java.exe", programHeader(machine));
    runtime.add("bin/javaw.exe", programHeader(machine));
    runtime.add("lib/modules", std::string(1000, 'm'));
    runtime.add("release", release);
    return runtime;
}

// The packages of these tables search today's registry keys (their
// absence is the classic-search finding, CheckRulesTest's concern).
const char ModernSearchLine[] = "jvmSearchKeys=modern\r\n";

const char PackedControl[] = "jvmMinVersion=11\r\njvmVersion=17.0.9\r\njvmSelfExtractor=runtime-setup.exe\r\n"
                             "loaderJavaCommand=tavrix.demo.Wizard\r\n";

// Runs the whole check in its constructor and releases it in its destructor, so findings and facts
// can be read for as long as the object lives, even after a failed expectation.
struct RuntimeChecked {
    PackageCheck check;
    RuntimeFacts facts;
    RuntimeChecked(MemoryPackage &package, MemoryPackage &runtime, Flag installer64 = 0)
    {
        initPackageCheck(&check, "pkg");
        // The readers keep pointers to the two packages rather than copies of their files, so both
        // packages must stay alive during the check.
        PackageFiles files = package.reader(), runtimeFiles = runtime.reader();
        RuntimeCheckSetting setting = {&runtimeFiles, "runtime", installer64};
        // The options point to the setting, which points to the runtime's reader. All of them are
        // locals of this constructor, so they serve this one call; the facts go to the member and
        // outlast it.
        CheckOptions options = {1, &setting, &facts};
        checkPackageFiles(&files, &check, &options);
    }
    ~RuntimeChecked() { releasePackageCheck(&check); }
    // Builds new strings from the findings, so the results stay valid after the check is released.
    std::vector<std::string> kinds() const { return findingKinds(check); }
    std::string texts() const { return findingTexts(check); }
};

// Each row is a control file with a runtime, checked as a whole package. A row lists all findings
// it expects, so an extra finding fails it just as a lacking one does.
TEST(RuntimeCheck, RuntimesAndPackagesTable)
{
    struct Case {
        const char *name;
        std::string control;
        MemoryPackage runtime;
        Flag installer64;
        // The number is the line in the row's control text, or 0 for a finding tied to no line.
        // The same entry twice means two findings of that kind, as for the two launchers that are
        // no Windows programs.
        std::vector<std::string> findings; // "kind@line"
        // Several pieces are parted by "|" and all of them must occur. An empty text checks
        // nothing.
        const char *textHas;               // a piece of the findings' texts
    } cases[] = {
        {"a 64-bit runtime with the 32-bit installer: a warning only", PackedControl, windowsRuntime(), 0,
         {"runtime-machine@0"}, "cannot run|32-bit Windows"},
        {"the same with the 64-bit installer: nothing", PackedControl, windowsRuntime(), 1, {}, ""},
        {"a 32-bit runtime: nothing", PackedControl, windowsRuntime(0x14c), 0, {}, ""},
        {"an ARM64 runtime", PackedControl, windowsRuntime(0xaa64), 0, {"runtime-machine@0"}, "ARM64"},
        {"launchers of two machines", PackedControl,
         [] {
             MemoryPackage r = windowsRuntime(0x14c);
             r.add("bin/javaw.exe", programHeader(0x8664));
             return r;
         }(),
         0, {"runtime-incomplete@0"}, "x86 (32-bit), its bin\\javaw.exe for x64"},
        {"no javaw.exe", PackedControl,
         [] {
             MemoryPackage r = windowsRuntime(0x14c);
             r.remove("bin/javaw.exe");
             return r;
         }(),
         0, {"runtime-incomplete@0"}, "has no bin\\javaw.exe"},
        {"a Linux runtime", PackedControl,
         [] {
             MemoryPackage r;
             r.add("bin/java", "\x7f" "ELF");
             r.add("release", "JAVA_VERSION=\"17.0.9\"\n");
             return r;
         }(),
         0, {"runtime-incomplete@0", "runtime-incomplete@0"}, "has no bin\\java.exe"},
        {"launchers that are no Windows programs", PackedControl,
         [] {
             MemoryPackage r = windowsRuntime(0x14c);
             r.add("bin/java.exe", "#!/bin/sh\n");
             r.add("bin/javaw.exe", "#!/bin/sh\n");
             return r;
         }(),
         0, {"runtime-incomplete@0", "runtime-incomplete@0"}, "no Windows program"},
        {"no release file", PackedControl,
         [] {
             MemoryPackage r = windowsRuntime(0x14c);
             r.remove("release");
             return r;
         }(),
         0, {"runtime-incomplete@0"}, "no release file"},
        {"a release file without the version", PackedControl, windowsRuntime(0x14c, "MODULES=\"java.base\"\n"), 0,
         {"runtime-incomplete@0"}, "no line JAVA_VERSION"},
        {"a runtime its package's own rule rejects", "jvmMinVersion=21\r\njvmVersion=17.0.9\r\n"
                                                    "jvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"runtime-version@1"}, "17.0.9 does not satisfy the package's rule jvmMinVersion=21 under the text rule"},
        {"the text rule rejects 17 against a minimum of 9", "jvmMinVersion=9\r\njvmVersion=17.0.9\r\n"
                                                           "jvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"runtime-version@1", "version-minimum@1"}, "jvmMinVersion=9 under the text rule"},
        {"the numeric rule accepts it", "jvmVersionRule=numeric\r\njvmMinVersion=9\r\njvmVersion=17.0.9\r\n"
                                        "jvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {}, ""},
        {"a numeric maximum below it", "jvmVersionRule=numeric\r\njvmMinVersion=9\r\njvmMaxVersion=11\r\n"
                                       "jvmVersion=17.0.9\r\njvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"runtime-version@2"}, "jvmMinVersion=9, jvmMaxVersion=11 under the numeric"},
        {"without a minimum the installer requires jvmVersion itself", "jvmMaxVersion=11\r\njvmVersion=17.0.9\r\n"
                                       "jvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"version-required@0"}, ""},
        {"no archive named: the line to add", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n", windowsRuntime(0x14c), 0,
         {"runtime-archive@0"}, "add the line jvmSelfExtractor=runtime-setup.exe"},
        {"an archive name with a slash", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\njvmSelfExtractor=jvm/setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"runtime-archive@3"}, "holds \"/\""},
        {"an archive that is no program", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\njvmSelfExtractor=jre.zip\r\n",
         windowsRuntime(0x14c), 0, {"runtime-archive@3"}, "does not end in .exe"},
        {"an absolute JVM home", std::string(PackedControl) + "jvmHomeDir=C:/jvm\r\n", windowsRuntime(0x14c), 0,
         {"runtime-home@5"}, "is a fixed folder"},
        {"a JVM home without ./", std::string(PackedControl) + "jvmHomeDir=jre\r\n", windowsRuntime(0x14c), 0,
         {"runtime-home@5"}, "write ./jre"},
        {"a JVM home below the folder", std::string(PackedControl) + "jvmHomeDir=./jre\r\n", windowsRuntime(0x14c), 0,
         {}, ""},
        {"jvmVersion other than the runtime's", "jvmMinVersion=11\r\njvmVersion=11.0.2\r\n"
                                                "jvmSelfExtractor=runtime-setup.exe\r\n",
         windowsRuntime(0x14c), 0, {"runtime-jvm-version@2"}, "write jvmVersion=17.0.9"},
    };
    // Not const, because making a reader needs a runtime that can be changed.
    for (Case &c : cases) {
        // Both additions go to the end of the text, so the row's own keys keep their line numbers.
        // They keep findings about a missing class or about the search keys out of the row's
        // results.
        std::string control = withLoaderCommand(c.control);
        if (control.find("jvmSearchKeys") == std::string::npos)
            control += ModernSearchLine;
        MemoryPackage package = controlAndJar(control);
        RuntimeChecked checked(package, c.runtime, c.installer64);
        std::vector<std::string> expected = c.findings;
        // The checker's findings come back sorted, so the expected ones are sorted too and a row
        // may list them in any order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked.kinds()) << c.name << "\n" << checked.texts();
        std::string texts = checked.texts();
        std::string wanted = c.textHas;
        // Walks the pieces between the bars. For "cannot run|32-bit Windows" (25 characters) the
        // first bar is at 10, giving "cannot run"; the search goes on at 11, finds no more bars
        // and takes the rest up to 25. Then at is 26 and the loop ends.
        for (size_t at = 0, bar; at <= wanted.size() && !wanted.empty(); at = bar + 1) {
            bar = wanted.find('|', at);
            // The last piece has no bar after it and runs to the end of the text.
            if (bar == std::string::npos)
                bar = wanted.size();
            EXPECT_NE(std::string::npos, texts.find(wanted.substr(at, bar - at))) << c.name << "\n" << texts;
        }
    }
}

// The same package is checked three times: without a runtime, with one, and with one while the
// archive's name is already in use. What the checker says about the archive must change each time.
TEST(RuntimeCheck, ArchiveIsMadeNotLookedFor)
{
    // A 32-bit runtime, since the 32-bit installer is the default of RuntimeChecked and an x64 one
    // would add a runtime-machine finding.
    MemoryPackage runtime = windowsRuntime(0x14c);
    MemoryPackage package = controlAndJar(std::string(PackedControl) + ModernSearchLine);
    {
        // without a runtime the archive must be in the package
        PackageCheck check;
        initPackageCheck(&check, "pkg");
        PackageFiles files = package.reader();
        // With no runtime setting the archive counts as an ordinary file of the package. The
        // package holds just qiv.control and install.jar, so runtime-setup.exe is missing.
        CheckOptions options = {1, nullptr, nullptr};
        checkPackageFiles(&files, &check, &options);
        // Must stop the test on a wrong count, because the next line reads the first finding.
        ASSERT_EQ(1u, check.findingCount);
        EXPECT_STREQ("missing-file", findingKindName(check.findings[0].kind));
        releasePackageCheck(&check);
    }
    {
        RuntimeChecked checked(package, runtime);
        EXPECT_EQ(std::vector<std::string>{}, checked.kinds()) << checked.texts();
        // The facts come from the runtime's own files: the version from its release file, the
        // machine from its launchers' headers.
        EXPECT_STREQ("17.0.9", checked.facts.version);
        EXPECT_EQ(0x14cu, checked.facts.machine);
        EXPECT_STREQ("x86 (32-bit)", checked.facts.machineName);
    }
    // a file of that name in the package would be replaced: refused
    package.add("Runtime-Setup.EXE", "old");
    RuntimeChecked taken(package, runtime);
    EXPECT_EQ(std::vector<std::string>{"runtime-archive@3"}, taken.kinds()) << taken.texts();
}

} // namespace
