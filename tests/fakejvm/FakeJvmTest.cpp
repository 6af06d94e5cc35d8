// The fake JVM itself: started through the same spawn call the product uses.
#include <process.h>

#include "FakeJvm.h"
#include "TestSupport.h"

namespace {

// Runs the fake JVM as a real child process and checks what it leaves behind. A test builds a home
// with its launchers and settings, starts one from the bin folder and waits, then compares the
// exit code, the files in the current folder and the recorded run.
class FakeJvmTest : public SandboxTest {};

TEST_F(FakeJvmTest, TestRunWritesTheVersionIntoTheFolderOfItsLastArgument)
{
    std::string home = folder->file("jre");
    FakeJvm::createHome(home, {"java.exe"}, {{"version", "1.6.0_45"}, {"testExit", "3"}});
    std::string launcher = home + "\\bin\\java.exe";
    const char *argv[] = {"java.exe", "-classpath", ".", "TestJvm", folder->path().c_str(), NULL};
    intptr_t code = _spawnv(_P_WAIT, launcher.c_str(), argv);
    EXPECT_EQ(3, code);
    EXPECT_EQ("1.6.0_45\r\n", readFileText("jvmGood.txt"));
    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("test", runs[0].mode);
    // The program name in argv[0] is counted, so four real arguments make five.
    EXPECT_EQ(5u, runs[0].args.size());
}

TEST_F(FakeJvmTest, WizardRunRecordsWhatItReceivedAndProvesItsStart)
{
    std::string home = folder->file("jre");
    FakeJvm::createHome(home, {"javaw.exe"}, {{"wizardExit", "7"}, {"nativeTempJvmDir", "C:/x"}});
    std::string launcher = home + "\\bin\\javaw.exe";
    _putenv("CLASSPATH=somewhere");
    // _spawnv joins the arguments with blanks and adds no quotes, so the quotes written here keep
    // "a b" together as args[3].
    const char *argv[] = {"javaw.exe", "-cp", ".;install.jar", "\"a b\"", "c", NULL};
    intptr_t code = _spawnv(_P_WAIT, launcher.c_str(), argv);
    // Removed right after the child has ended, so that later runs do not inherit it.
    _putenv("CLASSPATH=");
    EXPECT_EQ(7, code);
    EXPECT_TRUE(fileExists("__qivwizard.sem"));
    EXPECT_NE(std::string::npos, readFileText("native.properties").find("nativeTempJvmDir=C:/x"));
    std::vector<FakeJvmRun> runs = FakeJvm::runs(home);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("wizard", runs[0].mode);
    EXPECT_TRUE(runs[0].classpathSet);
    EXPECT_EQ(folder->path(), runs[0].cwd);
    ASSERT_EQ(5u, runs[0].args.size());
    EXPECT_EQ("a b", runs[0].args[3]);
}

} // namespace
