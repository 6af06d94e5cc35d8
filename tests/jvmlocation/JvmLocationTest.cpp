// The JVM location record "native.properties" and the registry permission
// read from the control file, on real files in a fresh unpack folder.
#include "TestSupport.h"

#include "install/Install.h"

namespace {

// Returns the lines without the 25-character prefix that log lines carry, so they can be compared
// with fixed texts. A shorter line is kept whole, since substr(25) would throw on it; one of
// exactly 25 characters becomes an empty text.
std::vector<std::string> logTexts(const std::string &path)
{
    std::vector<std::string> texts;
    for (const std::string &line : splitLines(readFileText(path)))
        texts.push_back(line.size() >= 25 ? line.substr(25) : line);
    return texts;
}

class JvmLocationTest : public SandboxTest {
protected:
    // Empties the trace log, so each case sees its own lines alone. The loops call it before
    // building the Install whose traces they compare.
    void traceOn()
    {
        DeleteFileA("jinstall.log");
        writeFileText("jinstall.log", "");
    }
};

// The cases fix four rules. Back slashes of the home become "/". "nativeJvmInstalledInTemp" is
// true when the JVM was installed and the folder starts with "[$AppDir]" in exactly this case, so
// "[$appdir]\jre" gives false. That line is left out when a JVM was installed without a folder.
// Any registry value other than 0, such as 2, is written as true.
TEST_F(JvmLocationTest, RecordLinesForEachSituation)
{
    struct Case {
        const char *situation;
        const char *javaHome;
        Flag installed;
        const char *folder;
        Flag registry;
        const char *record;
    } cases[] = {
        {"found on the system", "C:\\Java\\jre", 0, "", 1,
         "nativeJvmHomeDir=C:/Java/jre\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
        {"installed into the unpack folder", "C:\\pkg\\jre", 1, "[$AppDir]\\jre", 0,
         "nativeJvmHomeDir=C:/pkg/jre\r\nnativeJvmInstalled=true\r\nnativeJvmInstalledInTemp=true\r\n"
         "configureWinRegistry=false\r\n"},
        {"installed elsewhere", "C:\\Program Files\\Java", 1, "[$ProgFilesDir]\\Java", 1,
         "nativeJvmHomeDir=C:/Program Files/Java\r\nnativeJvmInstalled=true\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
        {"installed without a folder", "C:\\Java", 1, "", 1,
         "nativeJvmHomeDir=C:/Java\r\nnativeJvmInstalled=true\r\nconfigureWinRegistry=true\r\n"},
        {"reused in the chosen folder", "C:\\pkg\\jre", 0, "[$AppDir]\\jre", 1,
         "nativeJvmHomeDir=C:/pkg/jre\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
        {"folder variable in another case", "C:\\pkg\\jre", 1, "[$appdir]\\jre", 2,
         "nativeJvmHomeDir=C:/pkg/jre\r\nnativeJvmInstalled=true\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
        {"no back slashes", "jre", 0, "", 0,
         "nativeJvmHomeDir=jre\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=false\r\n"},
        {"UNC home", "\\\\server\\share\\jre", 0, "", 1,
         "nativeJvmHomeDir=//server/share/jre\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
        {"no home", "", 0, "", 1,
         "nativeJvmHomeDir=\r\nnativeJvmInstalled=false\r\nnativeJvmInstalledInTemp=false\r\n"
         "configureWinRegistry=true\r\n"},
    };
    // every write replaces the record
    writeFileText("native.properties", "nativeTempJvmDir=C:/old\r\nleft by the wizard\r\n");
    for (const Case &c : cases) {
        Install install;
        textCopy(install.javaHome, PathCapacity, c.javaHome);
        install.logJvmLocation(c.installed, c.folder, c.registry);
        // Compares the whole file, so the order of the lines, their "\r\n" ends and the absence of
        // older content are checked too.
        EXPECT_EQ(c.record, readFileText("native.properties")) << c.situation;
    }
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(JvmLocationTest, HomeAtFullCapacityIsWrittenWhole)
{
    // "C:\" takes 3 characters and the rest PathCapacity - 4, together PathCapacity - 1. With the
    // closing zero this fills the buffer exactly; one more character would not fit.
    std::string home = "C:\\" + std::string(PathCapacity - 4, 'h');
    Install install;
    textCopy(install.javaHome, PathCapacity, home.c_str());
    install.logJvmLocation(0, "", 1);
    std::vector<std::string> lines = splitLines(readFileText("native.properties"));
    // Stops the test if lines are missing, before lines[0] is read.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("nativeJvmHomeDir=C:/" + std::string(PathCapacity - 4, 'h'), lines[0]);
}

TEST_F(JvmLocationTest, UnwritableRecordIsSilentlyMissing)
{
    Install install;
    textCopy(install.javaHome, PathCapacity, "C:\\Java");

    // A folder of that name keeps the record from being opened as a file. It is removed again
    // below so that the second half can create a real file.
    ASSERT_TRUE(CreateDirectoryA("native.properties", NULL));
    install.logJvmLocation(1, "[$AppDir]", 1);
    EXPECT_TRUE(isFolder("native.properties"));
    RemoveDirectoryA("native.properties");

    writeFileText("native.properties", "kept\r\n");
    // A share mode of 0 refuses every other open while the handle is held, so the record cannot be
    // rewritten.
    HANDLE held = CreateFileA("native.properties", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    install.logJvmLocation(1, "[$AppDir]", 1);
    // Has to be closed before the file is read back, or the test's own reading would be refused as
    // well.
    CloseHandle(held);
    EXPECT_EQ("kept\r\n", readFileText("native.properties"));
    EXPECT_FALSE(fileExists("errors.log"));
}

// The answers fit one rule: the line starts with the key in exact case, one character after it is
// skipped, and the rest must be "yes" or "true" in full, in either case. So "configureWinRegistry
// true" is true, but in "configureWinRegistry: true" the colon is skipped and " true" with its
// blank remains, which gives false. The first line with the key decides, and without one the
// answer is true.
TEST_F(JvmLocationTest, RegistryPermissionFromEveryLineShape)
{
    // The value is "yes" followed by 2000 more characters, so it is not "yes" and the answer is
    // false.
    const std::string longValue = "configureWinRegistry=yes" + std::string(2000, 'x') + "\n";
    // Long lines are read in pieces of 998 characters. The "#" and 997 dashes fill the first piece
    // exactly, so the second one begins with the key and counts as a line of its own, although the
    // key stands in the middle of the real line.
    const std::string pieceStartsWithKey = "#" + std::string(997, '-') + "configureWinRegistry=no\n";
    struct Case {
        std::string control;
        bool answer;
        const char *tracedLine; // null: no key found, nothing traced
    } cases[] = {
        {"configureWinRegistry=YES\n", true, "configureWinRegistry=YES"},
        {"configureWinRegistry=true\n", true, "configureWinRegistry=true"},
        {"configureWinRegistry=no\n", false, "configureWinRegistry=no"},
        {"configureWinRegistry=1\n", false, "configureWinRegistry=1"},
        {"configureWinRegistry: true\n", false, "configureWinRegistry: true"},
        {"configureWinRegistry = true\n", false, "configureWinRegistry = true"},
        {"configureWinRegistry true\n", true, "configureWinRegistry true"},
        {"configureWinRegistry\tyes\n", true, "configureWinRegistry\tyes"},
        {"configureWinRegistry=true \n", false, "configureWinRegistry=true "},
        {"configureWinRegistry\n", false, "configureWinRegistry"},
        {"configureWinRegistry=\n", false, "configureWinRegistry="},
        {"configureWinRegistryX=yes\n", false, "configureWinRegistryX=yes"},
        {"configureWinRegistry=yes\r\n", true, "configureWinRegistry=yes"},
        {"configureWinRegistry=no\nconfigureWinRegistry=yes\n", false, "configureWinRegistry=no"},
        {std::string("configureWinRegistry=yes\0junk\n", 30), true, "configureWinRegistry=yes"},
        {"", true, NULL},
        {"jvmName=JRE\n# configureWinRegistry=no\nx configureWinRegistry=no\n", true, NULL},
        {" configureWinRegistry=no\n", true, NULL},
        {"ConfigureWinRegistry=no\n", true, NULL},
        {longValue, false, NULL},
        {pieceStartsWithKey, false, "configureWinRegistry=no"},
    };
    for (const Case &c : cases) {
        writeFileText("qiv.control", c.control);
        traceOn();
        Install install;
        // The message shows at most 60 characters of the control text, which keeps the
        // 2000-character case readable.
        EXPECT_EQ(c.answer, install.configureWinReg() != 0) << c.control.substr(0, 60);
        std::vector<std::string> traced = logTexts("jinstall.log");
        if (c.tracedLine) {
            std::vector<std::string> expected = {c.tracedLine,
                                                 std::string("configureWinRegistry: ") + (c.answer ? "true" : "false")};
            EXPECT_EQ(expected, traced) << c.control.substr(0, 60);
        } else if (c.control == longValue) {
            // This case has no tracedLine but does trace: its expected text is cut from the long
            // value here instead of being listed in the table.
            ASSERT_EQ(2u, traced.size());
            EXPECT_EQ(longValue.substr(0, 998), traced[0]) << "the first 998 characters form the line";
            EXPECT_EQ("configureWinRegistry: false", traced[1]);
        } else {
            EXPECT_TRUE(traced.empty()) << c.control;
        }
    }
}

// What matters is whether the control file can be opened, not whether it has the key. An opened
// file without the key gives true even though the record says false. The record is asked when the
// control file is missing or locked, and with neither the answer is true, with a trace that says
// so.
TEST_F(JvmLocationTest, RecordServesWhenTheControlFileCannotBeOpened)
{
    struct Case {
        const char *situation;
        const char *control; // null: missing
        bool lockControl;
        const char *record;  // null: missing
        bool answer;
        std::vector<std::string> traced;
    } cases[] = {
        {"record only", NULL, false, "nativeJvmHomeDir=C:/j\nconfigureWinRegistry=false\n", false,
         {"configureWinRegistry=false", "configureWinRegistry: false"}},
        {"control file without the key wins", "jvmName=JRE\n", false, "configureWinRegistry=false\n", true, {}},
        {"locked control file", "configureWinRegistry=yes\n", true, "configureWinRegistry=no\n", false,
         {"configureWinRegistry=no", "configureWinRegistry: false"}},
        {"neither", NULL, false, NULL, true, {"unable to open qiv.control file defaulting to configure registry"}},
    };
    for (const Case &c : cases) {
        // Both files are removed first, since a case with a null text relies on that file being
        // missing.
        DeleteFileA("qiv.control");
        DeleteFileA("native.properties");
        if (c.control)
            writeFileText("qiv.control", c.control);
        if (c.record)
            writeFileText("native.properties", c.record);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.lockControl) {
            // Held with a share mode of 0, the file exists but cannot be opened. Its "yes" and the
            // record's "no" differ, so the answer shows which of the two was read.
            held = CreateFileA("qiv.control", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        traceOn();
        Install install;
        EXPECT_EQ(c.answer, install.configureWinReg() != 0) << c.situation;
        // The handle has to be closed before the next round, where deleting the control file would
        // otherwise fail.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // An empty list means that nothing at all was traced.
        EXPECT_EQ(c.traced, logTexts("jinstall.log")) << c.situation;
    }
}

} // namespace
