// The wizard's command line as the child process parsed it: the platform
// joins the vector's entries with single blanks and the child splits the
// line again, so these tests look at what the fake JVM recorded.
#include "LaunchFixture.h"

#include "launch/ArgumentVector.h"
#include "launch/WizardArguments.h"

namespace {

class WizardCommandLineTest : public LaunchTest {};

std::vector<std::string> concat(std::vector<std::string> head, const std::vector<std::string> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(WizardCommandLineTest, TenEntryExampleReachesTheWizard)
{
    EXPECT_EQ(10, install->countParameters(""));
    ASSERT_TRUE(install->runJavaInstaller(""));

    std::vector<FakeJvmRun> all = runs();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ("wizard", all[0].mode);
    EXPECT_EQ(exampleArgs(), all[0].args);
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " parameters: 10"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install switches: -Xmx64m -Dtavrix.run=1"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " class path switch: -classpath"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " classpath: .;install.jar"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install parameters: com.tavrix.Wizard one two"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log",
                                      " java installer launch command: javaw.exe -Xmx64m -Dtavrix.run=1 -classpath "
                                      ".;install.jar com.tavrix.Wizard one two"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " Java wizard launched successfully"));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "install details:"));
}

struct SwitchCase {
    const char *name;
    Flag quiet;
    Flag properties;
    const char *details;
    std::vector<std::string> added; // what follows the example's words
    int parameters;
};

class SwitchCases : public WizardCommandLineTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchCases, SwitchAndDetailsFollowTheLoaderWords)
{
    const SwitchCase &c = GetParam();
    install->quiet = c.quiet;
    install->propertiesInstall = c.properties;
    EXPECT_EQ(c.parameters, install->countParameters(c.details));
    ASSERT_TRUE(install->runJavaInstaller(c.details));
    EXPECT_EQ(concat(exampleArgs(), c.added), childArgs());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " parameters: " + std::to_string(c.parameters)));
}

INSTANTIATE_TEST_SUITE_P(
    Launch, SwitchCases,
    ::testing::Values(
        SwitchCase{"PropertiesWithBlankPath", 0, 1, "C:\\My Props\\install.properties",
                   {"-s", "C:\\My Props\\install.properties"}, 12},
        SwitchCase{"QuietWithoutBlank", 1, 0, "C:\\props.txt", {"-q", "C:\\props.txt"}, 12},
        SwitchCase{"BothSwitchesGiveQuiet", 1, 1, "C:\\Temp Files\\a.properties",
                   {"-q", "C:\\Temp Files\\a.properties"}, 12},
        // a switch without details reaches the wizard alone
        SwitchCase{"QuietWithEmptyDetails", 1, 0, "", {"-q"}, 11},
        SwitchCase{"PropertiesWithEmptyDetails", 0, 1, "", {"-s"}, 11},
        SwitchCase{"BothSwitchesWithEmptyDetails", 1, 1, "", {"-q"}, 11},
        SwitchCase{"DetailsWithoutSwitch", 0, 0, "C:\\ignored.properties", {}, 10},
        // a folder with a blank and a trailing back slash: the closing quote
        // must not be read as an escaped quote
        SwitchCase{"TrailingBackSlash", 0, 1, "C:\\My Props\\", {"-s", "C:\\My Props\\"}, 12},
        SwitchCase{"TwoTrailingBackSlashes", 0, 1, "C:\\My Props\\\\", {"-s", "C:\\My Props\\\\"}, 12},
        // a details text holding a double quote is passed unchanged, so the
        // child reads it by its own quoting rules
        SwitchCase{"DetailsQuotedByTheUser", 0, 1, "\"C:\\My Props\\a.properties\"",
                   {"-s", "C:\\My Props\\a.properties"}, 12},
        SwitchCase{"DetailsWithQuoteInside", 0, 1, "name=\"a b\"", {"-s", "name=a b"}, 12}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

TEST_F(WizardCommandLineTest, BuiltSwitchAndQuotedDetailsTraced)
{
    install->propertiesInstall = 1;
    ASSERT_TRUE(install->runJavaInstaller("C:\\My Props\\install.properties"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install details: C:\\My Props\\install.properties"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " added -s"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " details: \"C:\\My Props\\install.properties\""));
}

TEST_F(WizardCommandLineTest, EmptyLoaderCommandLeavesNothingAfterTheClasspath)
{
    install->control.set(ControlInstallParameters, "");
    EXPECT_EQ(7, install->countParameters(""));
    ASSERT_TRUE(install->runJavaInstaller(""));
    // the built vector holds one empty entry after the classpath; joined it
    // is a trailing blank and the child sees no argument for it
    EXPECT_EQ((std::vector<std::string>{"javaw.exe", "-Xmx64m", "-Dtavrix.run=1", "-classpath", ".;install.jar"}),
              childArgs());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " install parameters: "));

    char **argv = buildWizardArguments(*install, "");
    ASSERT_NE(nullptr, argv);
    ASSERT_NE(nullptr, argv[5]);
    EXPECT_STREQ("", argv[5]);
    EXPECT_EQ(nullptr, argv[6]);
    freeArgumentVector(argv);
}

TEST_F(WizardCommandLineTest, EmptySwitchesAndClasspathSwitch)
{
    install->control.set(ControlJvmExtraSwitches, "");
    install->control.set(ControlClasspathSwitch, "");
    install->control.set(ControlInstallParameters, "Main");
    EXPECT_EQ(6, install->countParameters(""));
    ASSERT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ((std::vector<std::string>{"javaw.exe", ".;install.jar", "Main"}), childArgs());
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "install switches:"));
}

TEST_F(WizardCommandLineTest, SecondLaunchGetsTheIdenticalVector)
{
    install->propertiesInstall = 1;
    settings({{"wizardSem", "no"}});
    const char *details = "C:\\My Props\\install.properties";
    EXPECT_FALSE(install->runJavaInstaller(details));
    settings({});
    EXPECT_TRUE(install->runJavaInstaller(details));

    std::vector<FakeJvmRun> all = runs();
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(all[0].args, all[1].args);
    EXPECT_EQ(all[0].cmdline, all[1].cmdline);
    EXPECT_EQ(concat(exampleArgs(), {"-s", details}), all[1].args);
    // the control parameters keep their values
    EXPECT_STREQ("-Xmx64m -Dtavrix.run=1", install->control.jvmExtraSwitches());
    EXPECT_STREQ("com.tavrix.Wizard one two", install->control.installParameters());
    EXPECT_STREQ(".;install.jar", install->control.classpath());
}

// Entries whose meaning the join can change. Each row: control values and
// what the child receives after "javaw.exe".
struct JoinCase {
    const char *name;
    const char *switches;
    const char *classpathSwitch;
    const char *classpath;
    const char *loader;
    std::vector<std::string> child;
};

class JoinCases : public WizardCommandLineTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinCases, ChildReadsTheLine)
{
    const JoinCase &c = GetParam();
    install->control.set(ControlJvmExtraSwitches, c.switches);
    install->control.set(ControlClasspathSwitch, c.classpathSwitch);
    install->control.set(ControlClasspath, c.classpath);
    install->control.set(ControlInstallParameters, c.loader);
    ASSERT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ(concat({"javaw.exe"}, c.child), childArgs()) << runs().back().cmdline;
}

INSTANTIATE_TEST_SUITE_P(
    Launch, JoinCases,
    ::testing::Values(
        // a classpath element with a blank arrives as one argument
        JoinCase{"ClasspathElementWithBlank", "", "-cp", ".;C:\\My Files\\install.jar", "Main",
                 {"-cp", ".;C:\\My Files\\install.jar", "Main"}},
        JoinCase{"SeveralElementsWithBlanks", "", "-cp", "C:\\A B\\x.jar;lib\\y.jar;C:\\C  D\\install.jar", "Main",
                 {"-cp", "C:\\A B\\x.jar;lib\\y.jar;C:\\C  D\\install.jar", "Main"}},
        JoinCase{"ElementWithBlankEndsInBackSlash", "", "-cp", "C:\\My Classes\\;install.jar", "Main",
                 {"-cp", "C:\\My Classes\\;install.jar", "Main"}},
        JoinCase{"LastElementWithBlankEndsInBackSlash", "", "-cp", "install.jar;C:\\My Classes\\", "Main",
                 {"-cp", "install.jar;C:\\My Classes\\", "Main"}},
        // with a blank, empty elements at the ends are dropped
        JoinCase{"EmptyEndElementsDropped", "", "-cp", ";.;C:\\A B\\install.jar;", "Main",
                 {"-cp", ".;C:\\A B\\install.jar", "Main"}},
        // without a blank the classpath is handed over unchanged
        JoinCase{"NoBlankUnchanged", "", "-cp", ";.;install.jar;", "Main", {"-cp", ";.;install.jar;", "Main"}},
        // a classpath the package quoted itself keeps its quoting
        JoinCase{"ClasspathQuotedByThePackage", "", "-cp", "\".;C:\\My Files\\install.jar\"", "Main",
                 {"-cp", ".;C:\\My Files\\install.jar", "Main"}},
        // split words are joined back with the same single blanks, so quotes
        // inside the switches and the loader command group as written
        JoinCase{"QuotedSwitchValue", "-Dname=\"a b\" -Xmx8m", "-cp", ".;install.jar", "Main",
                 {"-Dname=a b", "-Xmx8m", "-cp", ".;install.jar", "Main"}},
        JoinCase{"QuotedLoaderArgument", "", "-cp", ".;install.jar", "Main \"two words\" x",
                 {"-cp", ".;install.jar", "Main", "two words", "x"}},
        // runs of blanks give empty words that the child never sees
        JoinCase{"RunsOfBlanks", "-Xa   -Xb", "-cp", ".;install.jar", "Main    x", {"-Xa", "-Xb", "-cp", ".;install.jar", "Main", "x"}},
        // what a package must avoid: an unbalanced quote swallows the rest
        JoinCase{"UnbalancedQuoteSwallowsTheRest", "-Dx=\"open", "-cp", ".;install.jar", "Main",
                 {"-Dx=open -cp .;install.jar Main"}},
        // a back slash before a double quote makes the quote literal
        JoinCase{"BackSlashBeforeQuote", "", "-cp", ".;install.jar", "Main a\\\"b", {"-cp", ".;install.jar", "Main", "a\"b"}},
        // a classpath switch with a blank becomes two arguments
        JoinCase{"ClasspathSwitchWithBlank", "", "-cp x", ".;install.jar", "Main", {"-cp", "x", ".;install.jar", "Main"}},
        // a tab separates arguments in the child although the vector splits at blanks only
        JoinCase{"TabInLoaderCommand", "", "-cp", ".;install.jar", "Main\tx", {"-cp", ".;install.jar", "Main", "x"}}),
    [](const ::testing::TestParamInfo<JoinCase> &info) { return std::string(info.param.name); });

} // namespace
