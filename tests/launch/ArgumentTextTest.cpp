// The text rules of the launch: vector size, one-line form, classpath form,
// quoting, bounded vector filling and the reason texts.
// Free of Windows: runs in the test build and natively under the sanitizers.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launch/ArgumentVector.h"
#include "launch/SpawnError.h"
#include "launch/WizardArguments.h"

namespace {

struct CountCase {
    const char *switches;
    const char *loader;
    Flag quiet;
    Flag properties;
    const char *details;
    int count;
};

TEST(ArgumentText, CountParameters)
{
    const CountCase cases[] = {
        {"", "", 0, 0, "", 5},
        {"-Xa -Xb", "Main one two", 0, 0, "", 10},
        {"-Xa -Xb", "Main one two", 0, 1, "C:\\a b", 12},
        {"-Xa -Xb", "Main one two", 1, 1, "x", 12},
        {"-Xa -Xb", "Main one two", 1, 0, "", 11}, // the switch alone, without details
        {"-Xa -Xb", "Main one two", 0, 0, "x", 10},
        {"", "Main", 0, 0, "", 6},
        {"  ", "a  b", 0, 0, "", 5 + 3 + 3}, // every blank counts
        {" ", "", 1, 0, "d", 5 + 2 + 2},
    };
    for (const CountCase &c : cases) {
        WizardTexts texts = {"C:\\jre\\bin\\javaw.exe", c.switches, "", "", c.loader, c.quiet, c.properties};
        EXPECT_EQ(c.count, countWizardParameters(texts, c.details)) << c.switches << "|" << c.loader << "|" << c.details;
    }
    WizardTexts quiet = {"javaw.exe", "", "", "", "", 1, 0};
    EXPECT_EQ(6, countWizardParameters(quiet, NULL));
}

std::string argsString(std::vector<const char *> entries)
{
    entries.push_back(nullptr);
    char *line = argumentsLine(const_cast<char **>(entries.data()));
    std::string text = line ? line : "(null)";
    free(line);
    return text;
}

TEST(ArgumentText, ArgsString)
{
    EXPECT_EQ("", argsString({}));
    EXPECT_EQ("javaw.exe", argsString({"javaw.exe"}));
    EXPECT_EQ("a  b", argsString({"a", "", "b"}));
    EXPECT_EQ("javaw.exe -cp \"C:\\a b\\x.jar\" Main", argsString({"javaw.exe", "-cp", "C:\\a b\\x.jar", "Main"}));
    EXPECT_EQ("-s \"C:\\a b\"", argsString({"-s", "\"C:\\a b\""}));
    EXPECT_EQ("x=\"a b\" c", argsString({"x=\"a b\"", "c"}));
    EXPECT_EQ("\" \" ", argsString({" ", ""}));
    char *empty = argumentsLine(NULL);
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty);
    free(empty);
}

struct VectorCase {
    WizardTexts texts;
    const char *details;
    std::vector<std::string> entries;
};

std::vector<std::string> entriesOf(char **argv)
{
    std::vector<std::string> entries;
    for (char **entry = argv; entry && *entry; entry++)
        entries.push_back(*entry);
    return entries;
}

void recordTrace(void *context, const char *label, const char *text)
{
    ((std::vector<std::string> *)context)->push_back(std::string(label) + " " + text);
}

TEST(ArgumentText, WizardVector)
{
    const char *javaw = "C:\\jre\\bin\\javaw.exe";
    const VectorCase cases[] = {
        {{javaw, "-Xmx64m -Dx=1", "-cp", ".;install.jar", "Main one two", 0, 0}, "",
         {"javaw.exe", "-Xmx64m", "-Dx=1", "-cp", ".;install.jar", "Main", "one", "two"}},
        {{javaw, "-Xmx64m -Dx=1", "-cp", ".;install.jar", "Main one two", 0, 1}, "C:\\My Props\\a.txt",
         {"javaw.exe", "-Xmx64m", "-Dx=1", "-cp", ".;install.jar", "Main", "one", "two", "-s",
          "\"C:\\My Props\\a.txt\""}},
        {{javaw, "", "", ".;install.jar", "Main", 1, 1}, "x", {"javaw.exe", "", ".;install.jar", "Main", "-q", "x"}},
        // a quiet run without details: the wizard still hears "-q"
        {{javaw, "", "", ".;install.jar", "Main", 1, 0}, "", {"javaw.exe", "", ".;install.jar", "Main", "-q"}},
        {{javaw, "", "", ".;install.jar", "Main", 0, 1}, "", {"javaw.exe", "", ".;install.jar", "Main", "-s"}},
        {{javaw, "", "", ".;install.jar", "", 0, 0}, "", {"javaw.exe", "", ".;install.jar", ""}},
        {{"javaw.exe", "  ", "", "", "a  b", 0, 0}, "", {"javaw.exe", "", "", "", "", "", "a", "", "b"}},
        {{"C:\\jre\\bin\\", "", "", ".;C:\\My Files\\install.jar", "Main", 0, 1}, "\"a b\"",
         {"", "", ".;\"C:\\My Files\\install.jar\"", "Main", "-s", "\"a b\""}},
        {{"", "", "", "", "", 0, 1}, "C:\\a b\\", {"", "", "", "", "-s", "\"C:\\a b\\\\\""}},
    };
    for (const VectorCase &c : cases) {
        std::vector<std::string> traces;
        char **argv = buildWizardVector(c.texts, c.details, recordTrace, &traces);
        ASSERT_NE(nullptr, argv);
        EXPECT_EQ(c.entries, entriesOf(argv)) << c.texts.installParameters << "|" << c.details;
        EXPECT_LE((int)c.entries.size(), countWizardParameters(c.texts, c.details));
        char **again = buildWizardVector(c.texts, c.details, NULL, NULL);
        EXPECT_EQ(entriesOf(argv), entriesOf(again)) << "a second launch gets the identical vector";
        freeArgumentVector(argv);
        freeArgumentVector(again);
    }

    std::vector<std::string> traces;
    WizardTexts texts = {javaw, "-Xmx64m", "-cp", "C:\\A B\\x.jar", "Main", 1, 0};
    char **argv = buildWizardVector(texts, "d e", recordTrace, &traces);
    freeArgumentVector(argv);
    const std::vector<std::string> expected = {
        "install switches: -Xmx64m",
        "class path switch: -cp",
        "classpath: C:\\A B\\x.jar",
        "classpath as given to the JVM: \"C:\\A B\\x.jar\"",
        "install parameters: Main",
        "install details: d e",
        "added -q",
        "details: \"d e\"",
    };
    EXPECT_EQ(expected, traces);
}

std::string launchForm(const char *classpath)
{
    char *form = launchClasspath(classpath);
    std::string text = form ? form : "(null)";
    free(form);
    return text;
}

TEST(ArgumentText, LaunchClasspath)
{
    const char *cases[][2] = {
        {"", ""},
        {".;install.jar", ".;install.jar"},
        {";;.;install.jar;;", ";;.;install.jar;;"},
        {".;C:\\My Files\\install.jar", ".;\"C:\\My Files\\install.jar\""},
        {";;.;C:\\A B\\x.jar;;", ".;\"C:\\A B\\x.jar\""},
        {"a;;b c", "a;;\"b c\""},
        {"C:\\My Classes\\;x", "\"C:\\My Classes\\\\\";x"},
        {"C:\\My Classes\\\\", "\"C:\\My Classes\\\\\\\\\""},
        {" ", "\" \""},
        {"; ;", "\" \""},
        {"\".;C:\\My Files\\install.jar\"", "\".;C:\\My Files\\install.jar\""},
        {"a b\";c", "a b\";c"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c[1], launchForm(c[0])) << c[0];
    EXPECT_EQ("", launchForm(NULL));
}

TEST(ArgumentText, AddClassElement)
{
    char output[32] = "";
    addClassElement(output, sizeof output, "a b;rest", 3);
    EXPECT_STREQ("\"a b\"", output);
    addClassElement(output, sizeof output, "", 0);
    addClassElement(output, sizeof output, "lib\\x.jar", 9);
    EXPECT_STREQ("\"a b\";;lib\\x.jar", output);
    // a full buffer is cut, never overrun
    char small[8] = "";
    addClassElement(small, sizeof small, "C:\\very long name", 17);
    EXPECT_STREQ("\"C:\\ver", small);
}

TEST(ArgumentText, QuoteArgument)
{
    const char *cases[][2] = {
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"C:\\a b\\", "\"C:\\a b\\\\\""},
        {"C:\\a b\\\\", "\"C:\\a b\\\\\\\\\""},
        {"\\a\\b c", "\"\\a\\b c\""},
    };
    for (const auto &c : cases) {
        char *quoted = quoteArgument(c[0]);
        ASSERT_NE(nullptr, quoted);
        EXPECT_STREQ(c[1], quoted) << c[0];
        free(quoted);
    }
}

TEST(ArgumentText, VectorIsNeverOverrun)
{
    const int capacity = 3;
    char **vector = newArgumentVector(capacity);
    ASSERT_NE(nullptr, vector);
    int used = 0;
    EXPECT_TRUE(appendWords(vector, capacity, &used, "a b"));
    EXPECT_EQ(2, used);
    EXPECT_FALSE(appendWords(vector, capacity, &used, "c d"));
    EXPECT_EQ(3, used);
    EXPECT_STREQ("c", vector[2]);
    EXPECT_EQ(nullptr, vector[3]) << "the null entry stays";
    EXPECT_FALSE(appendEntry(vector, capacity, &used, "e", 1));
    EXPECT_EQ(nullptr, vector[3]);
    EXPECT_EQ(5u, commandLineLength(vector));
    freeArgumentVector(vector);
    freeArgumentVector(NULL);

    vector = newArgumentVector(4);
    used = 0;
    EXPECT_TRUE(appendWords(vector, 4, &used, " x "));
    EXPECT_EQ(3, used);
    EXPECT_STREQ("", vector[0]);
    EXPECT_STREQ("x", vector[1]);
    EXPECT_STREQ("", vector[2]);
    EXPECT_EQ(3u, commandLineLength(vector)) << "joined: \" x \"";
    freeArgumentVector(vector);
    EXPECT_EQ(0u, commandLineLength(NULL));
}

TEST(ArgumentText, SpawnErrorTexts)
{
    const struct {
        int number;
        const char *text;
    } cases[] = {
        {ENOENT, "File or path is not found"},
        {E2BIG, "Argument list exceeds 1024 bytes"},
        {ENOEXEC, "Specified file is not executable or has invalid executable-file format"},
        {ENOMEM, "Not enough memory is available to execute new process"},
        {EINVAL, "Mode argument is invalid"},
        {0, "Unknown error"},
        {EACCES, "Unknown error"},
        {-1, "Unknown error"},
    };
    EXPECT_EQ(2, ENOENT);
    EXPECT_EQ(7, E2BIG);
    EXPECT_EQ(8, ENOEXEC);
    EXPECT_EQ(12, ENOMEM);
    EXPECT_EQ(22, EINVAL);
    for (const auto &c : cases)
        EXPECT_STREQ(c.text, spawnErrorText(c.number)) << c.number;
}

} // namespace
