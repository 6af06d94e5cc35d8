// Bad input to the wizard's launch: every case ends in a defined result and
// nothing is written past the argument vector.
#include "LaunchFixture.h"

#include "launch/ArgumentVector.h"

namespace {

class WizardBadInputTest : public LaunchTest {};

std::string repeat(const std::string &unit, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; i++)
        text += unit;
    return text;
}

TEST_F(WizardBadInputTest, SwitchesOfBlanksOnly)
{
    // 4999 blanks: 5000 empty words, none of which reaches the child
    install->control.set(ControlJvmExtraSwitches, repeat(" ", 4999).c_str());
    EXPECT_EQ(5 + 5000 + 3, install->countParameters(""));
    ASSERT_TRUE(install->runJavaInstaller(""));
    EXPECT_EQ((std::vector<std::string>{"javaw.exe", "-classpath", ".;install.jar", "com.tavrix.Wizard", "one", "two"}),
              childArgs());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " parameters: 5008"));
}

TEST_F(WizardBadInputTest, LoaderCommandWithRunsOfBlanks)
{
    std::string loader = "Main" + repeat(" ", 300) + "x" + repeat(" ", 7) + "y  ";
    install->control.set(ControlInstallParameters, loader.c_str());
    ASSERT_TRUE(install->runJavaInstaller(""));
    std::vector<std::string> args = childArgs();
    EXPECT_EQ((std::vector<std::string>{"javaw.exe", "-Xmx64m", "-Dtavrix.run=1", "-classpath", ".;install.jar", "Main",
                                        "x", "y"}),
              args);
}

TEST_F(WizardBadInputTest, TwoThousandWordsEach)
{
    std::string words = "w" + repeat(" w", 1999);
    install->control.set(ControlJvmExtraSwitches, words.c_str());
    install->control.set(ControlInstallParameters, ("Main" + repeat(" p", 1999)).c_str());
    EXPECT_EQ(5 + 2000 + 2000, install->countParameters(""));
    ASSERT_TRUE(install->runJavaInstaller(""));
    std::vector<std::string> args = childArgs();
    ASSERT_EQ(1u + 2000 + 2 + 2000, args.size());
    EXPECT_EQ(std::vector<std::string>(2000, "w"), std::vector<std::string>(args.begin() + 1, args.begin() + 2001));
    EXPECT_EQ("-classpath", args[2001]);
    EXPECT_EQ("Main", args[2003]);
    EXPECT_EQ(std::vector<std::string>(1999, "p"), std::vector<std::string>(args.begin() + 2004, args.end()));
}

// Every control parameter at its capacity, the classpath made of elements
// with blanks so that its quoted form grows: the child still reads it back.
TEST_F(WizardBadInputTest, EveryParameterAtCapacity)
{
    std::string classpath = repeat("a b;", 1249) + "install.jar";
    ASSERT_EQ(5007u, classpath.size());
    classpath.resize(ControlCapacities[ControlClasspath] - 1); // "...;a b;ins" as the control reader would cut it
    install->control.set(ControlClasspath, classpath.c_str());
    install->control.set(ControlJvmExtraSwitches, repeat("-Xs ", 1250).c_str());
    install->control.set(ControlClasspathSwitch, repeat("c", 999).c_str());
    install->control.set(ControlInstallParameters, repeat("lp ", 1700).c_str());
    install->quiet = 1;
    std::string details = "C:\\Long Folder\\" + repeat("d", 4000);
    ASSERT_TRUE(install->runJavaInstaller(details.c_str()));
    std::vector<std::string> args = childArgs();
    ASSERT_EQ(1u + 1250 + 2 + 1667 + 2, args.size());
    EXPECT_EQ(repeat("c", 999), args[1251]);
    EXPECT_EQ(classpath, args[1252]);
    EXPECT_EQ("-q", args[args.size() - 2]);
    EXPECT_EQ(details, args.back());
}

// The longest command line the platform takes runs; one byte more is
// refused with the reason text and starts nothing.
TEST_F(WizardBadInputTest, CommandLineLimit)
{
    install->propertiesInstall = 1;
    const std::string head = "javaw.exe -Xmx64m -Dtavrix.run=1 -classpath .;install.jar com.tavrix.Wizard one two -s ";
    std::string details(CommandLineLimit - 1 - head.size(), 'd');
    ASSERT_TRUE(install->runJavaInstaller(details.c_str()));
    ASSERT_EQ(1u, runs().size());
    EXPECT_EQ(details, childArgs().back());

    details += "d";
    EXPECT_FALSE(install->runJavaInstaller(details.c_str()));
    EXPECT_EQ(1u, runs().size()) << "nothing started";
    EXPECT_EQ(1, countLinesContaining("errors.log", " Error running JVM: Argument list exceeds 1024 bytes: false"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " Error running JVM: Argument list exceeds 1024 bytes: false"));
    // the display command line is cut to its 10000-byte buffer
    std::vector<std::string> lines = splitLines(readFileText("errors.log"));
    ASSERT_EQ(2u, lines.size());
    std::string prefix = " Unable to start  \"" + home + "\\bin\\javaw.exe\" javaw.exe -Xmx64m";
    EXPECT_EQ(prefix, lines[1].substr(24, prefix.size()));
    EXPECT_EQ(24u + 1 + 17 + 9999, lines[1].size());
}

TEST_F(WizardBadInputTest, FarBeyondTheLimit)
{
    install->quiet = 1;
    std::string details = "C:\\x " + repeat("z", 100000);
    EXPECT_FALSE(install->runJavaInstaller(details.c_str()));
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(1, countLinesContaining("errors.log", " Error running JVM: Argument list exceeds 1024 bytes: false"));
}

struct JvmPathCase {
    const char *name;
    std::string (*make)(const std::string &folder);
    const char *reason;
};

std::string missingFile(const std::string &folder) { return folder + "\\no jvm\\bin\\javaw.exe"; }
std::string textFile(const std::string &folder)
{
    makeFolders(folder + "\\text jvm\\bin");
    writeFileText(folder + "\\text jvm\\bin\\javaw.exe", "this is no program\r\n");
    return folder + "\\text jvm\\bin\\javaw.exe";
}
std::string emptyFile(const std::string &folder)
{
    makeFolders(folder + "\\empty\\bin");
    writeFileText(folder + "\\empty\\bin\\javaw.exe", "");
    return folder + "\\empty\\bin\\javaw.exe";
}
std::string aFolder(const std::string &folder)
{
    makeFolders(folder + "\\dir jvm\\bin\\javaw.exe");
    return folder + "\\dir jvm\\bin\\javaw.exe";
}
std::string emptyPath(const std::string &) { return ""; }

class JvmPathCases : public WizardBadInputTest, public ::testing::WithParamInterface<JvmPathCase> {};

TEST_P(JvmPathCases, JvmThatCannotStart)
{
    const JvmPathCase &c = GetParam();
    std::string path = c.make(folder->path());
    textCopy(install->jvmPath, PathCapacity, path.c_str());
    EXPECT_FALSE(install->runJavaInstaller(""));
    EXPECT_TRUE(runs().empty());
    std::vector<std::string> lines = splitLines(readFileText("errors.log"));
    ASSERT_EQ(2u, lines.size()) << readFileText("errors.log");
    EXPECT_EQ(std::string(" Error running JVM: ") + c.reason + ": false", lines[0].substr(24));
    std::string name = path.substr(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
    std::string expected = " Unable to start  \"" + path + "\" " + name + " -Xmx64m";
    EXPECT_EQ(expected, lines[1].substr(24, expected.size()));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " Unable to start  \""));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "execed with no reported errors"));
}

INSTANTIATE_TEST_SUITE_P(Launch, JvmPathCases,
                         ::testing::Values(JvmPathCase{"Missing", missingFile, "File or path is not found"},
                                           JvmPathCase{"TextFile", textFile,
                                                       "Specified file is not executable or has invalid "
                                                       "executable-file format"},
                                           JvmPathCase{"EmptyFile", emptyFile,
                                                       "Specified file is not executable or has invalid "
                                                       "executable-file format"},
                                           // Windows refuses a folder as access denied, Wine as a bad handle
                                           JvmPathCase{"Folder", aFolder, "Unknown error"},
                                           JvmPathCase{"EmptyPath", emptyPath, "File or path is not found"}),
                         [](const ::testing::TestParamInfo<JvmPathCase> &info) { return std::string(info.param.name); });

} // namespace
