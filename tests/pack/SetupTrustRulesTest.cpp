// What the setup program decides as it runs, as rules: the unpack folder's
// descriptor by the rights asked for and those the run has, and the command
// lines it hands on whole. Windows cannot be asked here (and Wine runs
// every process elevated and enforces no descriptor): the end-to-end tests
// show the environment and the refusals, these tables the choices.
#include <string>

#include <gtest/gtest.h>

#include "pack/PackPlan.h"
#include "pack/SetupCommandLine.h"
#include "pack/SetupRights.h"
#include "pack/SetupScript.h"

namespace {

TEST(SetupTrustRules, OwnerEntryOnlyForAStandardUsersRun)
{
    const std::string alone = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    const std::string withOwner = alone + "(A;OICI;FA;;;OW)";
    struct Case {
        PackRunAs runAs;
        bool elevated;
        const std::string &sddl;
    } cases[] = {
        {RunAsAdmin, true, alone},      {RunAsAdmin, false, alone},
        {RunAsUser, true, alone},       {RunAsUser, false, withOwner},
        {RunAsHighest, true, alone},    {RunAsHighest, false, withOwner},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.sddl, unpackFolderSddlFor(c.runAs, c.elevated)) << runAsName(c.runAs) << " elevated " << c.elevated;
}

// The choice is the running program's: a user or highest script holds both
// descriptors and takes one by $elevated, which .onInit decides before
// anything else; an admin script holds one.
TEST(SetupTrustRules, TheScriptChoosesTheDescriptorAsItRuns)
{
    PackFolderContent content;
    content.files = {"qiv.control"};
    PackAddedParts parts;
    parts.installer = "/dist/x86/installer.exe";
    parts.cleanup = "/dist/x86/cleanup.exe";
    parts.testClass = "/dist/java/TestJvm.class";
    PackPlan plan;
    std::string error;
    ASSERT_TRUE(planPackage(content, parts, &plan, &error)) << error;
    const std::string alone = "  StrCpy $9 \"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)\"\n";
    for (PackRunAs runAs : {RunAsAdmin, RunAsUser, RunAsHighest}) {
        SCOPED_TRACE(runAsName(runAs));
        std::string script = setupScript(plan, PackX86, "files", "setup.exe", "", runAs);
        std::string choice = runAs == RunAsAdmin ? alone
                                                 : alone + "  StrCmp $elevated 1 +2\n"
                                                           "  StrCpy $9 \"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)\"\n";
        size_t at = script.find(choice + "  System::Call \"advapi32::ConvertStringSecurityDescriptor");
        EXPECT_NE(std::string::npos, at) << script;
        size_t owner = script.find("(A;OICI;FA;;;OW)");
        EXPECT_EQ(runAs == RunAsAdmin, owner == std::string::npos);
        if (owner != std::string::npos)
            EXPECT_EQ(std::string::npos, script.find("(A;OICI;FA;;;OW)", owner + 1));
        size_t init = script.find("Function .onInit\n");
        // the plug-in folder first (no plug-in call, nothing that elevation
        // decides), then the elevation, before anything that depends on it
        size_t firstCall = script.find("  Call ", init);
        EXPECT_EQ(firstCall, script.find("  Call pluginsFolder\n", init));
        EXPECT_EQ(script.find("  Call ", firstCall + 1), script.find("  Call decideElevated\n", init));
        EXPECT_LT(script.find("  Call commandLineCheck\n", init), script.find("FunctionEnd", init));
    }
}

// The two limits (a line beyond either is refused with
// SetupCommandLineTooLongCode): the whole line as the system holds it, and
// installer.exe's line with the longest unpack folder name after $TEMP
// ("\tavrix-" + 10 + "-" + 2 + "-" + 11 characters), both at most the
// 1,023 characters of an NSIS string.
TEST(SetupTrustRules, CommandLinesThatReachInstallerExeWhole)
{
    EXPECT_EQ(22, SetupCommandLineTooLongCode);
    EXPECT_EQ(33, UnpackNameMostChars);
    EXPECT_EQ(std::string("\\tavrix-4294967295-99--2147483648").size(), (size_t)UnpackNameMostChars);
    // '"' + $TEMP + name + "\installer.exe" + '"' + ' ' + arguments
    EXPECT_EQ(std::string("\"C:\\T\\tavrix-4294967295-99--2147483648\\installer.exe\" -q").size(),
              installerLineChars(4, 2));
    struct Case {
        size_t whole, temp, arguments;
        bool fits;
    } cases[] = {
        {40, 30, 5, true},
        {1023, 30, 900, true},    // the whole line at the limit
        {1024, 30, 900, false},   // one beyond it
        {1500, 30, 900, false},   // cut: what $arguments holds looks short
        {990, 30, 943, true},     // installer.exe's line at the limit: 30 + 943 + 50
        {990, 30, 944, false},    // one beyond it
        {990, 260, 713, true},    // the longest temporary folder
        {990, 260, 714, false},
        {0, 0, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fits, commandLineFits(c.whole, c.temp, c.arguments))
            << c.whole << " " << c.temp << " " << c.arguments;
}

} // namespace
