// Running external programs: the fake JVM, copied as "setup.exe" into a
// folder with a blank, plays the program and records what it received.
#include "FakeJvm.h"
#include "TestSupport.h"

#include <direct.h>

#include <chrono>

#include "launch/ExecCommand.h"

namespace {

class ExecCommandTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        home = folder->file("Program Files\\Tool");
        FakeJvm::createHome(home, {"setup.exe"});
        program = home + "\\bin\\setup.exe";
        writeFileText("jinstall.log", "");
    }
    std::vector<FakeJvmRun> runs() const { return FakeJvm::runs(home); }
    std::string home;
    std::string program;
};

std::string formatted(ExecCommand &exec, const std::string &command)
{
    std::vector<char> output(command.size() + 10, 'X');
    EXPECT_TRUE(exec.formatCommand(command.c_str(), output.data()));
    return output.data();
}

TEST_F(ExecCommandTest, FormatCommandQuotesAPathWithBlanks)
{
    ExecCommand exec;
    EXPECT_EQ("C:\\jre\\setup.exe", formatted(exec, "C:\\jre\\setup.exe"));
    EXPECT_EQ("\"C:\\Program Files\\setup.exe\"", formatted(exec, "C:\\Program Files\\setup.exe"));
    EXPECT_EQ("\"C:\\Program Files\\setup.exe\"", formatted(exec, "\"C:\\Program Files\\setup.exe\""));
    EXPECT_EQ("\"C:\\a b", formatted(exec, "\"C:\\a b"));
    EXPECT_EQ("", formatted(exec, ""));
    EXPECT_EQ("\" \"", formatted(exec, " "));
    EXPECT_FALSE(fileExists("jdebug.log")) << "the formatter's trace is written only when its file exists";

    writeFileText("jdebug.log", "");
    formatted(exec, "C:\\Program Files\\setup.exe");
    EXPECT_EQ(1, countLinesContaining("jdebug.log", " formattedCommand \"C:\\Program Files\\setup.exe\""));
    EXPECT_EQ(0, countLinesContaining("jinstall.log", "formattedCommand"));
}

struct ArgumentCase {
    const char *name;
    const char *arguments;               // null for none
    std::vector<std::string> afterProgram; // as the child parsed them
};

class ArgumentCases : public ExecCommandTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentCases, ChildReceivesTheWords)
{
    const ArgumentCase &c = GetParam();
    ExecCommand exec;
    EXPECT_TRUE(exec.execCommand(program.c_str(), c.arguments));
    std::vector<FakeJvmRun> all = runs();
    ASSERT_EQ(1u, all.size());
    std::vector<std::string> expected{program};
    expected.insert(expected.end(), c.afterProgram.begin(), c.afterProgram.end());
    EXPECT_EQ(expected, all[0].args) << all[0].cmdline;
    EXPECT_EQ(currentFolder(), all[0].cwd);
}

INSTANTIATE_TEST_SUITE_P(Exec, ArgumentCases,
                         ::testing::Values(ArgumentCase{"NoArguments", nullptr, {}},
                                           ArgumentCase{"EmptyArguments", "", {}},
                                           ArgumentCase{"TwoWords", "a b", {"a", "b"}},
                                           // the empty word between two blanks never reaches the child
                                           ArgumentCase{"TwoBlanks", "a  b", {"a", "b"}},
                                           ArgumentCase{"QuotedWords", "-d \"C:\\x y\"", {"-d", "C:\\x y"}},
                                           ArgumentCase{"ManyWords", "1 2 3 4 5 6 7 8 9 10",
                                                        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}),
                         [](const ::testing::TestParamInfo<ArgumentCase> &info) { return std::string(info.param.name); });

TEST_F(ExecCommandTest, TracesEachStep)
{
    ExecCommand exec;
    EXPECT_TRUE(exec.execCommand(program.c_str(), "a b"));
    std::string quoted = "\"" + program + "\"";
    std::vector<std::string> lines = splitLines(readFileText("jinstall.log"));
    ASSERT_EQ(5u, lines.size()) << readFileText("jinstall.log");
    EXPECT_EQ(" Formatting command " + program, lines[0].substr(24));
    EXPECT_EQ(" New formatted command " + quoted, lines[1].substr(24));
    EXPECT_EQ(" Starting to invoke command " + quoted, lines[2].substr(24));
    EXPECT_EQ(" about to execute command: " + quoted, lines[3].substr(24));
    EXPECT_EQ(" Command started ok: true", lines[4].substr(24));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(ExecCommandTest, CommandAlreadyQuotedRuns)
{
    ExecCommand exec;
    EXPECT_TRUE(exec.execCommand(("\"" + program + "\"").c_str(), "x"));
    ASSERT_EQ(1u, runs().size());
    EXPECT_EQ((std::vector<std::string>{program, "x"}), runs()[0].args);
}

TEST_F(ExecCommandTest, CommandWithoutBlankRuns)
{
    FakeJvm::createHome(folder->file("tool"), {"setup.exe"});
    ExecCommand exec;
    EXPECT_TRUE(exec.execCommand(folder->file("tool\\bin\\setup.exe").c_str(), NULL));
    std::vector<FakeJvmRun> all = FakeJvm::runs(folder->file("tool"));
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(folder->file("tool\\bin\\setup.exe"), all[0].cmdline);
}

struct ExitCase {
    const char *name;
    const char *exitCode;
    bool result;
};

class ExitCases : public ExecCommandTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCases, ExitCodeIsNotExamined)
{
    const ExitCase &c = GetParam();
    FakeJvm::writeSettings(home, {{"wizardExit", c.exitCode}});
    ExecCommand exec;
    EXPECT_EQ(c.result, exec.execCommand(program.c_str(), NULL) != 0);
    EXPECT_EQ(1u, runs().size());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", c.result ? " Command started ok: true" : " Command started ok: false"));
    if (c.result) {
        EXPECT_FALSE(fileExists("errors.log"));
    } else {
        // -1 reads as a failure to start; the error number is whatever the
        // runtime library left (0 on Windows, ENOENT under Wine)
        std::vector<std::string> lines = splitLines(readFileText("errors.log"));
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(" Unable to execute command: \"" + program + "\"", lines[0].substr(24));
        EXPECT_EQ(std::string(20, ' ') + "result -1", lines[1].substr(24));
        EXPECT_EQ(std::string(21, ' ') + "errno ", lines[2].substr(24, 27));
    }
}

INSTANTIATE_TEST_SUITE_P(Exec, ExitCases,
                         ::testing::Values(ExitCase{"Zero", "0", true}, ExitCase{"Five", "5", true},
                                           ExitCase{"MinusTwo", "-2", true}, ExitCase{"MinusOne", "-1", false}),
                         [](const ::testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

struct FailCase {
    const char *name;
    const char *file;     // relative to the test folder
    const char *contents; // null: no file
    int errorNumber;
};

class FailCases : public ExecCommandTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailCases, ProgramThatCannotStart)
{
    const FailCase &c = GetParam();
    std::string path = folder->file(c.file);
    if (c.contents) {
        makeFolders(path.substr(0, path.find_last_of('\\')));
        writeFileText(path, c.contents);
    }
    ExecCommand exec;
    EXPECT_FALSE(exec.execCommand(path.c_str(), "a b"));
    std::string shown = path.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
    std::vector<std::string> lines = splitLines(readFileText("errors.log"));
    ASSERT_EQ(3u, lines.size()) << readFileText("errors.log");
    EXPECT_EQ(" Unable to execute command: " + shown, lines[0].substr(24));
    EXPECT_EQ(std::string(20, ' ') + "result -1", lines[1].substr(24));
    EXPECT_EQ(std::string(21, ' ') + "errno " + std::to_string(c.errorNumber), lines[2].substr(24));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " Unable to execute command: " + shown));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " Command started ok: false"));
}

INSTANTIATE_TEST_SUITE_P(Exec, FailCases,
                         ::testing::Values(FailCase{"Missing", "missing.exe", nullptr, ENOENT},
                                           FailCase{"MissingWithBlank", "no dir\\j2re setup.exe", nullptr, ENOENT},
                                           FailCase{"TextFile", "text\\setup.exe", "no program\r\n", ENOEXEC}),
                         [](const ::testing::TestParamInfo<FailCase> &info) { return std::string(info.param.name); });

// A caller that changes the current folder sets absolute file names first.
TEST_F(ExecCommandTest, SetFileNamesFollowTheCaller)
{
    std::string errors = folder->file("errors.log");
    std::string trace = folder->file("jinstall.log");
    makeFolders(folder->file("jvm"));
    writeFileText(folder->file("jvm\\jinstall.log"), "");
    ExecCommand exec;
    exec.setErrorsFilename(errors.c_str());
    exec.setTraceFilename(trace.c_str());
    ASSERT_EQ(0, _chdir(folder->file("jvm").c_str()));
    EXPECT_FALSE(exec.execCommand("missing.exe", NULL));
    EXPECT_TRUE(exec.execCommand(program.c_str(), NULL));
    ASSERT_EQ(0, _chdir(folder->path().c_str()));
    EXPECT_EQ(3u, splitLines(readFileText(errors)).size());
    EXPECT_EQ(1, countLinesContaining(trace, " Command started ok: false"));
    EXPECT_EQ(1, countLinesContaining(trace, " Command started ok: true"));
    EXPECT_FALSE(fileExists(folder->file("jvm\\errors.log")));
    EXPECT_EQ("", readFileText(folder->file("jvm\\jinstall.log")));
    EXPECT_EQ(folder->file("jvm"), runs().back().cwd);
}

TEST_F(ExecCommandTest, FileNamesAreCutToTheirCapacity)
{
    ExecCommand exec;
    EXPECT_STREQ("jinstall.log", exec.getTraceFilename());
    EXPECT_STREQ("errors.log", exec.getErrorsFilename());
    std::string longName(6000, 'n');
    exec.setTraceFilename(longName.c_str());
    exec.setErrorsFilename(longName.c_str());
    EXPECT_EQ(5000u, strlen(exec.getTraceFilename()));
    EXPECT_EQ(5000u, strlen(exec.getErrorsFilename()));
}

TEST_F(ExecCommandTest, WaitsUntilTheProgramEnds)
{
    FakeJvm::writeSettings(home, {{"sleepMs", "1200"}});
    ExecCommand exec;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(exec.execCommand(program.c_str(), NULL));
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(elapsed.count(), 1200);
    EXPECT_TRUE(fileExists("__qivwizard.sem")) << "the program had finished its work";
}

TEST_F(ExecCommandTest, TooLongCommandLineStartsNothing)
{
    ExecCommand exec;
    std::string arguments(40000, 'a');
    EXPECT_FALSE(exec.execCommand(program.c_str(), arguments.c_str()));
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(1, countLinesContaining("errors.log", std::string(21, ' ') + "errno 7"));
}

} // namespace
