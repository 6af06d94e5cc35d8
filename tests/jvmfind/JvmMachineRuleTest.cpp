// The machine rule of the search ("jvmMachine"): the values it takes, the
// passes it makes on each kind of Windows and which launchers a pass takes;
// and the rules of the folder search ("jvmSearchFolders"). Plain text, no
// platform calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/JvmSearchSettings.h"
#include "jvm/find/JvmFolderRules.h"
#include "jvm/find/JvmMachineRule.h"

namespace {

const unsigned X86 = MachineX86, X64 = MachineX64, Arm64 = MachineArm64;

// Starts from the defaults, so whatever the line does not set keeps its default value. The text
// buffer is not cleared first: with a note asked for, the store call must leave a terminated
// string even when it has nothing to report, and the tables read an empty note as "accepted".
JvmSearchSettings stored(const std::string &line, std::string *note = nullptr)
{
    JvmSearchSettings settings;
    defaultJvmSearchSettings(&settings);
    char text[300];
    storeJvmSearchLine(line.c_str(), &settings, text, sizeof text);
    if (note)
        *note = text;
    return settings;
}

// The first count entries in their stored order. The rows for any and native expect an empty
// vector, so count has to be 0 there as well.
std::vector<unsigned> listed(const JvmMachineSetting &setting)
{
    return std::vector<unsigned>(setting.machines, setting.machines + setting.count);
}

// Each row is stored into fresh settings and checked four ways: the parsed choice and list,
// whether a note was left, that the key counts as given, and the text written back from the
// setting.
TEST(JvmMachineRule, ValuesOfJvmMachine)
{
    struct {
        const char *line;
        JvmMachineChoice choice;
        // Compared in order, since the order of the list is the order of preference. A repeat
        // keeps its first place: x64,x64,x86,x64 gives X64, X86.
        std::vector<unsigned> machines;
        const char *described; // as the trace and the checker write it
        // True for a refused value: falling back to any must leave a note, while an accepted value
        // must leave none.
        bool noted;
    } cases[] = {
        {"jvmMachine=any", JvmMachineAny, {}, "any", false},
        {"jvmMachine=ANY", JvmMachineAny, {}, "any", false},
        {"jvmMachine=native", JvmMachineNative, {}, "native", false},
        {"jvmMachine=Native", JvmMachineNative, {}, "native", false},
        {"jvmMachine=x64", JvmMachineListed, {X64}, "x64", false},
        {"jvmMachine=arm64,x64", JvmMachineListed, {Arm64, X64}, "arm64,x64", false},
        {"jvmMachine=X86,ARM64,x64", JvmMachineListed, {X86, Arm64, X64}, "x86,arm64,x64", false},
        {"jvmMachine=x64,x64,x86,x64", JvmMachineListed, {X64, X86}, "x64,x86", false}, // a repeat counts once
        // one item the rule does not know refuses the whole value: any
        {"jvmMachine=arm64,amd64", JvmMachineAny, {}, "any", true},
        {"jvmMachine=x64, x86", JvmMachineAny, {}, "any", true}, // values are not trimmed
        {"jvmMachine=x64,", JvmMachineAny, {}, "any", true},
        {"jvmMachine=", JvmMachineAny, {}, "any", true},
        {"jvmMachine=native,x86", JvmMachineAny, {}, "any", true},
        {"jvmMachine=any,x86", JvmMachineAny, {}, "any", true},
        {"jvmMachine=x64x86", JvmMachineAny, {}, "any", true},
        {"jvmMachine=x64aaaaaaaaaaaaaaaaaaaaaaaaaa", JvmMachineAny, {}, "any", true},
    };
    for (const auto &c : cases) {
        std::string note;
        JvmSearchSettings settings = stored(c.line, &note);
        EXPECT_EQ(c.choice, settings.machine.choice) << c.line;
        EXPECT_EQ(c.machines, listed(settings.machine)) << c.line;
        EXPECT_EQ(c.noted, !note.empty()) << c.line << ": " << note;
        // Holds for the refused rows too: the flag records that a key was given, not that its
        // value was usable.
        EXPECT_EQ(1, settings.anyKey) << c.line;
        char text[64];
        describeJvmMachineSetting(&settings.machine, text, sizeof text);
        EXPECT_STREQ(c.described, text) << c.line;
    }
    // a later line wins, an unknown one falls back to any
    JvmSearchSettings settings = stored("jvmMachine=x64");
    // The settings already hold the x64 list here, so finding any proves that the refused line
    // replaced it. On fresh settings any would be the default and the check would show nothing.
    char note[100];
    storeJvmSearchLine("jvmMachine=ia64", &settings, note, sizeof note);
    EXPECT_EQ(JvmMachineAny, settings.machine.choice);
    EXPECT_NE(std::string::npos, std::string(note).find("jvmMachine")) << note;
}

// The folders are a set of bits, so unlike the machines their order in the value carries no
// meaning: javahome,vendors is described as vendors,javahome. An unknown item, a blank after the
// comma or none beside another item refuses the whole value, which leaves no folder to search.
TEST(JvmMachineRule, ValuesOfJvmSearchFolders)
{
    struct {
        const char *line;
        unsigned folders;
        const char *described;
        bool noted;
    } cases[] = {
        {"jvmSearchFolders=none", JvmFoldersNone, "none", false},
        {"jvmSearchFolders=vendors", JvmFoldersVendors, "vendors", false},
        {"jvmSearchFolders=JavaHome", JvmFoldersJavaHome, "javahome", false},
        {"jvmSearchFolders=javahome,vendors", JvmFoldersVendors | JvmFoldersJavaHome, "vendors,javahome", false},
        {"jvmSearchFolders=vendors,vendors", JvmFoldersVendors, "vendors", false},
        {"jvmSearchFolders=vendors,path", JvmFoldersNone, "none", true},
        {"jvmSearchFolders=vendors, javahome", JvmFoldersNone, "none", true},
        {"jvmSearchFolders=none,vendors", JvmFoldersNone, "none", true},
        {"jvmSearchFolders=", JvmFoldersNone, "none", true},
    };
    for (const auto &c : cases) {
        std::string note;
        JvmSearchSettings settings = stored(c.line, &note);
        EXPECT_EQ(c.folders, settings.folders) << c.line;
        EXPECT_EQ(c.noted, !note.empty()) << c.line << ": " << note;
        char text[64];
        describeJvmSearchFolders(settings.folders, text, sizeof text);
        EXPECT_STREQ(c.described, text) << c.line;
    }
}

TEST(JvmMachineRule, TheTraceLineNamesTheNewKeysOnlyWhenGiven)
{
    JvmSearchSettings settings = stored("jvmSearchKeys=modern");
    char text[300];
    describeJvmSearchSettings(&settings, text, sizeof text);
    EXPECT_STREQ("JVM search: keys modern, registry view own, version rule text, test time-out none", text);
    // A null buffer of size 0 means that the caller wants no note. Both calls add to the same
    // settings, so the keys value of the first line must still show in the second description.
    storeJvmSearchLine("jvmMachine=arm64,x64", &settings, nullptr, 0);
    storeJvmSearchLine("jvmSearchFolders=vendors,javahome", &settings, nullptr, 0);
    describeJvmSearchSettings(&settings, text, sizeof text);
    EXPECT_STREQ("JVM search: keys modern, registry view own, version rule text, test time-out none, "
                 "machine arm64,x64, folders vendors,javahome",
                 text);
}

// The four systems of the pass table: the native machine, then whether x64 programs run on it. The
// two ARM systems differ in that flag alone, so any difference between their columns comes from
// it.
const SystemMachine Win32 = {X86, false, "", ""};
const SystemMachine Win64 = {X64, true, "", ""};
const SystemMachine Win11Arm = {Arm64, true, "", ""};
const SystemMachine Win10Arm = {Arm64, false, "", ""};

// Parses the bare value, without the key name, and returns the passes in the order the search
// would make them. No pass gives an empty vector; the count must stay within
// JvmMachineListCapacity, the room in found.
std::vector<unsigned> passes(const char *value, const SystemMachine &system)
{
    JvmMachineSetting setting;
    EXPECT_TRUE(parseJvmMachineValue(value, &setting)) << value;
    unsigned found[JvmMachineListCapacity];
    unsigned count = jvmMachinePasses(&setting, &system, found);
    return std::vector<unsigned>(found, found + count);
}

TEST(JvmMachineRule, PassesOnEachKindOfWindows)
{
    struct {
        const char *value;
        // The expected passes per system. Take x64,arm64,x86: on Win10Arm x64 drops out because
        // the flag is false, which leaves Arm64, X86; on Win64 arm64 drops out, which leaves X64,
        // X86. An empty list means that nothing is tried, with no fallback to another machine.
        std::vector<unsigned> win32, win64, win11Arm, win10Arm;
    } cases[] = {
        // any: one pass that reads no header
        {"any", {0}, {0}, {0}, {0}},
        // native: the own machine, then what it emulates, as Windows prefers
        {"native", {X86}, {X64, X86}, {Arm64, X64, X86}, {Arm64, X86}},
        // a list in its own order; a machine the system does not run gets no pass
        {"arm64,x64", {}, {X64}, {Arm64, X64}, {Arm64}},
        {"x64", {}, {X64}, {X64}, {}},
        {"x86,x64", {X86}, {X86, X64}, {X86, X64}, {X86}},
        {"arm64", {}, {}, {Arm64}, {Arm64}},
        {"x64,arm64,x86", {X86}, {X64, X86}, {X64, Arm64, X86}, {Arm64, X86}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.win32, passes(c.value, Win32)) << c.value << " on x86";
        EXPECT_EQ(c.win64, passes(c.value, Win64)) << c.value << " on x64";
        EXPECT_EQ(c.win11Arm, passes(c.value, Win11Arm)) << c.value << " on Windows 11 on ARM";
        EXPECT_EQ(c.win10Arm, passes(c.value, Win10Arm)) << c.value << " on Windows 10 on ARM";
    }
}

TEST(JvmMachineRule, APassTakesOnlyItsMachinesLaunchers)
{
    // Besides the three machines that have a pass, the list holds values that no pass asks for and
    // the unknown machine. A pass for a named machine must refuse those too, so a launcher whose
    // header cannot be read is taken by the pass of any alone.
    const unsigned launchers[] = {X86, X64, Arm64, MachineArm, 0x1234, MachineUnknown};
    for (unsigned pass : {X86, X64, Arm64})
        for (unsigned launcher : launchers)
            EXPECT_EQ(launcher == pass ? JvmMachineTaken : JvmMachineOther, jvmMachineVerdict(pass, launcher))
                << std::hex << pass << " " << launcher;
    // the pass of "any" takes everything, an unreadable header too
    for (unsigned launcher : launchers)
        EXPECT_EQ(JvmMachineTaken, jvmMachineVerdict(MachineUnknown, launcher));
}

TEST(JvmFolderRules, VendorFolderNamesAndTheirOrder)
{
    // Found by name, so the test does not depend on the table's order. The assertion after the
    // loop stops the test before a missing entry would be dereferenced.
    const JvmVendorFolder *microsoft = nullptr;
    const JvmVendorFolder *adoptium = nullptr;
    for (const JvmVendorFolder &vendor : JvmVendorFolders) {
        if (std::string(vendor.name) == "Microsoft")
            microsoft = &vendor;
        if (std::string(vendor.name) == "Eclipse Adoptium")
            adoptium = &vendor;
    }
    ASSERT_TRUE(microsoft && adoptium);
    // Microsoft's entry asks for the prefix jdk- in any letter case, hyphen included, so a bare
    // jdk fails. Adoptium's takes the jre- name as well, but still refuses the empty name and the
    // two dot entries that a Windows folder listing returns.
    EXPECT_TRUE(jvmFolderNameFits(microsoft, "jdk-17.0.9.8-hotspot"));
    EXPECT_TRUE(jvmFolderNameFits(microsoft, "JDK-21"));
    EXPECT_FALSE(jvmFolderNameFits(microsoft, "Edge"));
    EXPECT_FALSE(jvmFolderNameFits(microsoft, "jdk"));
    EXPECT_TRUE(jvmFolderNameFits(adoptium, "jre-8.0.392.8-hotspot"));
    EXPECT_FALSE(jvmFolderNameFits(adoptium, "."));
    EXPECT_FALSE(jvmFolderNameFits(adoptium, ".."));
    EXPECT_FALSE(jvmFolderNameFits(adoptium, ""));

    std::vector<std::string> names = {"jdk-8.0.392.8", "jdk-17.0.9+9", "jdk1.8.0_392", "jdk-21.0.1+12",
                                      "jdk-17.0.10+7", "jdk-11", "no-number"};
    // These point into the strings of names, which must stay alive and unresized until the sorted
    // copy is made. The sort reorders the pointers, so its result is read from here and not from
    // names.
    std::vector<char *> pointers;
    for (std::string &name : names)
        pointers.push_back(&name[0]);
    // Versions compare number by number, not as text: 17.0.10 comes before 17.0.9, although the
    // character 1 sorts below 9.
    sortJvmFolderNames(pointers.data(), pointers.size());
    std::vector<std::string> sorted(pointers.begin(), pointers.end());
    // highest first; a name without a number last; 1.8 is 8, and 8.0.392.8 is above 8.0.392
    EXPECT_EQ((std::vector<std::string>{"jdk-21.0.1+12", "jdk-17.0.10+7", "jdk-17.0.9+9", "jdk-11", "jdk-8.0.392.8",
                                        "jdk1.8.0_392", "no-number"}),
              sorted);
}

TEST(JvmFolderRules, TheFolderJavaHomeNames)
{
    struct {
        const char *value;
        bool taken;
        const char *home;
    } cases[] = {
        {"C:\\jdk-17", true, "C:\\jdk-17"},
        {"C:\\jdk-17\\", true, "C:\\jdk-17"},
        {"C:\\jdk-17\\\\", true, "C:\\jdk-17"},
        {"\"C:\\Program Files\\Java\\jdk-17\"", true, "C:\\Program Files\\Java\\jdk-17"},
        {"  \"C:\\Program Files\\Java\\jdk-17\\\" ", true, "C:\\Program Files\\Java\\jdk-17"},
        {"C:\\", true, "C:\\"},
        {"", false, ""},
        {"   ", false, ""},
        {"\"\"", false, ""},
    };
    for (const auto &c : cases) {
        // Not initialised, so the rows that are refused also check that the function writes an
        // empty string.
        char home[64];
        EXPECT_EQ(c.taken, javaHomeFolder(c.value, home, sizeof home)) << c.value;
        EXPECT_STREQ(c.home, home) << c.value;
    }
    // The path needs 15 bytes with its terminator and 8 are given. It must be refused and the
    // buffer emptied, not cut short, since a shortened path would name a different folder.
    char small[8];
    EXPECT_FALSE(javaHomeFolder("C:\\a-long-home", small, sizeof small));
    EXPECT_STREQ("", small);
}

} // namespace
