// The control file reader on real files in a fresh unpack folder: the rewrite
// of the line ends, the reading, the failures with their log lines and
// boxes, and bad input.
#include "TestSupport.h"

#include "BoxCatcher.h"
#include "ControlTestSupport.h"
#include "control/LineEndings.h"
#include "report/ErrorText.h"

namespace {

class ControlFileTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        boxes = new BoxCatcher();
    }
    void TearDown() override
    {
        delete boxes;
        SandboxTest::TearDown();
    }

    // the box text the reader shows for a main text without details
    std::string box(GetParameters &reader, const char *mainText)
    {
        char *text = composeErrorBoxText(mainText, NULL, reader.getLanguageName());
        std::string result = text;
        free(text);
        return result;
    }
    // a trace made by the run itself (with its marker)
    void runTrace()
    {
        writeFileText("jinstall.log", "");
        writeFileText("jinstall.sem", "");
    }
    // a trace the user placed there (no marker)
    void userTrace() { writeFileText("jinstall.log", ""); }

    std::string withCrLf(const std::string &text)
    {
        std::string out;
        for (char c : text) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }

    BoxCatcher *boxes = nullptr;
    ControlBuffers values;
};

TEST_F(ControlFileTest, ReadsEveryKeyFromAnLfOnlyFileAndRewritesItWithCrLf)
{
    const std::string text =
        "# package control file\n"
        "\n"
        "jvmRequiredVersion=1.4.2\n"
        "jvmMinVersion=1.4\n"
        "jvmMaxVersion=1.6\n"
        "jvmVersion=1.4.2_05\n"
        "jvmName=JDK\n"
        " jvmName=ignored: indented\n"
        "JvmName=ignored: wrong case\n"
        "jvmCommandName=Java\n"
        "jvmSelfExtractor=j2re-1_4_2-windows-i586.exe\n"
        "predefinedJvmInstallDir=[$AppDir]/jre\n"
        "jvmHomeDir=jre\n"
        "jvmExtraParameters=-Xmx256m -Dhome=C:\\\\tmp -Dq=\\\"x\\\"\n"
        "jvmClasspathSwitch=-cp\n"
        "loaderClasspath=.;install.jar;lib.jar\n"
        "loaderJavaCommand=com.tavrix.Wizard -v \n"
        "systemSecurityPolicyFilename=java.policy\n"
        "userSecurityPolicyFilename=.java.policy\n"
        "keystoreFilename=.keystore\n"
        "appletUrl=http://example.com/a\n"
        "searchForJvm=none\n"
        "configureWinRegistry=no\n"
        "someOtherKey=1\n";
    ASSERT_TRUE(writeFileText("qiv.control", text));
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader));

    const std::pair<int, const char *> expected[] = {
        {ControlRequiredVersion, "1.4.2"},
        {ControlMinVersion, "1.4"},
        {ControlMaxVersion, "1.6"},
        {ControlJvmVersion, "1.4.2_05"},
        {ControlJvmType, "JDK"},
        {ControlJvmCommandName, "javaw.exe"},
        {ControlInstallJvmFrom, "j2re-1_4_2-windows-i586.exe"},
        {ControlPredefinedJvmInstallDir, "[$AppDir]\\jre"},
        {ControlJvmHomeDir, "jre"},
        {ControlJvmExtraSwitches, "-Xmx256m -Dhome=C:\\tmp -Dq=\"x\""},
        {ControlClasspathSwitch, "-cp"},
        {ControlClasspath, ".;install.jar;lib.jar"},
        {ControlInstallParameters, "com.tavrix.Wizard -v "},
        {ControlSystemSecurity, "java.policy"},
        {ControlUserSecurity, ".java.policy"},
        {ControlIdentityDb, ".keystore"},
        {ControlAppletUrl, "http://example.com/a"},
        {ControlSearchForJvm, "none"},
        {ControlFilenameParameter, "qiv.control"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e.second, values.value(e.first)) << e.first;
    EXPECT_TRUE(values.guardsIntact());

    EXPECT_EQ(withCrLf(text), readFileText("qiv.control"));
    EXPECT_FALSE(fileExists("__qiv.control"));
    EXPECT_FALSE(fileExists("errors.log"));
    EXPECT_FALSE(fileExists("jinstall.log")) << "a trace is never created by the reader";
    EXPECT_TRUE(boxes->texts().empty());
}

TEST_F(ControlFileTest, RewriteKeepsCrLfAndDropsStrayCarriageReturns)
{
    struct Case {
        const char *name;
        std::string onDisk;
        std::string rewritten;
        const char *jvmType;
        const char *jvmVersion;
    } cases[] = {
        {"CR LF", "jvmName=JDK\r\njvmVersion=1.5\r\n", "jvmName=JDK\r\njvmVersion=1.5\r\n", "JDK", "1.5"},
        {"stray CR", "jvmName=J\rDK\r\r\njvmVersion=1.5", "jvmName=JDK\r\njvmVersion=1.5", "JDK", "1.5"},
        {"CR only", "jvmName=JDK\rjvmVersion=1.5\r", "jvmName=JDKjvmVersion=1.5", "JDKjvmVersion=1.5", "1.4"},
        {"LF CR", "jvmName=JDK\n\rjvmVersion=1.5\n\r", "jvmName=JDK\r\njvmVersion=1.5\r\n", "JDK", "1.5"},
        {"empty", "", "", "JRE", "1.4"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFileText("qiv.control", c.onDisk));
        GetParameters reader;
        ASSERT_TRUE(values.getParameters(reader)) << c.name;
        EXPECT_EQ(c.rewritten, readFileText("qiv.control")) << c.name;
        EXPECT_EQ(c.jvmType, values.value(ControlJvmType)) << c.name;
        EXPECT_EQ(c.jvmVersion, values.value(ControlJvmVersion)) << c.name;
    }
    EXPECT_FALSE(fileExists("__qiv.control"));
}

TEST_F(ControlFileTest, EmptyFileGivesDefaultsAndTheLauncherFollowsTheTrace)
{
    struct Case {
        const char *situation;
        const char *traceFile;
        const char *marker;
        const char *launcher;
    } cases[] = {
        {"no trace", NULL, NULL, "jrew.exe"},
        {"run's own trace", "jinstall.log", "jinstall.sem", "jrew.exe"},
        {"user's trace", "jinstall.log", NULL, "jre.exe"},
        {"only a marker", NULL, "jinstall.sem", "jrew.exe"},
    };
    for (const Case &c : cases) {
        DeleteFileA("jinstall.log");
        DeleteFileA("jinstall.sem");
        if (c.traceFile)
            writeFileText(c.traceFile, "");
        if (c.marker)
            writeFileText(c.marker, "");
        writeFileText("qiv.control", "");
        GetParameters reader;
        ASSERT_TRUE(values.getParameters(reader)) << c.situation;
        EXPECT_EQ("1.4", values.value(ControlRequiredVersion)) << c.situation;
        EXPECT_EQ("", values.value(ControlMinVersion)) << c.situation;
        EXPECT_EQ("", values.value(ControlMaxVersion)) << c.situation;
        EXPECT_EQ("1.4", values.value(ControlJvmVersion)) << c.situation;
        EXPECT_EQ("JRE", values.value(ControlJvmType)) << c.situation;
        EXPECT_EQ(".;install.jar", values.value(ControlClasspath)) << c.situation;
        EXPECT_EQ(c.launcher, values.value(ControlJvmCommandName)) << c.situation;
        for (int p : {ControlInstallJvmFrom, ControlPredefinedJvmInstallDir, ControlJvmExtraSwitches,
                      ControlSearchForJvm, ControlAppletUrl})
            EXPECT_EQ("", values.value(p)) << c.situation << " " << p;
        if (c.traceFile)
            EXPECT_EQ(std::vector<std::string>{"Valid version of " + std::string(c.launcher) + ": 1.4"},
                      logTexts("jinstall.log"))
                << c.situation;
        else
            EXPECT_FALSE(fileExists("jinstall.log")) << c.situation;
    }
}

TEST_F(ControlFileTest, VersionTraceNamesTheRangeWhenNoVersionIsRequired)
{
    struct Case {
        const char *control;
        const char *required;
        const char *jvmVersion;
        const char *trace;
    } cases[] = {
        {"jvmMinVersion=1.3\njvmMaxVersion=1.5\njvmCommandName=java\n", "", "",
         "Valid versions of javaw.exe: 1.3 through 1.5"},
        {"jvmMinVersion=1.3\n", "", "", "Valid versions of jrew.exe: 1.3 through "},
        {"jvmVersion=1.4.2\n", "1.4.2", "1.4.2", "Valid version of jrew.exe: 1.4.2"},
        {"jvmMinVersion=1.3\njvmVersion=1.4.2\n", "", "1.4.2", "Valid versions of jrew.exe: 1.3 through "},
        {"jvmRequiredVersion=1.5\njvmMinVersion=1.3\njvmCommandName=MyJvm.BAT\n", "1.5", "1.5",
         "Valid version of myjvm.bat: 1.5"},
    };
    for (const Case &c : cases) {
        DeleteFileA("jinstall.log");
        runTrace();
        writeFileText("qiv.control", c.control);
        GetParameters reader;
        ASSERT_TRUE(values.getParameters(reader)) << c.control;
        EXPECT_EQ(c.required, values.value(ControlRequiredVersion)) << c.control;
        EXPECT_EQ(c.jvmVersion, values.value(ControlJvmVersion)) << c.control;
        EXPECT_EQ(std::vector<std::string>{c.trace}, logTexts("jinstall.log")) << c.control;
    }
}

TEST_F(ControlFileTest, InstallFolderAndSwitchesAreCleanedWithATraceOfEachStep)
{
    runTrace();
    writeFileText("qiv.control",
                  "predefinedJvmInstallDir=C\\:/Program Files/App\n"
                  "jvmExtraParameters=-Dq=\\\"a\\\"\n"
                  "jvmExtraParameters=\n");
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader));
    EXPECT_EQ("C:\\Program Files\\App", values.value(ControlPredefinedJvmInstallDir));
    EXPECT_EQ("", values.value(ControlJvmExtraSwitches)) << "the later, empty value wins";

    std::vector<std::string> expected = {
        "initial jvm switches for installer -Dq=\\\"a\\\"",
        "  before extra back slash removed -Dq=\\\"a\\\"",
        "  after extra back slash removed -Dq=\\\"a\"",
        "  before extra back slash removed -Dq=\\\"a\"",
        "  after extra back slash removed -Dq=\"a\"",
        "final jvm switches for installer -Dq=\"a\"",
        "Valid version of jrew.exe: 1.4",
    };
    EXPECT_EQ(expected, logTexts("jinstall.log")) << "an empty value is not cleaned and not traced";
}

TEST_F(ControlFileTest, EveryKeyRepeatedTakesTheLastValue)
{
    std::string text;
    for (int round = 1; round <= 3; round++)
        for (int i = 0; i < ControlKeyCount; i++)
            text += std::string(ControlKeys[i]) + "=v" + std::to_string(round) + "k" + std::to_string(i) + "\n";
    writeFileText("qiv.control", text);
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader));
    for (int i = 0; i < ControlKeyCount; i++) {
        std::string want = "v3k" + std::to_string(i);
        if (i == ControlJvmCommandName)
            want += ".exe";
        EXPECT_EQ(want, values.value(i)) << ControlKeys[i];
    }
}

TEST_F(ControlFileTest, OverlongValuesAreCutToCapacityMinusOne)
{
    // each key with the longest value one read can carry
    std::string text;
    for (int i = 0; i < ControlKeyCount; i++)
        text += std::string(ControlKeys[i]) + "=" + std::string(ControlLineRead - strlen(ControlKeys[i]) - 1, 'a') +
                "\n";
    writeFileText("qiv.control", text);
    GetParameters reader;
    values.fill(std::string(6000, 'z'));
    ASSERT_TRUE(values.getParameters(reader));
    for (int i = 0; i < ControlKeyCount; i++) {
        size_t offered = ControlLineRead - strlen(ControlKeys[i]) - 1;
        size_t kept = std::min(offered, ControlCapacities[i] - 1);
        std::string want(kept, 'a');
        if (i == ControlJvmCommandName)
            want += ".exe";
        EXPECT_EQ(want, values.value(i)) << ControlKeys[i];
    }
    EXPECT_EQ(99u, values.value(ControlSearchForJvm).size());
    EXPECT_EQ(200u, values.value(ControlRequiredVersion).size());
    EXPECT_TRUE(values.guardsIntact());
}

TEST_F(ControlFileTest, TenMegabyteLineIsReadInPieces)
{
    // The line is taken in pieces of 998 characters, each a line of its own:
    // a piece that begins with a key assigns it.
    std::string piece = "loaderJavaCommand=" + std::string(ControlLineRead - 18, 'b');
    std::string text = "appletUrl=" + std::string(10 * 1024 * 1024, 'x') + "\n" + piece + "searchForJvm=no\n" +
                       "jvmName=JDK\n";
    writeFileText("qiv.control", text);
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader));
    EXPECT_EQ(std::string(ControlLineRead - 10, 'x'), values.value(ControlAppletUrl));
    EXPECT_EQ(std::string(ControlLineRead - 18, 'b'), values.value(ControlInstallParameters));
    EXPECT_EQ("no", values.value(ControlSearchForJvm));
    EXPECT_EQ("JDK", values.value(ControlJvmType));
    EXPECT_EQ(text.size() + 3, readFileText("qiv.control").size());
    EXPECT_TRUE(values.guardsIntact());
}

// NUL bytes or UTF-16 make a file that is not text: it would read as a file
// without keys. It is refused by name, before anything is read or
// rewritten, and the file stays as it was.
TEST_F(ControlFileTest, NulBytesAndUtf16AreRefusedByName)
{
    const struct {
        std::string text;
        const char *logged;
    } cases[] = {
        {std::string("jvmName=J\0DK\n", 13) + "jvmVersion=1.6\n" + std::string("\0\0\0\n", 4),
         "qiv.control is not text the installer reads: it holds NUL bytes; save it as ANSI or UTF-8"},
        {std::string("\xFF\xFEj\0v\0m\0N\0a\0m\0e\0=\0J\0\r\0\n\0", 26),
         "qiv.control is not text the installer reads: it is saved as UTF-16 (it begins with a byte order mark); "
         "save it as ANSI or UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        DeleteFileA("errors.log");
        writeFileText("qiv.control", c.text);
        GetParameters reader;
        EXPECT_FALSE(values.getParameters(reader));
        EXPECT_EQ(std::vector<std::string>{c.logged}, logTexts("errors.log"));
        EXPECT_EQ(c.text, readFileText("qiv.control")) << "not rewritten";
        EXPECT_FALSE(fileExists("__qiv.control"));
    }
}

TEST_F(ControlFileTest, HighBytesAndCtrlZGiveDefinedValues)
{
    const std::string text = std::string("jvmName=JDK\n") +
                             "jvmVersion=1.6\n" +
                             "jvmCommandName=J\xC4VA\n"
                             "appletUrl=http://h\xE9t\xFF/\x1A/\n"
                             "jvmHomeDir=after Ctrl-Z\n";
    writeFileText("qiv.control", text);
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader));
    EXPECT_EQ("JDK", values.value(ControlJvmType));
    EXPECT_EQ("1.6", values.value(ControlJvmVersion));
    EXPECT_EQ("j\xC4va.exe", values.value(ControlJvmCommandName)) << "only A-Z are lowered";
    // Ctrl-Z ends a text-mode read: the rest of the file is not read, but
    // the rewrite keeps every byte.
    EXPECT_EQ("http://h\xE9t\xFF/", values.value(ControlAppletUrl));
    EXPECT_EQ("", values.value(ControlJvmHomeDir));
    EXPECT_EQ(withCrLf(text), readFileText("qiv.control"));
}

TEST_F(ControlFileTest, MissingControlFileIsReportedWithoutReading)
{
    runTrace();
    values.fill("kept");
    GetParameters reader;
    EXPECT_FALSE(values.getParameters(reader));
    EXPECT_EQ(std::vector<std::string>{"Unable to open qiv.control"}, logTexts("errors.log"));
    EXPECT_EQ("", readFileText("jinstall.log")) << "this failure is not traced";
    EXPECT_EQ(std::vector<std::string>{box(reader, "Unable to open qiv.control")}, boxes->texts());
    EXPECT_EQ("kept", values.value(ControlJvmType)) << "nothing read";
    EXPECT_EQ("qiv.control", values.value(ControlFilenameParameter));
    EXPECT_FALSE(fileExists("qiv.control"));
    EXPECT_FALSE(fileExists("__qiv.control"));
}

TEST_F(ControlFileTest, ControlFileStaysUnchangedWhenTheCopyCannotBeCreated)
{
    const std::string text = "jvmName=JDK\njvmVersion=1.5\n";
    for (int blocker = 0; blocker < 2; blocker++) {
        writeFileText("qiv.control", text);
        DeleteFileA("errors.log");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (blocker == 0) {
            ASSERT_TRUE(CreateDirectoryA("__qiv.control", NULL));
        } else {
            held = CreateFileA("__qiv.control", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        GetParameters reader;
        EXPECT_FALSE(values.getParameters(reader)) << blocker;
        EXPECT_EQ(text, readFileText("qiv.control")) << blocker;
        EXPECT_EQ(std::vector<std::string>{"Unable to convert line endings for qiv.control"}, logTexts("errors.log"))
            << blocker;
        if (blocker == 0) {
            EXPECT_TRUE(isFolder("__qiv.control"));
            RemoveDirectoryA("__qiv.control");
        } else {
            CloseHandle(held);
            DeleteFileA("__qiv.control");
        }
    }
    GetParameters reader;
    std::string expected = box(reader, "Unable to convert line endings for qiv.control");
    EXPECT_EQ(std::vector<std::string>(2, expected), boxes->texts());
}

TEST_F(ControlFileTest, LockedControlFileIsReportedAndStaysWhole)
{
    const std::string text = "jvmName=JDK\n";
    writeFileText("qiv.control", text);
    HANDLE held = CreateFileA("qiv.control", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    GetParameters reader;
    EXPECT_FALSE(values.getParameters(reader));
    CloseHandle(held);
    EXPECT_EQ(text, readFileText("qiv.control"));
    EXPECT_FALSE(fileExists("__qiv.control"));
    EXPECT_EQ(std::vector<std::string>{"Unable to open qiv.control"}, logTexts("errors.log"));
    EXPECT_EQ(std::vector<std::string>{box(reader, "Unable to open qiv.control")}, boxes->texts());
}

TEST_F(ControlFileTest, ControlFileInUseIsReadWithItsOwnLineEnds)
{
    // Another program reads the file and lets others read it, but not
    // replace it: the new text cannot take its place, the file stays as it
    // is and is read as it is.
    const std::string text = "jvmName=JDK\njvmCommandName=java\n";
    writeFileText("qiv.control", text);
    HANDLE held = CreateFileA("qiv.control", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    GetParameters reader;
    EXPECT_TRUE(values.getParameters(reader));
    CloseHandle(held);
    EXPECT_EQ("JDK", values.value(ControlJvmType));
    EXPECT_EQ("javaw.exe", values.value(ControlJvmCommandName));
    EXPECT_EQ(text, readFileText("qiv.control"));
    EXPECT_FALSE(fileExists("__qiv.control"));
    EXPECT_FALSE(fileExists("errors.log"));
    EXPECT_TRUE(boxes->texts().empty());
}

TEST_F(ControlFileTest, UnreadableControlFileLeavesEveryParameterEmpty)
{
    runTrace();
    values.fill("stale");
    textCopy(values[ControlFilenameParameter], ControlCapacities[ControlFilenameParameter], "missing.control");
    GetParameters reader;
    EXPECT_FALSE(values.parseParameters(reader));
    for (int i = 0; i < ControlKeyCount; i++)
        EXPECT_EQ("", values.value(i)) << ControlKeys[i];
    EXPECT_EQ(std::vector<std::string>{"Unable to open file missing.control"}, logTexts("errors.log"));
    EXPECT_EQ(std::vector<std::string>{"Unable to open file missing.control"}, logTexts("jinstall.log"));
    EXPECT_EQ(std::vector<std::string>{box(reader, "Unable to open control file")}, boxes->texts());
}

TEST_F(ControlFileTest, QuietReaderLogsButShowsNoBox)
{
    GetParameters reader;
    reader.setQuietMode(1);
    EXPECT_FALSE(values.getParameters(reader));
    EXPECT_EQ(std::vector<std::string>{"Unable to open qiv.control"}, logTexts("errors.log"));
    EXPECT_TRUE(boxes->texts().empty());
}

// Quiet or properties install: the reader shows no box for any of its
// failures, and the text its box would have shown is logged and traced like
// the sequence's texts, so an unattended run never waits on a box.
TEST_F(ControlFileTest, QuietReaderShowsNoBoxAndLogsAndTracesEveryFailure)
{
    struct QuietCase {
        const char *name;
        bool parseOnly; // the read after the rewrite: a control file that cannot be opened
        std::vector<std::string> logged;
    } cases[] = {
        {"missing", false, {"Unable to open qiv.control"}},
        {"locked", false, {"Unable to open qiv.control"}},
        {"copy cannot be created", false, {"Unable to convert line endings for qiv.control"}},
        {"unreadable after the rewrite", true, {"Unable to open file missing.control", "Unable to open control file"}},
    };
    for (const QuietCase &c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA("errors.log");
        runTrace();
        DeleteFileA("qiv.control");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (std::string(c.name) == "locked") {
            writeFileText("qiv.control", "jvmName=JDK\n");
            held = CreateFileA("qiv.control", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        } else if (std::string(c.name) == "copy cannot be created") {
            writeFileText("qiv.control", "jvmName=JDK\n");
            ASSERT_TRUE(CreateDirectoryA("__qiv.control", NULL));
        }
        GetParameters reader;
        reader.setQuietMode(1);
        if (c.parseOnly) {
            textCopy(values[ControlFilenameParameter], ControlCapacities[ControlFilenameParameter], "missing.control");
            EXPECT_FALSE(values.parseParameters(reader));
        } else {
            EXPECT_FALSE(values.getParameters(reader));
        }
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        RemoveDirectoryA("__qiv.control");
        EXPECT_EQ(c.logged, logTexts("errors.log"));
        EXPECT_EQ(c.logged, logTexts("jinstall.log"));
    }
    EXPECT_TRUE(boxes->texts().empty());
}

TEST_F(ControlFileTest, ConversionReportsAFailedWrite)
{
    const std::string text = "a\nb\r\nc\r";
    writeFileText("in.txt", text);
    writeFileText("out.txt", "");

    FILE *in = fopen("in.txt", "rb");
    FILE *readOnly = fopen("out.txt", "rb");
    EXPECT_FALSE(convertLineEndingsStream(in, readOnly)) << "a stream that takes no bytes";
    fclose(in);
    fclose(readOnly);
    EXPECT_FALSE(convertLineEndingsStream(NULL, NULL));

    in = fopen("in.txt", "rb");
    FILE *out = fopen("out.txt", "wb");
    EXPECT_TRUE(convertLineEndingsStream(in, out));
    fclose(in);
    fclose(out);
    EXPECT_EQ("a\r\nb\r\nc", readFileText("out.txt"));
}

} // namespace

namespace {

class JvmSearchKeysReadTest : public SandboxTest {
protected:
    ControlBuffers values;
};

TEST_F(JvmSearchKeysReadTest, AFileWithoutTheKeysGivesTheDefaultsAndTheTraceAsBefore)
{
    writeFileText("qiv.control", "jvmRequiredVersion=1.4\njvmCommandName=java\n# jvmSearchKeys=modern\n"
                                 " jvmTestTimeout=5\nJvmRegistryView=both\n");
    writeFileText("jinstall.log", "");
    writeFileText("jinstall.sem", "");
    JvmSearchSettings settings;
    memset(&settings, 0x5A, sizeof settings);
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader, &settings));
    EXPECT_EQ(0, settings.modernKeys);
    EXPECT_EQ(0, settings.bothViews);
    EXPECT_EQ(0, settings.numericRule);
    EXPECT_EQ(0ul, settings.testTimeout);
    EXPECT_EQ(0, settings.anyKey);
    EXPECT_EQ(std::vector<std::string>{"Valid version of javaw.exe: 1.4"}, logTexts("jinstall.log"));
}

TEST_F(JvmSearchKeysReadTest, TheKeysAreReadTracedAndLeaveTheOtherParametersAlone)
{
    writeFileText("qiv.control", "jvmMinVersion=11\njvmVersion=17.0.2\njvmSearchKeys=Modern\njvmRegistryView=both\n"
                                 "jvmVersionRule=numeric\njvmTestTimeout=soon\njvmTestTimeout=30\n");
    writeFileText("jinstall.log", "");
    writeFileText("jinstall.sem", "");
    JvmSearchSettings settings;
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader, &settings));
    EXPECT_EQ(1, settings.modernKeys);
    EXPECT_EQ(1, settings.bothViews);
    EXPECT_EQ(1, settings.numericRule);
    EXPECT_EQ(30ul, settings.testTimeout);
    // "jvmVersionRule" does not assign "jvmVersion"
    EXPECT_EQ("17.0.2", values.value(ControlJvmVersion));
    EXPECT_EQ("11", values.value(ControlMinVersion));
    EXPECT_EQ("", values.value(ControlRequiredVersion));
    std::vector<std::string> expected = {
        "jvmTestTimeout: not a whole number of seconds from 1 to 86400, ignored: soon",
        "Valid versions of jrew.exe: 11 through ",
        "JVM search: keys modern, registry view both, version rule numeric, test time-out 30 s",
    };
    EXPECT_EQ(expected, logTexts("jinstall.log"));
    EXPECT_FALSE(fileExists("errors.log"));
}

TEST_F(JvmSearchKeysReadTest, UnknownValuesAreTracedAndTakeTheDefault)
{
    writeFileText("qiv.control", "jvmSearchKeys=all\njvmRegistryView=64\njvmVersionRule=semver\njvmTestTimeout=0\n");
    writeFileText("jinstall.log", "");
    writeFileText("jinstall.sem", "");
    JvmSearchSettings settings;
    GetParameters reader;
    ASSERT_TRUE(values.getParameters(reader, &settings));
    EXPECT_EQ(0, settings.modernKeys);
    EXPECT_EQ(0, settings.bothViews);
    EXPECT_EQ(0, settings.numericRule);
    EXPECT_EQ(0ul, settings.testTimeout);
    std::vector<std::string> expected = {
        "jvmSearchKeys: unknown value, taking classic: all",
        "jvmRegistryView: unknown value, taking own: 64",
        "jvmVersionRule: unknown value, taking text: semver",
        "jvmTestTimeout: not a whole number of seconds from 1 to 86400, ignored: 0",
        "Valid version of jrew.exe: 1.4",
        "JVM search: keys classic, registry view own, version rule text, test time-out none",
    };
    EXPECT_EQ(expected, logTexts("jinstall.log"));
}

} // namespace
