// The application launcher's text rules: its settings file, the class path
// with "lib\*", the command line as the C runtime splits and quotes it, and
// the remembered JVM's record.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "applauncher/AppMessage.h"
#include "applauncher/AppSettings.h"
#include "applauncher/ClassPath.h"
#include "applauncher/CommandLine.h"
#include "applauncher/RememberedJvm.h"

namespace {

AppSettingsProblem read(const std::string &text, AppSettings *settings)
{
    return readAppSettings(text.data(), text.size(), settings);
}

TEST(AppSettingsRules, ReadTheKeysByTheControlFileGrammar)
{
    AppSettings s;
    ASSERT_EQ(AppSettingsFine, read("\xEF\xBB\xBF" "appName=jEdit 5\r\n"
                                    "# a comment\r\n"
                                    "mainJar=jedit.jar\r\n"
                                    "javaOptions=-Xmx512m \"-Dlog=$APPDIR\\my logs\"\r\n"
                                    "jvmMinVersion=1.8\r\n"
                                    "jvmMinVersion=17\n"
                                    "jvmMaxVersion=21\r\n"
                                    "jvmVersionRule=numeric\r\n"
                                    "jvmSearchKeys=modern\r\n"
                                    "jvmRegistryView=both\r\n"
                                    "unknownKey=whatever",
                                    &s));
    EXPECT_STREQ("jEdit 5", s.name);
    EXPECT_STREQ("jedit.jar", s.mainJar);
    EXPECT_STREQ("", s.mainClass);
    EXPECT_STREQ("-Xmx512m \"-Dlog=$APPDIR\\my logs\"", s.javaOptions);
    EXPECT_STREQ("17", s.minVersion) << "a later line wins";
    EXPECT_STREQ("21", s.maxVersion);
    EXPECT_TRUE(s.search.numericRule);
    EXPECT_TRUE(s.search.modernKeys);
    EXPECT_TRUE(s.search.bothViews);

    // any one separator, as in the control file; blanks at the end dropped
    ASSERT_EQ(AppSettingsFine, read("mainClass:acme.Main \t\nclassPath= lib\\*", &s));
    EXPECT_STREQ("acme.Main", s.mainClass);
    EXPECT_STREQ(" lib\\*", s.classPath);
    EXPECT_FALSE(s.search.numericRule) << "the defaults without the keys";

    struct {
        const char *text;
        AppSettingsProblem problem;
    } const Faulty[] = {
        {"", AppSettingsNoMain},
        {"appName=x\r\nmainJar=  \r\n", AppSettingsNoMain},
        {" mainJar=a.jar", AppSettingsNoMain}, // a key begins its line
        {"mainJar=a.jar\nclassPath=lib\\*", AppSettingsClassPathNeedsClass},
    };
    for (const auto &c : Faulty)
        EXPECT_EQ(c.problem, read(c.text, &s)) << c.text;
    EXPECT_EQ(AppSettingsValueTooLong, read("mainJar=" + std::string(AppValueCapacity, 'a'), &s));
    EXPECT_EQ(AppSettingsValueTooLong, read("appName=" + std::string(AppNameCapacity, 'a') + "\nmainJar=a", &s));
}

TEST(AppSettingsRules, RuleLineChangesWithEveryKeyThatChoosesTheJvm)
{
    AppSettings base;
    ASSERT_EQ(AppSettingsFine, read("mainJar=a.jar\njvmMinVersion=17", &base));
    char first[512], second[512];
    appJvmRuleLine(&base, "javaw.exe", first, sizeof first);
    for (const char *extra : {"\njvmMaxVersion=21", "\njvmVersionRule=numeric", "\njvmSearchKeys=modern",
                              "\njvmRegistryView=both", "\njvmRequiredVersion=17"}) {
        AppSettings changed;
        ASSERT_EQ(AppSettingsFine, read(std::string("mainJar=a.jar\njvmMinVersion=17") + extra, &changed));
        appJvmRuleLine(&changed, "javaw.exe", second, sizeof second);
        EXPECT_STRNE(first, second) << extra;
    }
    appJvmRuleLine(&base, "java.exe", second, sizeof second);
    EXPECT_STRNE(first, second) << "the console build wants java.exe";
}

// A folder listing from a table instead of the disk.
std::map<std::string, std::vector<std::string>> folders;

Flag tableLister(void *, const char *folder, FolderNameCall found, void *sink)
{
    auto entry = folders.find(folder);
    if (entry == folders.end())
        return 0;
    for (const std::string &name : entry->second)
        if (!found(sink, name.c_str()))
            return 0;
    return 1;
}

TEST(ClassPathRules, ExpandsEntriesRelativeToTheLauncherFolder)
{
    folders = {
        {"C:\\Program Files\\My App\\lib", {"b.jar", "A.JAR", "readme.txt", "c d.jar", "x.jar.old", ".jar"}},
        {"C:\\Program Files\\My App", {"app.jar", "z.jar"}},
        {"C:\\Program Files\\My App\\empty", {"notes.txt"}},
        {"D:\\shared", {"s.jar"}},
    };
    const char *dir = "C:\\Program Files\\My App";
    struct {
        const char *mainJar;
        const char *entries;
        const char *expected;
    } const Cases[] = {
        {"", "lib\\*", "C:\\Program Files\\My App\\lib\\A.JAR;C:\\Program Files\\My App\\lib\\b.jar;"
                       "C:\\Program Files\\My App\\lib\\c d.jar"},
        {"app.jar", "", "C:\\Program Files\\My App\\app.jar"},
        {"my app.jar", " extra dir/x.jar ; ;classes ",
         "C:\\Program Files\\My App\\my app.jar;C:\\Program Files\\My App\\extra dir\\x.jar;"
         "C:\\Program Files\\My App\\classes"},
        {"", "D:\\shared\\*;\\\\server\\share\\a.jar;lib/*x", "D:\\shared\\s.jar;\\\\server\\share\\a.jar;"
                                                               "C:\\Program Files\\My App\\lib\\*x"},
        {"", "*", "C:\\Program Files\\My App\\app.jar;C:\\Program Files\\My App\\z.jar"},
        {"", "empty\\*;missing\\*;last.jar", "C:\\Program Files\\My App\\last.jar"},
        {"", "", ""},
    };
    for (const auto &c : Cases) {
        GrowingText out;
        growingTextInit(&out);
        ASSERT_TRUE(expandClassPath(dir, c.mainJar, c.entries, tableLister, nullptr, &out)) << c.entries;
        EXPECT_STREQ(c.expected, out.data) << c.mainJar << " | " << c.entries;
        growingTextFree(&out);
    }
}

TEST(ClassPathRules, SubstitutesEveryAppDir)
{
    struct {
        const char *text;
        const char *expected;
    } const Cases[] = {
        {"-Xmx1g", "-Xmx1g"},
        {"-Da=$APPDIR\\data -Db=$APPDIR", "-Da=C:\\My App\\data -Db=C:\\My App"},
        {"$APPDIR$APPDIR", "C:\\My AppC:\\My App"},
        {"$APPDI $appdir", "$APPDI $appdir"},
        {"", ""},
    };
    for (const auto &c : Cases) {
        GrowingText out;
        growingTextInit(&out);
        ASSERT_TRUE(substituteAppDir(c.text, "C:\\My App", &out));
        EXPECT_STREQ(c.expected, out.data) << c.text;
        growingTextFree(&out);
    }
}

std::vector<std::wstring> split(const wchar_t *text)
{
    std::vector<std::wstring> argv;
    WideLine argument;
    wideLineInit(&argument);
    const wchar_t *cursor = text;
    while (nextArgument(&cursor, &argument))
        argv.push_back(argument.data);
    wideLineFree(&argument);
    return argv;
}

std::string narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? (char)c : '?';
    return out;
}

TEST(CommandLineRules, SplitsAsTheCRuntimeDoes)
{
    struct {
        const wchar_t *line;
        std::vector<std::wstring> argv;
    } const Cases[] = {
        {L"\"a b c\" d e", {L"a b c", L"d", L"e"}},
        {L"\"ab\\\"c\" \"\\\\\" d", {L"ab\"c", L"\\", L"d"}},
        {L"a\\\\\\b d\"e f\"g h", {L"a\\\\\\b", L"de fg", L"h"}},
        {L"a\\\\\\\"b c d", {L"a\\\"b", L"c", L"d"}},
        {L"a\\\\\\\\\"b c\" d e", {L"a\\\\b c", L"d", L"e"}},
        {L"\"a\"\"b\" c", {L"a\"b", L"c"}},
        {L"\"\" x", {L"", L"x"}},
        {L"  \t lead trail \t ", {L"lead", L"trail"}},
        {L"\"open to the end", {L"open to the end"}},
        {L"\x65E5\x672C \"\x00E9t\x00E9 x\"", {L"\x65E5\x672C", L"\x00E9t\x00E9 x"}},
        {L"", {}},
    };
    for (const auto &c : Cases)
        EXPECT_EQ(c.argv, split(c.line)) << narrow(c.line);

    struct {
        const wchar_t *line;
        const wchar_t *rest;
    } const Programs[] = {
        {L"app.exe a b", L"a b"},
        {L"\"C:\\My App\\app.exe\" \"x y\"", L"\"x y\""},
        {L"\"C:\\My App\\app.exe\"", L""},
        {L"\"C:\\My App\\a\"pp.exe b", L"b"},
        {L"C:\\a\\\"b c\"\\app.exe  d", L"d"},
        {L"app.exe\t\tz", L"z"},
    };
    for (const auto &c : Programs)
        EXPECT_STREQ(c.rest, afterProgramName(c.line)) << narrow(c.line);
}

TEST(CommandLineRules, QuotingGivesEveryArgumentBack)
{
    const std::vector<std::wstring> Arguments = {
        L"plain", L"", L"two words", L"tab\there", L"say \"hi\"", L"\"", L"\\", L"trail\\", L"trail\\\\",
        L"C:\\My Files\\", L"a\\\"b", L"\\\\server\\share", L"-Dx=\"q\" r", L"new\nline", L"\x65E5\x672C \x00E9",
        L"%PATH%", L"^&|<>",
    };
    WideLine line;
    wideLineInit(&line);
    for (const std::wstring &argument : Arguments)
        appendQuotedArgument(&line, argument.c_str());
    EXPECT_EQ(Arguments, split(line.data)) << narrow(line.data);

    // plain arguments stay as they are; the rest is quoted
    wideLineEmpty(&line);
    appendQuotedArgument(&line, L"-jar");
    appendQuotedArgument(&line, L"C:\\a b\\x.jar");
    appendQuotedArgument(&line, L"C:\\dir\\");
    appendQuotedArgument(&line, L"C:\\dir\\ x\\");
    EXPECT_STREQ(L"-jar \"C:\\a b\\x.jar\" C:\\dir\\ \"C:\\dir\\ x\\\\\"", line.data);

    // the user's arguments, split and quoted again, split the same
    const wchar_t *given = L"first \"second arg\" th\"ir\"d \"\" \\\"q\\\" \"a\\\\\" last\\";
    wideLineEmpty(&line);
    ASSERT_TRUE(appendArguments(&line, given));
    EXPECT_EQ(split(given), split(line.data));
    wideLineFree(&line);
}

TEST(RememberedJvmRules, RecordReadsBackAndFitsOnlyUnchanged)
{
    RememberedJvm jvm;
    memset(&jvm, 0, sizeof jvm);
    textCopy(jvm.path, sizeof jvm.path, "C:\\Program Files\\J\xC3\xA1va\\jdk-17\\bin\\javaw.exe");
    jvm.size = 54272;
    jvm.writeTime = 133497417600000000ULL;
    textCopy(jvm.rule, sizeof jvm.rule, "required=;min=17;max=;rule=numeric;keys=classic;views=own;launcher=javaw.exe");
    char *text = rememberedJvmText(&jvm);
    ASSERT_NE(nullptr, text);
    RememberedJvm back;
    ASSERT_TRUE(readRememberedJvm(text, &back)) << text;
    free(text);
    EXPECT_STREQ(jvm.path, back.path);
    EXPECT_EQ(jvm.size, back.size);
    EXPECT_EQ(jvm.writeTime, back.writeTime);
    EXPECT_STREQ(jvm.rule, back.rule);

    EXPECT_TRUE(rememberedJvmFits(&back, jvm.rule, 1, 54272, 133497417600000000ULL));
    EXPECT_FALSE(rememberedJvmFits(&back, jvm.rule, 0, 54272, 133497417600000000ULL)) << "removed";
    EXPECT_FALSE(rememberedJvmFits(&back, jvm.rule, 1, 54273, 133497417600000000ULL)) << "another size";
    EXPECT_FALSE(rememberedJvmFits(&back, jvm.rule, 1, 54272, 133497417600000001ULL)) << "another time";
    EXPECT_FALSE(rememberedJvmFits(&back, "required=;min=21", 1, 54272, 133497417600000000ULL)) << "another rule";

    for (const char *broken : {"", "jvm=C:\\j.exe\nsize=1\ntime=2\n", "jvm=\nsize=1\ntime=2\nrule=r",
                               "jvm=C:\\j.exe\nsize=1x\ntime=2\nrule=r",
                               "jvm=C:\\j.exe\nsize=99999999999999999999999\ntime=2\nrule=r"})
        EXPECT_FALSE(readRememberedJvm(broken, &back)) << broken;
    EXPECT_TRUE(readRememberedJvm("jvm=C:\\j.exe\nsize=1\ntime=2\nrule=", &back));
}

TEST(RememberedJvmRules, RecordNamePerApplicationAndInstall)
{
    char a[RecordNameCapacity], b[RecordNameCapacity], c[RecordNameCapacity], d[RecordNameCapacity];
    rememberedRecordName("jEdit 5/x:", "C:\\Program Files\\jEdit\\jEdit.exe", a, sizeof a);
    rememberedRecordName("jEdit 5/x:", "c:\\program files\\JEDIT\\jedit.exe", b, sizeof b);
    rememberedRecordName("jEdit 5/x:", "D:\\Apps\\jEdit\\jEdit.exe", c, sizeof c);
    rememberedRecordName("..", "D:\\x.exe", d, sizeof d);
    EXPECT_EQ(0, strncmp("jEdit_5_x_-", a, 11)) << a;
    EXPECT_EQ(strlen("jEdit_5_x_-12345678.jvm"), strlen(a)) << a;
    EXPECT_STREQ(a, b) << "the path's letter case does not count";
    EXPECT_STRNE(a, c) << "another install keeps its own choice";
    EXPECT_EQ(0, strncmp("app-", d, 4)) << d;
}

TEST(AppMessageRules, NamesWhatTheApplicationNeeds)
{
    const AppLauncherTexts &english = languageRow("english").appLauncher;
    struct {
        const char *required, *minimum, *maximum, *expected;
    } const Cases[] = {
        {"", "17", "", "jEdit needs Java 17 or later."},
        {"", "11", "17", "jEdit needs Java 11 to 17."},
        {"", "", "1.8", "jEdit needs Java 1.8 or earlier."},
        {"21", "11", "", "jEdit needs Java 21."},
        {"", "", "", "jEdit needs Java."},
    };
    for (const auto &c : Cases) {
        char *text = appNoJavaText(&english, "jEdit", c.required, c.minimum, c.maximum);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(std::string(c.expected) + "\n\nNo fitting Java was found on this computer.", text);
        free(text);
    }
    char *german = appNoJavaText(&languageRow("german").appLauncher, "jEdit", "", "17", "");
    EXPECT_STREQ("jEdit ben\xC3\xB6tigt Java 17 oder neuer.\n\nAuf diesem Computer wurde kein passendes Java gefunden.",
                 german);
    free(german);
}

} // namespace
