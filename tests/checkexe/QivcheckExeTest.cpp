// qivcheck.exe, the console program, run as a child process on package
// folders on disk: exit codes, the report for people and for tools, and
// --machine over the prefix's real registry (a JavaSoft entry of its own,
// removed afterwards; serial with the other tests that touch those keys).
#include <windows.h>

#include <string>

#include "MachineRegistry.h"
#include "TestSupport.h"

namespace {

// What one child run leaves behind. Standard output and standard error go through the same handle,
// so output holds both in the order they were written.
struct ProgramRun {
    DWORD exitCode;
    std::string output;
};

// Runs qivcheck.exe with the arguments, its standard output into a file.
ProgramRun runQivcheck(const std::string &arguments)
{
    // 9999 stays if the process cannot be started. The tests expect codes from 0 to 3, so a failed
    // start cannot pass for a result.
    ProgramRun run = {9999, ""};
    std::string outputFile = currentFolder() + "\\qivcheck-output.txt";
    // The TRUE here makes the file handle inheritable, and the TRUE passed to CreateProcessA lets
    // the child inherit it. Without both, the child could not write to the file.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    // CREATE_ALWAYS empties a file left by an earlier run, so the text read back belongs to this
    // run. The name is fixed, so runs in the same folder must follow one another.
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, out);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // The program's path is quoted here but the arguments go through as given, so a caller must
    // quote a path that may hold a blank, as the first test does.
    std::string command = "\"" + productProgram("qivcheck.exe") + "\" " + arguments;
    // CreateProcessA takes the command line through a non-const pointer, hence a writable copy
    // with its own terminating zero.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (CreateProcessA(NULL, line.data(), NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        // After 60 seconds the wait gives up. The exit code then reads 259 (STILL_ACTIVE), which
        // matches none of the expected codes.
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The handle was opened without FILE_SHARE_DELETE, so it must be closed before DeleteFileA can
    // remove the file.
    CloseHandle(out);
    run.output = readFileText(outputFile);
    DeleteFileA(outputFile.c_str());
    return run;
}

// The demo's package as it lies unpacked.
std::string demoPackage(const std::string &folder)
{
    makeFolders(folder + "\\META-INF");
    writeFileText(folder + "\\qiv.control", "# Tavrix demo package: any JVM from 1.8 on runs the console wizard\r\n"
                                            "jvmMinVersion=1.8\r\njvmClasspathSwitch=-cp\r\n"
                                            "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    // One byte each is enough: the first test expects no findings from these files, so the result
    // rests on their being there, not on what they hold.
    for (const char *name : {"install.jar", "TestJvm.class", "cleanup.exe", "installer.exe", "readme.txt"})
        writeFileText(folder + "\\" + name, "x");
    writeFileText(folder + "\\startdir.txt", "C:\\TavrixDemo\\Downloads\r\n");
    writeFileText(folder + "\\META-INF\\MANIFEST.MF",
                  "Manifest-Version: 1.0\r\n\r\nName: TestJvm.class\r\n\r\nName: readme.txt\r\n\r\n");
    return folder;
}

class QivcheckExeTest : public ::testing::Test {
protected:
    TempFolder temp{"qc"};
};

TEST_F(QivcheckExeTest, DemoPackageGivesNoFinding)
{
    std::string package = demoPackage(temp.file("demo package"));
    ProgramRun run = runQivcheck("\"" + package + "\"");
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("no findings: the package reads as its control file says"))
        << run.output;
    // The blank after the key matters: the control file's own text has "jvmMinVersion=", so a mere
    // echo of that line would not match.
    EXPECT_NE(std::string::npos, run.output.find("jvmMinVersion ")) << run.output;
    // the package is only read
    EXPECT_EQ("# Tavrix demo package: any JVM from 1.8 on runs the console wizard\r\njvmMinVersion=1.8\r\n"
              "jvmClasspathSwitch=-cp\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n",
              readFileText(package + "\\qiv.control"));
    EXPECT_FALSE(fileExists(package + "\\__qiv.control"));
}

TEST_F(QivcheckExeTest, ErrorsWarningsAndJson)
{
    std::string package = demoPackage(temp.file("pkg"));
    // letter case of file names plays no part on Windows
    ASSERT_TRUE(MoveFileA((package + "\\install.jar").c_str(), (package + "\\INSTALL.JAR").c_str()));
    // The new control file has the misspelled key on its first line, which the report must give as
    // "qiv.control:1". A warning without any error ends with exit code 2.
    writeFileText(package + "\\qiv.control", "jvmMinVerison=1.8\nloaderJavaCommand=tavrix.demo.Wizard\n");
    ProgramRun warned = runQivcheck(package);
    EXPECT_EQ(2u, warned.exitCode) << warned.output;
    EXPECT_NE(std::string::npos,
              warned.output.find("warning  qiv.control:1  jvmMinVerison: unknown key; did you mean jvmMinVersion?"))
        << warned.output;

    // The misspelled key is still there, so removing the archive adds one error to the one
    // warning. Errors take precedence: the exit code is 1, not 2.
    DeleteFileA((package + "\\INSTALL.JAR").c_str());
    ProgramRun failed = runQivcheck("--json " + package);
    EXPECT_EQ(1u, failed.exitCode) << failed.output;
    EXPECT_NE(std::string::npos, failed.output.find("\"kind\":\"no-install-jar\"")) << failed.output;
    EXPECT_NE(std::string::npos, failed.output.find("\"errors\":1,\"warnings\":1,\"exitCode\":1}")) << failed.output;
    // the folder's back slashes are escaped for JSON
    std::string escaped;
    // Doubles each back slash, so C:\t\pkg is looked for as C:\\t\\pkg.
    for (char c : package)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(std::string::npos, failed.output.find("{\"package\":\"" + escaped + "\"")) << failed.output;

    DeleteFileA((package + "\\qiv.control").c_str());
    ProgramRun missing = runQivcheck(package);
    EXPECT_EQ(1u, missing.exitCode);
    EXPECT_NE(std::string::npos, missing.output.find("qiv.control is missing")) << missing.output;

    // Exit code 3 means that no check took place: here for a folder that does not exist, then for
    // no argument at all and for an unknown switch.
    ProgramRun usage = runQivcheck(temp.file("no such folder"));
    EXPECT_EQ(3u, usage.exitCode) << usage.output;
    EXPECT_EQ(3u, runQivcheck("").exitCode);
    EXPECT_EQ(3u, runQivcheck("--frobnicate " + package).exitCode);
}

TEST_F(QivcheckExeTest, MachineListsTheRegistryEntries)
{
    const std::string javaSoft = "SOFTWARE\\JavaSoft";
    const std::string product = javaSoft + "\\Java Runtime Environment";
    const std::string version = "1.4.7-qivcheck";
    // where the program under test reads (the 32-bit view for the shipped 32-bit build)
    const REGSAM view = productRegistryView();
    HKEY probe;
    // RegCreateKeyExA below also creates missing parent keys. What existed must be noted before
    // that, so that the end of the test removes just the keys it added.
    bool hadJavaSoft = RegOpenKeyExA(HKEY_LOCAL_MACHINE, javaSoft.c_str(), 0, KEY_READ | view, &probe) == ERROR_SUCCESS;
    if (hadJavaSoft)
        RegCloseKey(probe);
    bool hadProduct = RegOpenKeyExA(HKEY_LOCAL_MACHINE, product.c_str(), 0, KEY_READ | view, &probe) == ERROR_SUCCESS;
    if (hadProduct)
        RegCloseKey(probe);
    std::string home = temp.file("jre");
    makeFolders(home + "\\bin");
    writeFileText(home + "\\bin\\javaw.exe", "not run");
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (product + "\\" + version).c_str(), 0, NULL, 0,
                                             KEY_WRITE | view, NULL, &key, NULL));
    // The length of a REG_SZ value counts the terminating zero, hence the + 1.
    RegSetValueExA(key, "JavaHome", 0, REG_SZ, (const BYTE *)home.c_str(), (DWORD)home.size() + 1);
    RegCloseKey(key);

    std::string package = demoPackage(temp.file("pkg"));
    // The same entry is judged twice: 1.4.7-qivcheck fits the required version 1.4 and is listed
    // as tried, while 1.5 below must turn it down.
    writeFileText(package + "\\qiv.control", "jvmRequiredVersion=1.4\r\njvmCommandName=javaw.exe\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    ProgramRun run = runQivcheck("--machine " + package);
    writeFileText(package + "\\qiv.control", "jvmRequiredVersion=1.5\r\njvmCommandName=javaw.exe\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    ProgramRun rejected = runQivcheck("--json --machine " + package);
    // The keys go before the first expectation on the output, since a failed ASSERT leaves the
    // test at once and would leave them behind. The order is child before parent, because
    // RegDeleteKeyExA refuses a key that still has subkeys.
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, (product + "\\" + version).c_str(), view, 0);
    if (!hadProduct)
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, product.c_str(), view, 0);
    if (!hadJavaSoft)
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, javaSoft.c_str(), view, 0);

    EXPECT_EQ(0u, run.exitCode) << run.output;
    size_t line = run.output.find(version);
    ASSERT_NE(std::string::npos, line) << run.output;
    // Cut down to the entry's own line, so that another JVM registered on the machine cannot
    // satisfy the expectations that follow.
    std::string listed = run.output.substr(line, run.output.find('\n', line) - line);
    EXPECT_NE(std::string::npos, listed.find("tried: the test run decides")) << listed;
    EXPECT_NE(std::string::npos, lowerCase(listed).find(lowerCase(home + "\\bin\\javaw.exe"))) << listed;
    // A missing heading gives npos, the largest size_t, so the comparison fails in that case too.
    EXPECT_LT(run.output.find("Installed JVMs"), run.output.rfind("no findings")) << "the summary closes the report";

    EXPECT_NE(std::string::npos, rejected.output.find("\"subkey\":\"" + version + "\"")) << rejected.output;
    EXPECT_NE(std::string::npos, rejected.output.find("\"ruleAccepts\":false")) << rejected.output;
    EXPECT_EQ("not run", readFileText(home + "\\bin\\javaw.exe"));
}

} // namespace
