// qivcheck as the Linux program, run on package folders on disk: the copy
// built under the sanitizers for every case, and the shipped one
// (dist/linux/qivcheck) on the demo's package. Native only.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// Exit code and merged output of one shell command. An exitCode of -1 means there was none,
// because popen failed or the shell did not end normally.
struct ProgramRun {
    int exitCode;
    std::string output;
};

ProgramRun runProgram(const std::string &command)
{
    ProgramRun run = {-1, ""};
    // popen hands the text to the shell, so paths must come through quoted(). The redirection is
    // appended at the end, so in a pipeline it applies to the last command only.
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    // Reads to the end before pclose, so the child can write more than the pipe holds. Appending
    // by count keeps zero bytes in the output.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, which is written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string quoted(const std::string &text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// An ASSERT needs a function that returns void, and it leaves this helper alone: the calling test
// goes on, with the failure recorded.
void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

class QivcheckToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/qivcheck-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
    }
    void TearDown() override { runProgram("rm -rf " + quoted(folder)); }

    // The demo's package as it lies unpacked, in a folder whose name holds a blank.
    std::string demoPackage()
    {
        std::string package = folder + "/demo package";
        // mkdir makes one level at a time, so the package folder has to come before META-INF.
        mkdir(package.c_str(), 0755);
        mkdir((package + "/META-INF").c_str(), 0755);
        writeFile(package + "/qiv.control", "# Tavrix demo package: any JVM from 1.8 on runs the console wizard\r\n"
                                            "jvmMinVersion=1.8\r\njvmClasspathSwitch=-cp\r\n"
                                            "loaderJavaCommand=tavrix.demo.Wizard\r\n");
        for (const char *name : {"install.jar", "TestJvm.class", "cleanup.exe", "installer.exe", "readme.txt"})
            writeFile(package + "/" + name, "x");
        writeFile(package + "/startdir.txt", "C:\\TavrixDemo\\Downloads\r\n");
        writeFile(package + "/META-INF/MANIFEST.MF",
                  "Manifest-Version: 1.0\r\n\r\nName: TestJvm.class\r\n\r\nName: readme.txt\r\n\r\n");
        return package;
    }
    std::string folder;
};

TEST_F(QivcheckToolTest, ShippedProgramOnTheDemoPackage)
{
    std::string package = demoPackage();
    ProgramRun run = runProgram(std::string(TAVRIX_QIVCHECK_SHIPPED) + " " + quoted(package));
    EXPECT_EQ(0, run.exitCode) << run.output;
    // The line ends on both sides of the text require it to be a whole line of the report, not
    // part of a longer one.
    EXPECT_NE(std::string::npos, run.output.find("\nno findings: the package reads as its control file says\n"))
        << run.output;
}

TEST_F(QivcheckToolTest, ExitCodesAndReports)
{
    std::string package = demoPackage();
    const std::string program = TAVRIX_QIVCHECK_PROGRAM;
    // Windows finds files without regard to letter case; so does the checker here
    ASSERT_EQ(0, rename((package + "/install.jar").c_str(), (package + "/Install.JAR").c_str()));
    // The files are now Install.JAR and meta-inf, yet the report below must still name
    // META-INF\MANIFEST.MF, the spelling the package format uses.
    ASSERT_EQ(0, rename((package + "/META-INF").c_str(), (package + "/meta-inf").c_str()));
    // This entry climbs two folders up and out of the package, which is an error and gives exit
    // code 1.
    writeFile(package + "/meta-inf/MANIFEST.MF", "Name: ..\\..\\Windows\\win.ini\r\n");
    ProgramRun failed = runProgram(program + " " + quoted(package));
    EXPECT_EQ(1, failed.exitCode) << failed.output;
    EXPECT_NE(std::string::npos, failed.output.find("error    META-INF\\MANIFEST.MF:1  \"..\\..\\Windows\\win.ini\""))
        << failed.output;

    // With a harmless manifest back in place, what remains is the new minimum version. It is
    // reported as rejecting 10 although 10 is the higher number, and as a warning that makes the
    // exit code 2.
    writeFile(package + "/meta-inf/MANIFEST.MF", "Name: readme.txt\r\n");
    writeFile(package + "/qiv.control", "jvmMinVersion=9\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    ProgramRun warned = runProgram(program + " " + quoted(package));
    EXPECT_EQ(2, warned.exitCode) << warned.output;
    EXPECT_NE(std::string::npos, warned.output.find("jvmMinVersion 9 rejects 10")) << warned.output;
    EXPECT_EQ(std::string::npos, warned.output.find("install.jar is not in the package")) << "found as Install.JAR";

    // the package is only read: nothing rewritten, nothing added
    FILE *control = fopen((package + "/qiv.control").c_str(), "rb");
    ASSERT_NE(nullptr, control);
    // The expected text is 17 + 38 = 55 bytes long. The buffer takes 64, so bytes added at the end
    // of the file would show up in the comparison.
    char bytes[64] = {0};
    size_t got = fread(bytes, 1, sizeof bytes, control);
    fclose(control);
    EXPECT_EQ(std::string("jvmMinVersion=9\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n"), std::string(bytes, got));
    struct stat info;
    EXPECT_NE(0, stat((package + "/__qiv.control").c_str(), &info));

    EXPECT_EQ(3, runProgram(program + " " + quoted(folder + "/none")).exitCode);
    EXPECT_EQ(3, runProgram(program).exitCode);
    // --machine is refused here with exit code 3, the code for wrong usage, and the message sends
    // the user to the Windows program.
    ProgramRun machine = runProgram(program + " --machine " + quoted(package));
    EXPECT_EQ(3, machine.exitCode);
    EXPECT_NE(std::string::npos, machine.output.find("run qivcheck.exe there")) << machine.output;
}

// An author's folder (no installer.exe), the input of tavrix-pack: the files
// tavrix-pack adds are not looked for, so a ready folder ends with 0; as an
// unpacked package (--unpacked) it lacks them.
TEST_F(QivcheckToolTest, AnAuthorsFolderIsReadyWithoutThePackedParts)
{
    std::string author = folder + "/my app";
    mkdir(author.c_str(), 0755);
    // The command's first word is TavrixStart, which is why the --unpacked run below asks for
    // TavrixStart.class.
    writeFile(author + "/qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n");
    writeFile(author + "/install.jar", "x");
    const std::string program = TAVRIX_QIVCHECK_PROGRAM;
    ProgramRun ready = runProgram(program + " " + quoted(author));
    EXPECT_EQ(0, ready.exitCode) << ready.output;
    EXPECT_NE(std::string::npos, ready.output.find("An author's folder (no installer.exe, no META-INF\\MANIFEST.MF)")) << ready.output;
    ProgramRun json = runProgram(program + " --json " + quoted(author));
    EXPECT_EQ(0, json.exitCode) << json.output;
    EXPECT_NE(std::string::npos, json.output.find(",\"authorFolder\":true")) << json.output;

    // The folder is the same one that just gave 0. The switch overrides the guess made from the
    // missing installer.exe and manifest, so the absent parts now count as errors.
    ProgramRun unpacked = runProgram(program + " --unpacked " + quoted(author));
    EXPECT_EQ(1, unpacked.exitCode) << unpacked.output;
    for (const char *missing : {"TestJvm.class is not in the package", "cleanup.exe is not in the package",
                                "startdir.txt is not in the package", "TavrixStart.class is not in the package"})
        EXPECT_NE(std::string::npos, unpacked.output.find(missing)) << missing << "\n" << unpacked.output;

    mkdir((author + "/META-INF").c_str(), 0755); // the clean-up's manifest: an unpacked package
    writeFile(author + "/META-INF/MANIFEST.MF", "Name: install.jar\r\n");
    EXPECT_EQ(1, runProgram(program + " " + quoted(author)).exitCode);
    // Only the file goes and the empty META-INF stays. The result is 0 again, so the manifest
    // itself makes the folder an unpacked package, not the folder around it.
    unlink((author + "/META-INF/MANIFEST.MF").c_str());
    EXPECT_EQ(0, runProgram(program + " " + quoted(author)).exitCode);
    writeFile(author + "/installer.exe", "x"); // so is one with installer.exe
    EXPECT_EQ(1, runProgram(program + " " + quoted(author)).exitCode);
}

TEST_F(QivcheckToolTest, JsonIsValidForAnyBytes)
{
    // python3 serves as an independent JSON parser. Without it there is nothing to check against,
    // so the test is skipped rather than failed.
    if (runProgram("command -v python3").exitCode != 0)
        GTEST_SKIP() << "no python3 to parse the JSON";
    std::string package = demoPackage();
    // Bytes that are awkward in JSON: quotes and a closing back slash in a value, a byte above
    // 127, the control characters 01 and 7F, a tab before a value, and Ctrl-Z with text after it.
    static const char control[] = "jvmMinVerison=\"1.8\"\\\r\nappletUrl=h\xe9t\x01\x7f\r\njvmName=\tJRE\r\n\x1a"
                                  "rest\r\n";
    writeFile(package + "/qiv.control", std::string(control, sizeof control - 1));
    // The pipeline's status is that of python3, so 0 means the JSON was parsed; the checker's own
    // code is read from the document. "1 4 True" is exit code 1, four findings, and an appletUrl
    // whose byte E9 arrives as the character U+00E9. The script uses double quotes throughout
    // because the shell has it in single quotes.
    ProgramRun run = runProgram(std::string(TAVRIX_QIVCHECK_PROGRAM) + " --json " + quoted(package) +
                                " | python3 -c 'import json,sys; d=json.load(sys.stdin); "
                                "print(d[\"exitCode\"], len(d[\"findings\"]), "
                                "[v[\"value\"] for v in d[\"values\"] if v[\"key\"]==\"appletUrl\"][0] == "
                                "\"h\\u00e9t\\u0001\\u007f\")'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ("1 4 True\n", run.output) << "unknown key, blank before the value, Ctrl-Z, no class to start";
}

} // namespace
