// The package checker's rules on packages held in memory: a table of
// packages and the findings each must give, the effective values and their
// origins, and the output forms. Runs natively under the sanitizers and in
// the Windows test build.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheckedPackage.h"
#include "check/CheckReport.h"
#include "check/ControlCheck.h"
#include "check/PackageCheck.h"
#include "check/PackageContents.h"
#include "check/VersionPitfalls.h"
#include "util/CrtText.h"
#include "MemoryPackage.h"

namespace {

// The demo's control file: the package every other case changes a little.
const char DemoControl[] = "# Tavrix demo package: any JVM from 1.8 on runs the console wizard\r\n"
                           "jvmMinVersion=1.8\r\n"
                           "jvmClasspathSwitch=-cp\r\n"
                           "loaderJavaCommand=tavrix.demo.Wizard\r\n";

// The other files are all present, so a control-file case gets findings from its control text
// alone. Most cases give no loaderJavaCommand and still expect no no-loader-command finding, which
// makes withLoaderCommand responsible for that key. The expected line numbers count from the first
// line of control, so nothing may be put in front of it.
MemoryPackage completePackage(const std::string &control)
{
    MemoryPackage package;
    package.add("qiv.control", withLoaderCommand(control));
    package.add("install.jar");
    package.add("TestJvm.class");
    package.add("cleanup.exe");
    package.add("installer.exe");
    package.add("readme.txt");
    package.add("startdir.txt", "C:\\Downloads\r\n");
    package.add("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\nName: TestJvm.class\r\n\r\nName: readme.txt\r\n");
    return package;
}

// Runs one check from start to release around a test's scope. The tests declare it after its
// package, so it is destroyed first, and they read the result through it or through a pointer to
// check; it is not copied.
struct Checked {
    PackageCheck check;
    // packSource 0 checks the files as a finished package. With 1 they are checked as the author's
    // folder before packing, where a missing test class, clean-up program, start folder file and
    // manifest give no finding.
    Checked(MemoryPackage &package, Flag packSource = 0)
    {
        // The result must be initialised before the check fills it, and the destructor releases it
        // in turn.
        initPackageCheck(&check, "pkg");
        PackageFiles files = package.reader();
        // Aggregate initialisation: packSource goes into the first member, and members after it,
        // if there are any, become zero.
        CheckOptions options = {packSource};
        checkPackageFiles(&files, &check, &options);
    }
    ~Checked() { releasePackageCheck(&check); }

    // "kind@line" of every finding, sorted
    std::vector<std::string> kinds() const { return findingKinds(check); }
    // Text of the first finding of this kind; later ones of the same kind are not looked at. The
    // result is a copy, so it may be taken from a temporary Checked. When the kind is absent,
    // "(none)" makes the caller's substring search fail and shows up in its message.
    std::string text(const std::string &kind) const
    {
        for (unsigned i = 0; i < check.findingCount; i++)
            if (kind == findingKindName(check.findings[i].kind))
                return check.findings[i].text;
        return "(none)";
    }
    // Looks up the effective value of a key, matching its name exactly. The pointer leads into
    // check.values, so it is good only while this Checked lives; nullptr means the check lists no
    // such key.
    const KeyValue *value(const std::string &key) const
    {
        for (unsigned i = 0; i < check.valueCount; i++)
            if (key == check.values[i].key)
                return &check.values[i];
        return nullptr;
    }
};

// Builds the long lines of the tables, whose lengths sit on either side of a limit: 998 characters
// for a control-file line, 999 for a manifest line.
std::string repeat(char c, size_t count)
{
    return std::string(count, c);
}

// One row of the control-file table: a control text put into an otherwise complete package, and
// the whole set of findings it must give.
struct ControlCase {
    const char *name;
    std::string control;
    std::vector<std::string> findings; // "kind@line", sorted by the test
};

// Rows must match exactly, so a rule that starts to report something extra fails here just as one
// that stops reporting. Many rows with an empty list exist for that reason: they sit next to a
// reported case and mark where the rule ends.
TEST(CheckRules, ControlFileTable)
{
    // A known key is recognised at the start of a line, and the one character after it is the
    // separator, whatever it is. So jvmVersionRules=numeric is jvmVersionRule with separator "s"
    // and value "=numeric", which gives both key-run-on and search-value. Versions are compared as
    // text unless jvmVersionRule is numeric: "10" sorts before "9", so a minimum of 9 rejects 10.
    // Rows holding NUL bytes pass an explicit length, since a plain literal would end at the first
    // NUL.
    const ControlCase cases[] = {
        {"demo", DemoControl, {}},
        {"empty file: every default, no class to start", "", {"no-loader-command@0"}},
        {"LF line ends read as well as CR LF", "jvmMinVersion=1.8\njvmClasspathSwitch=-cp\n", {}},
        {"unknown key near a known one", "jvmMinVerison=1.8\r\n", {"unknown-key@1"}},
        {"key in the wrong letter case", "jvmName=JRE\r\nJvmName=JDK\r\n", {"unknown-key@2"}},
        {"comments, blank and indented lines are not keys", "# c\r\n\r\n  jvmName=JDK\r\n; x=y\r\n", {}},
        {"key given twice", "jvmName=JRE\r\n#\r\njvmName=JDK\r\n", {"key-twice@1"}},
        {"registry setting given twice", "configureWinRegistry=no\r\nconfigureWinRegistry=yes\r\n",
         {"key-twice@1"}},
        {"line over 998 characters", "appletUrl=" + repeat('x', 1500) + "\r\njvmName=JRE\r\n", {"long-line@1"}},
        {"CR-only line ends", "jvmMinVersion=1.8\rjvmClasspathSwitch=-cp\r", {"cr-line-ends@0", "no-loader-command@0"}},
        {"a stray CR inside LF lines", "jvmName=JRE\r\njvmMinVersion=1.8\rx\r\n", {"cr-line-ends@2", "no-loader-command@0"}},
        {"Ctrl-Z before the end", "jvmName=JRE\r\n\x1ajvmMinVersion=1.8\r\n", {"ctrl-z@2", "no-loader-command@0"}},
        {"Ctrl-Z at the very end", "jvmName=JRE\r\n\x1a", {"no-loader-command@0"}},
        {"key running on into a longer word", "jvmNameX=Y\r\n", {"key-run-on@1"}},
        {"separator then an equals sign", "jvmName = JRE\r\n", {"value-blanks@1"}},
        {"trailing blank in a version", "jvmMinVersion=1.8 \r\n", {"value-blanks@1"}},
        {"blanks in the JVM switches are words", "jvmExtraParameters= -Xmx64m \r\n", {}},
        {"value longer than its parameter", "searchForJvm=" + repeat('n', 150) + "\r\n", {"value-cut@1"}},
        {"launcher name changes", "jvmCommandName=Java\r\n", {"launcher-name@1"}},
        {"launcher name already normal", "jvmCommandName=javaw.exe\r\n", {}},
        {"required version that accepts longer numbers", "jvmRequiredVersion=1.6.0_1\r\n", {"version-required@1"}},
        {"required version 1.4: 1.40 is no Java version", "jvmRequiredVersion=1.4\r\n", {}},
        {"required version taken from jvmVersion", "jvmVersion=1\r\n", {"version-required@0"}},
        {"minimum 9 rejects 10", "jvmMinVersion=9\r\n", {"classic-search@1", "version-minimum@1"}},
        {"minimum rejects an update with more digits", "jvmMinVersion=1.6.0_5\r\n", {"version-minimum@1"}},
        {"minimum and maximum of different digit counts", "jvmMinVersion=1.8\r\njvmMaxVersion=11\r\n",
         {"version-digits@1"}},
        {"minimum and maximum of the same digit counts", "jvmMinVersion=1.4\r\njvmMaxVersion=1.8\r\n", {}},
        {"a required version hides the range", "jvmRequiredVersion=1.8\r\njvmMinVersion=9\r\n", {}},
        {"the numeric rule has no text pitfalls", "jvmVersionRule=numeric\r\njvmMinVersion=9\r\njvmMaxVersion=1.10\r\n",
         {"classic-search@2"}},
        {"the numeric rule with a bound that holds no number", "jvmVersionRule=numeric\r\njvmMinVersion=abc\r\n",
         {"version-numeric@2"}},
        {"JVM search keys with their values", "jvmSearchKeys=modern\r\njvmRegistryView=both\r\njvmTestTimeout=30\r\n",
         {}},
        {"JVM search key with a value it does not take", "jvmRegistryView=all\r\njvmTestTimeout=0\r\n",
         {"search-value@1", "search-value@2"}},
        {"JVM search key given twice", "jvmVersionRule=numeric\r\njvmVersionRule=text\r\n", {"key-twice@1"}},
        {"JVM search key running on, its value then unknown", "jvmVersionRules=numeric\r\n",
         {"key-run-on@1", "search-value@1"}},
        {"JVM search key misspelt is read as jvmVersion", "jvmVersionRul=numeric\r\n", {"key-run-on@1"}},
        {"machine rule x64 alone: Windows 10 on ARM gets nothing", "#\r\njvmMachine=x64\r\n",
         {"jvm-machine-left-out@2"}},
        {"machine rule arm64 alone: x64 Windows gets nothing", "jvmMachine=arm64\r\n", {"jvm-machine-left-out@1"}},
        {"machine rule that leaves out 32-bit Windows alone", "jvmMachine=arm64,x64\r\n", {}},
        {"machine rules that leave nothing out", "jvmMachine=native\r\njvmSearchFolders=vendors,javahome\r\n", {}},
        {"machine list with x86 last", "jvmMachine=x64,x86\r\n", {}},
        {"machine list with a blank is not taken", "jvmMachine=x64, x86\r\njvmSearchFolders=all\r\n",
         {"search-value@1", "search-value@2"}},
        {"the wizard's own result", "wizardResult=exitcode\r\n", {}},
        {"a wizardResult value it does not take", "wizardResult=yes\r\n", {"wizard-result-value@1"}},
        {"saved as UTF-16", std::string("\xFF\xFEj\0v\0m\0", 8), {"no-control-file@0"}},
        {"NUL bytes", std::string("jvmName=JRE\r\n\0\0", 15), {"no-control-file@0"}},
        {"a UTF-8 mark is text", "\xEF\xBB\xBF#\r\njvmName=JRE\r\n", {}},
        // Java 9 or later with the classic keys alone finds no JVM of today's installers
        {"Java 11 or later, classic keys", "jvmMinVersion=11\r\n", {"classic-search@1"}},
        {"Java 11 or later, classic keys named", "jvmMinVersion=11\r\njvmSearchKeys=classic\r\n",
         {"classic-search@1"}},
        {"Java 11 or later, the modern keys", "jvmMinVersion=11\r\njvmSearchKeys=modern\r\n", {}},
        {"Java 10 or later, both views but classic keys", "jvmMinVersion=10\r\njvmRegistryView=both\r\n",
         {"classic-search@1"}},
        {"Java 17 required", "jvmRequiredVersion=17\r\n", {"classic-search@1"}},
        {"Java 17 required by jvmVersion", "jvmVersion=17\r\n", {"classic-search@0"}},
        {"a required 1.8 hides a minimum of 11", "jvmRequiredVersion=1.8\r\njvmMinVersion=11\r\n", {}},
        {"Java 8 or later: the classic keys hold it", "jvmMinVersion=1.8.0\r\n", {}},
        {"a minimum of 1.9 reads as Java 9", "jvmMinVersion=1.9\r\n", {"classic-search@1"}},
    };
    for (const ControlCase &c : cases) {
        // A fresh package for each row, so that no row sees files or text left by another.
        MemoryPackage package = completePackage(c.control);
        Checked checked(package);
        std::vector<std::string> expected = c.findings;
        // kinds() comes back sorted as text, so the expected list is put in the same order and the
        // table may name its findings in any order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked.kinds()) << c.name;
    }
}

// Checks the wording of single findings, which the table above leaves out. A row looks only at the
// first finding of its kind and ignores others, so a control text may give further findings here
// without failing.
TEST(CheckRules, FindingTexts)
{
    // The character ranges in the long-line rows follow from pieces of 998 characters. 998 "#"
    // plus the 11 characters of jvmName=JDK gives a second piece of 999-1009; "appletUrl=" with
    // 1500 "x" is 1510 long, so its second piece is 999-1510. In the version-digits row the text
    // rule puts 1.10 below 1.3, so the maximum shuts out even the minimum itself.
    struct {
        std::string control;
        const char *kind;
        // A part of the message, not the whole, so the wording around it may change freely.
        const char *part;
    } cases[] = {
        {"jvmMinVerison=1.3\r\n", "unknown-key", "jvmMinVerison: unknown key; did you mean jvmMinVersion?"},
        {"JvmName=JRE\r\n", "unknown-key", "did you mean jvmName? (keys are case-sensitive)"},
        {"qwertyuiop=1\r\n", "unknown-key", "qwertyuiop: unknown key; the installer ignores the line"},
        {"jvmName=JRE\r\njvmName=JDK\r\njvmName=X\r\n", "key-twice", "lines 1, 2 and 3; the last one counts"},
        {"configureWinRegistry=no\r\nconfigureWinRegistry=yes\r\n", "key-twice", "the first one counts"},
        {"jvmCommandName=Java\r\n", "launcher-name", "written \"Java\", read as \"javaw.exe\""},
        {"jvmMinVersion=9\r\n", "version-minimum", "rejects 10"},
        {"jvmMinVersion=9\r\n", "version-minimum", "jvmVersionRule=numeric"},
        {"jvmMinVersion=1.3\r\njvmMaxVersion=1.10\r\n", "version-digits", "(1.3 is rejected)"},
        {"jvmRequiredVersion=17.0.1\r\n", "version-required", "also accepts 17.0.10"},
        {"jvmName = JRE\r\n", "value-blanks", "write jvmName=JRE"},
        {"jvmTestTimeout=soon\r\n", "search-value", "jvmTestTimeout: not a whole number of seconds"},
        {"jvmMachine=amd64\r\n", "search-value", "jvmMachine: not any, native or a list of x86, x64, arm64"},
        {"jvmMachine=x64\r\n", "jvm-machine-left-out",
         "jvmMachine=x64 takes no JVM on 32-bit Windows (x86), Windows 10 on ARM"},
        {"jvmMachine=arm64\r\n", "jvm-machine-left-out", "on 32-bit Windows (x86), Windows on x64 ("},
        {"wizardResult=exit code\r\n", "wizard-result-value",
         "wizardResult: \"exit code\" is not taken; only exitcode passes the wizard's exit code on"},
        {std::string("\xFE\xFF\0j", 4), "no-control-file", "it is saved as UTF-16"},
        {"jvmMinVersion=11\r\n", "classic-search",
         "jvmMinVersion=11 wants Java 11 or later, and the search reads only the classic keys, where no installer of "
         "Java 9 or later (Oracle, Temurin, Microsoft, Zulu, Corretto) registers: on today's Windows it finds none of "
         "them; add the line jvmSearchKeys=modern (and jvmRegistryView=both, for 64-bit JVMs)"},
        {"jvmRegistryView=both\r\njvmRequiredVersion=21\r\n", "classic-search", "jvmRequiredVersion=21 wants Java 21"},
        {"jvmSelfExtractor=jre-setup.exe\r\n", "missing-file",
         "jvmSelfExtractor: \"jre-setup.exe\" is not in the package: put the JVM's installer there, or let tavrix-pack "
         "--runtime FOLDER make it from a runtime folder"},
        {"jvmVersionRule=numeric\r\njvmRequiredVersion=x\r\n", "version-numeric",
         "jvmRequiredVersion \"x\" holds no number: the numeric rule rejects every version"},
        {"jvmNameX=Y\r\n", "key-run-on", "read as the key jvmName, the separator \"X\" and the value \"=Y\""},
        {"jvmVersionRul=numeric\r\n", "key-run-on", "the value \"ul=numeric\"; did you mean jvmVersionRule?"},
        // the second piece of a long line is a line of its own, and here it assigns a key
        {repeat('#', 998) + "jvmName=JDK\r\n", "long-line", "characters 999-1009 assign jvmName"},
        {"appletUrl=" + repeat('x', 1500) + "\r\n", "long-line",
         "characters 1-998 assign appletUrl; characters 999-1510 are read as a line of their own and ignored"},
    };
    for (const auto &c : cases) {
        MemoryPackage package = completePackage(c.control);
        Checked checked(package);
        // Only the first 60 characters of the control text go into the failure message, because
        // some rows are over a thousand characters long.
        EXPECT_NE(std::string::npos, checked.text(c.kind).find(c.part)) << c.control.substr(0, 60) << "\n"
                                                                        << checked.text(c.kind);
    }
    // both views already: the line to add is the keys' alone
    MemoryPackage both = completePackage("jvmRegistryView=both\r\njvmRequiredVersion=21\r\n");
    // The temporary Checked is gone after this statement; the string is a copy and stays.
    std::string text = Checked(both).text("classic-search");
    std::string ending = "add the line jvmSearchKeys=modern";
    // Must stop the test when it fails: the subtraction below is unsigned and would wrap round for
    // a text shorter than the ending.
    ASSERT_GE(text.size(), ending.size());
    // Comparing the end of the text, not searching in it, proves that nothing follows the advice.
    // The same finding without jvmRegistryView=both goes on with "(and jvmRegistryView=both,
    // ...)".
    EXPECT_EQ(ending, text.substr(text.size() - ending.size())) << text;
}

// Checks what the installer would work with after reading, and where it came from: a line, a
// default, another key, or nowhere. Findings play no part here.
TEST(CheckRules, ValuesAndOrigins)
{
    struct {
        const char *what;
        std::string control;
        const char *key;
        const char *value;
        ValueOrigin origin;
        // The line that counted, or 0 when the value does not come from a line.
        unsigned line;
        // The key a derived value was taken from. nullptr states that there is none, and this is
        // checked for every row.
        const char *from;
        // The text as it stands in the file, where reading changed it. nullptr here means the row
        // does not check it, not that the check must leave it null.
        const char *written;
    } cases[] = {
        {"default version", "", "jvmRequiredVersion", "1.4", OriginDefault, 0, nullptr, nullptr},
        {"packaged version from the required one", "", "jvmVersion", "1.4", OriginDerived, 0, "jvmRequiredVersion",
         nullptr},
        {"required version from the packaged one", "#\r\njvmVersion=1.4.2\r\n", "jvmRequiredVersion", "1.4.2",
         OriginDerived, 0, "jvmVersion", nullptr},
        {"a range leaves no required version", "jvmMinVersion=1.3\r\njvmMaxVersion=1.5\r\n", "jvmRequiredVersion", "",
         OriginNotGiven, 0, nullptr, nullptr},
        {"the last line counts", "jvmName=JDK\r\njvmName=JRE\r\n", "jvmName", "JRE", OriginLine, 2, nullptr, nullptr},
        {"launcher name normalised", "\r\njvmCommandName=Java\r\n", "jvmCommandName", "javaw.exe", OriginLine, 2,
         nullptr, "Java"},
        {"default launcher", "", "jvmCommandName", "jrew.exe", OriginDefault, 0, nullptr, nullptr},
        {"install folder unescaped", "predefinedJvmInstallDir=C\\:/Program Files/App\r\n", "predefinedJvmInstallDir",
         "C:\\Program Files\\App", OriginLine, 1, nullptr, "C\\:/Program Files/App"},
        {"extra back slashes removed", "jvmExtraParameters=-Dx=a\\\\b\r\n", "jvmExtraParameters", "-Dx=a\\b",
         OriginLine, 1, nullptr, "-Dx=a\\\\b"},
        {"one separator of any kind", "jvmName JRE\r\n", "jvmName", "JRE", OriginLine, 1, nullptr, nullptr},
        {"value cut to capacity", "searchForJvm=" + repeat('n', 150) + "\r\n", "searchForJvm",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         OriginLine, 1, nullptr, nullptr},
        {"CR-only file is one line", "jvmMinVersion=1.3\rjvmMaxVersion=1.5\r", "jvmMinVersion",
         "1.3jvmMaxVersion=1.5", OriginLine, 1, nullptr, nullptr},
        {"nothing after Ctrl-Z", "jvmName=JDK\r\n\x1ajvmName=X\r\n", "jvmName", "JDK", OriginLine, 1, nullptr,
         nullptr},
        {"registry setting: first line", "configureWinRegistry=no\r\nconfigureWinRegistry=yes\r\n",
         "configureWinRegistry", "no", OriginLine, 1, nullptr, nullptr},
        {"text rule by default", "", "jvmVersionRule", "text", OriginDefault, 0, nullptr, nullptr},
        {"numeric rule, any letter case", "#\r\njvmVersionRule=Numeric\r\n", "jvmVersionRule", "numeric", OriginLine, 2,
         nullptr, "Numeric"},
        {"a JVM search key, not jvmVersion", "jvmVersionRule=numeric\r\n", "jvmVersion", "1.4", OriginDerived, 0,
         "jvmRequiredVersion", nullptr},
        {"a value not taken leaves the default", "jvmVersionRule=numeric\r\njvmVersionRule=numbers\r\n",
         "jvmVersionRule", "text", OriginLine, 2, nullptr, "numbers"},
        {"time-out", "jvmTestTimeout=30\r\n", "jvmTestTimeout", "30", OriginLine, 1, nullptr, nullptr},
        {"any machine by default", "", "jvmMachine", "any", OriginDefault, 0, nullptr, nullptr},
        {"a machine list as the search reads it", "jvmMachine=ARM64,x64,arm64\r\n", "jvmMachine", "arm64,x64",
         OriginLine, 1, nullptr, "ARM64,x64,arm64"},
        {"no folders by default", "", "jvmSearchFolders", "none", OriginDefault, 0, nullptr, nullptr},
        {"folders", "jvmSearchFolders=javahome,vendors\r\n", "jvmSearchFolders", "vendors,javahome", OriginLine, 1,
         nullptr, "javahome,vendors"},
    };
    for (const auto &c : cases) {
        MemoryPackage package = completePackage(c.control);
        Checked checked(package);
        const KeyValue *value = checked.value(c.key);
        // Ends the whole test when the key is missing, because the lines below dereference the
        // pointer.
        ASSERT_NE(nullptr, value) << c.what;
        EXPECT_STREQ(c.value, value->value) << c.what;
        EXPECT_EQ(c.origin, value->origin) << c.what;
        EXPECT_EQ(c.line, value->line) << c.what;
        // EXPECT_STREQ treats a null pointer and "" as different, so both sides map null to "" and
        // either form passes as "no source key".
        EXPECT_STREQ(c.from ? c.from : "", value->derivedFrom ? value->derivedFrom : "") << c.what;
        // A null written text on the checked side becomes "(null)", which fails against the
        // expected text and prints readably.
        if (c.written) {
            EXPECT_STREQ(c.written, value->written ? value->written : "(null)") << c.what;
        }
    }
}

TEST(CheckRules, UserTraceKeepsTheConsoleLauncher)
{
    MemoryPackage package = completePackage("jvmCommandName=java.exe\r\n");
    {
        // Each run has its own block, so its result is released before the package gets another
        // file.
        Checked checked(package);
        EXPECT_STREQ("javaw.exe", checked.value("jvmCommandName")->value);
    }
    package.add("jinstall.log");
    {
        Checked checked(package);
        EXPECT_STREQ("java.exe", checked.value("jvmCommandName")->value);
        // The name is now used as written, so the launcher-name finding must be absent as well.
        EXPECT_TRUE(checked.kinds().empty());
    }
    package.add("jinstall.sem"); // the run's own trace: the windowless launcher again
    {
        Checked checked(package);
        EXPECT_STREQ("javaw.exe", checked.value("jvmCommandName")->value);
    }
}

// One row of the package table: changes to the files of a complete package, with the control text
// and the kind of check as further inputs.
struct PackageCase {
    const char *name;
    std::string control;
    // Name and content of each file to add. The manifest rows count their lines from the content
    // given here, so adding a name that is already present has to replace the file.
    std::vector<std::pair<std::string, std::string>> add;
    // Taken out before the files in add go in.
    std::vector<std::string> remove;
    std::vector<std::string> findings;
    // 1 checks the files as the author's folder, 0 as a finished package.
    Flag packSource;
};

TEST(CheckRules, PackageTable)
{
    // The unexpanded template doubles as a file name below: the system policy is reported as
    // skipped when only java.policy is in the package, and accepted once a file under this literal
    // path is there too.
    const std::string java = "${java.home}/lib/security/java.policy";
    // In jvmSelfExtractor a back slash separates folders, while everything up to the last forward
    // slash is dropped: jvm\jre-setup.exe finds the file in the sub-folder, jvm/jre-setup.exe
    // looks for jre-setup.exe at the top and misses it. A packaged runtime also needs a version:
    // jvmVersion or a required version gives one, a minimum or a range does not. The manifest
    // limit counts the whole line: "Name: " is 6 characters, so 6 + 993 = 999 passes and 6 + 994 =
    // 1000 is refused.
    const PackageCase cases[] = {
        {"no control file", "", {}, {"qiv.control"}, {"no-control-file@0"}, 0},
        {"control file is a folder", "", {{"qiv.control/x", ""}}, {"qiv.control"}, {"no-control-file@0"}, 0},
        {"no install.jar", DemoControl, {}, {"install.jar"}, {"no-install-jar@0"}, 0},
        {"no test class, clean-up program or start folder", DemoControl, {},
         {"TestJvm.class", "cleanup.exe", "startdir.txt"}, {"no-cleanup@0", "no-startdir@0", "no-test-class@0"}, 0},
        {"tavrix-pack adds them", DemoControl, {}, {"TestJvm.class", "cleanup.exe", "startdir.txt", "META-INF/MANIFEST.MF"},
         {}, 1},
        {"letter case of file names plays no part", DemoControl, {{"INSTALL.JAR", ""}}, {"install.jar"}, {}, 0},
        {"self-extractor present", "jvmSelfExtractor=jre-setup.exe\r\n", {{"jre-setup.exe", ""}}, {}, {}, 0},
        {"self-extractor in a sub-folder by back slash", "jvmSelfExtractor=jvm\\jre-setup.exe\r\n",
         {{"jvm/jre-setup.exe", ""}}, {}, {}, 0},
        {"self-extractor missing", "jvmSelfExtractor=jre-setup.exe\r\n", {}, {}, {"missing-file@1"}, 0},
        // a packaged runtime with no version to name its folder and registry key
        {"self-extractor with only a lowest version", "jvmMinVersion=11\r\njvmSelfExtractor=jre-setup.exe\r\n",
         {{"jre-setup.exe", ""}}, {}, {"classic-search@1", "runtime-jvm-version-empty@2"}, 0},
        {"self-extractor with only a range, as the author's folder",
         "jvmMinVersion=11\r\njvmMaxVersion=21\r\njvmSelfExtractor=jre-setup.exe\r\n", {{"jre-setup.exe", ""}}, {},
         {"classic-search@1", "runtime-jvm-version-empty@3"}, 1},
        {"self-extractor with a lowest version and jvmVersion",
         "jvmMinVersion=11\r\njvmVersion=17.0.9\r\njvmSelfExtractor=jre-setup.exe\r\n", {{"jre-setup.exe", ""}}, {},
         {"classic-search@1"}, 0},
        {"self-extractor with a required version, which stands in for jvmVersion",
         "jvmRequiredVersion=17\r\njvmSelfExtractor=jre-setup.exe\r\n", {{"jre-setup.exe", ""}}, {}, {"classic-search@1"}, 0},
        {"self-extractor: the part before the last slash is dropped", "jvmSelfExtractor=jvm/jre-setup.exe\r\n",
         {{"jvm/jre-setup.exe", ""}}, {}, {"missing-file@1"}, 0},
        {"self-extractor as a drive path", "jvmSelfExtractor=C:\\jre-setup.exe\r\n", {}, {}, {"missing-file@1"}, 0},
        {"user policy present", "userSecurityPolicyFilename=${user.home}/.java.policy\r\n", {{".java.policy", ""}},
         {}, {}, 0},
        {"user policy missing", "userSecurityPolicyFilename=${user.home}/.java.policy\r\n", {}, {},
         {"missing-file@1"}, 0},
        {"template without either home", "keystoreFilename=lib/identitydb.obj\r\n", {{"identitydb.obj", ""}}, {},
         {"template-no-home@1"}, 0},
        {"template without a slash after the Java home", "keystoreFilename=${java.home}identitydb.obj\r\n",
         {{"identitydb.obj", ""}}, {}, {"template-no-file@1"}, 0},
        {"template ending in a slash", "userSecurityPolicyFilename=${user.home}/\r\n", {}, {}, {"template-no-file@1"},
         0},
        {"system policy whose template names nothing in the package", "systemSecurityPolicyFilename=" + java + "\r\n",
         {{"java.policy", ""}}, {}, {"system-policy-skipped@1"}, 0},
        {"system policy whose template names a path in the package", "systemSecurityPolicyFilename=" + java + "\r\n",
         {{"java.policy", ""}, {java, ""}}, {}, {}, 0},
        {"manifest lines the clean-up refuses", DemoControl,
         {{"META-INF/MANIFEST.MF", "Name: readme.txt\r\nName: ..\\up.txt\r\nName: C:\\Windows\\x.dll\r\n"
                                   "Name: \\\\server\\share\\f\r\nName: /etc/x\r\nName: a/../../b\r\nName: " +
                                       repeat('y', 1200) + "\r\n"}},
         {}, {"manifest-refused@2", "manifest-refused@3", "manifest-refused@4", "manifest-refused@5",
              "manifest-refused@6", "manifest-refused@7"}, 0},
        {"long manifest lines that name nothing", DemoControl,
         {{"META-INF/MANIFEST.MF", "Comment: " + repeat('z', 1500) + "\r\nName: readme.txt\r\n"}}, {}, {}, 0},
        {"a 999-character name fits, one more does not", DemoControl,
         {{"META-INF/MANIFEST.MF", "Name: " + repeat('a', 993) + "\r\nName: " + repeat('b', 994) + "\r\n"}}, {},
         {"manifest-refused@2"}, 0},
    };
    for (const PackageCase &c : cases) {
        MemoryPackage package = completePackage(c.control);
        // Removal has to come first. The letter-case row replaces install.jar by INSTALL.JAR, and
        // the folder row replaces the file qiv.control by one below that name; the other way
        // round, the removal could hit what was just added.
        for (const auto &name : c.remove)
            package.remove(name);
        for (const auto &file : c.add)
            package.add(file.first, file.second);
        Checked checked(package, c.packSource);
        std::vector<std::string> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked.kinds()) << c.name;
    }
}

// The exit code has three values: 0 without findings, 2 with warnings only, 1 as soon as there is
// an error.
TEST(CheckRules, ExitCodes)
{
    MemoryPackage clean = completePackage(DemoControl);
    MemoryPackage warned = completePackage("jvmMinVerison=1.8\r\n");
    MemoryPackage failed = completePackage("jvmMinVerison=1.8\r\n");
    // The misspelt key stays in this package, so it has a warning beside its error and shows that
    // the error decides the code: 1, not 2.
    failed.remove("install.jar");
    Checked a(clean), b(warned), c(failed);
    EXPECT_EQ(0, packageCheckExitCode(&a.check));
    EXPECT_EQ(2, packageCheckExitCode(&b.check));
    EXPECT_EQ(1, packageCheckExitCode(&c.check));
    EXPECT_EQ(1u, c.check.errors);
    EXPECT_EQ(1u, c.check.warnings);
}

// Compares the two ways of reading on the same bytes. The control-file way drops every CR, the
// plain text-mode way only a CR directly before an LF; both stop at Ctrl-Z. For "a\r\r\nb" the
// first gives "a\nb", while the second keeps the first CR and gives "a\r\nb".
TEST(CheckRules, TextAsTheInstallerReadsIt)
{
    struct {
        // Rows with a NUL or a Ctrl-Z inside give their length explicitly. Where a "b" follows
        // \x1a the literal is split in two, because "b" is a hex digit and would be read as part
        // of the escape.
        std::string bytes;
        std::string control;  // after the rewrite and the text-mode read
        std::string manifest; // after the text-mode read
    } cases[] = {
        {"a\r\nb\n", "a\nb\n", "a\nb\n"},
        {"a\rb\r", "ab", "a\rb\r"},
        {"a\r\r\nb", "a\nb", "a\r\nb"},
        {std::string("a\n\x1a" "b", 4), "a\n", "a\n"},
        {std::string("a\0b\n", 4), std::string("a\0b\n", 4), std::string("a\0b\n", 4)},
        // a CR that ends the bytes has no LF after it: the text-mode read keeps it
        {"a\r", "a", "a\r"},
        {"\r\n\r\n", "\n\n", "\n\n"},
        // Ctrl-Z ends the text wherever it stands, a CR LF after it included
        {std::string("\x1a\r\nb", 4), "", ""},
        {std::string("a\r\x1a\n", 4), "a", "a\r"},
        {"", "", ""},
        {"\xe4\xff\r\n", "\xe4\xff\n", "\xe4\xff\n"},
    };
    for (const auto &c : cases) {
        // The length is needed apart from the terminator: a NUL inside the bytes is kept as text,
        // so strlen would stop too early.
        size_t length = 0;
        char *text = crtTextAsRead(c.bytes.data(), c.bytes.size(), CrtControlFile, &length);
        EXPECT_EQ(c.control, std::string(text, length));
        // A terminator stands just behind the text and is not counted in length. This holds for
        // empty input too, where text[0] is the NUL.
        EXPECT_EQ('\0', text[length]);
        // The caller owns the returned buffer and releases it with free; the second read below
        // returns a new one.
        free(text);
        text = crtTextAsRead(c.bytes.data(), c.bytes.size(), CrtTextMode, &length);
        EXPECT_EQ(c.manifest, std::string(text, length));
        EXPECT_EQ('\0', text[length]);
        free(text);
    }
}

// A witness is a version with one more digit that shows where comparing as text goes wrong. The
// functions return whether there is one and write it to the buffer, and the two answers must
// agree.
TEST(CheckRules, VersionWitnessesHoldUnderTheRule)
{
    // One buffer serves all calls, so a function that finds no witness has to empty it. Otherwise
    // the row "1.4" would still see the "10" left by the row before it.
    char witness[VersionWitnessCapacity];
    // A required version accepts whatever begins with it, so 1.6.0_1 lets 1.6.0_10 in. One that
    // ends without a digit, such as 1.8.0_, has no last number that could grow and gives no
    // witness.
    struct {
        const char *required;
        const char *expected; // "" when none
    } required[] = {{"1.6.0_1", "1.6.0_10"}, {"1", "10"}, {"1.4", ""}, {"11", ""}, {"1.8.0_", ""}, {"", ""}};
    for (const auto &c : required) {
        EXPECT_EQ(c.expected[0] != '\0', requiredAcceptsLonger(c.required, witness, sizeof witness)) << c.required;
        EXPECT_STREQ(c.expected, witness) << c.required;
    }
    // A minimum goes wrong when its last number has one digit: as text 1.4.10 sorts before 1.4.2
    // and is rejected although it is newer. With two digits already there, as in 1.6.0_10, no
    // witness is expected.
    struct {
        const char *minimum;
        const char *expected;
    } minimum[] = {{"9", "10"},        {"1.6.0_5", "1.6.0_10"}, {"1.4.2", "1.4.10"}, {"1.8", ""},
                   {"1.6.0_10", ""},  {"10", ""},              {"17.0.2", "17.0.10"}, {"1.3", ""}};
    for (const auto &c : minimum) {
        EXPECT_EQ(c.expected[0] != '\0', minimumRejectsLonger(c.minimum, witness, sizeof witness)) << c.minimum;
        EXPECT_STREQ(c.expected, witness) << c.minimum;
    }
    unsigned part = 0;
    // The first numbers, "1" and "11", differ in their digit count, so the part reported is 1,
    // counted from one. The witness 9.0.4 lies between the bounds as a number, but as text "9"
    // sorts after "11", so the maximum rejects it.
    EXPECT_TRUE(boundsDigitsDiffer("1.8", "11", &part, witness, sizeof witness));
    EXPECT_EQ(1u, part);
    EXPECT_STREQ("9.0.4", witness);
    // Only parts that both bounds have are compared: 1 and 4 match in length, and the extra .2_05
    // of the maximum does not count as a difference.
    EXPECT_FALSE(boundsDigitsDiffer("1.4", "1.4.2_05", &part, witness, sizeof witness));
}

// Runs a writer on a temporary file and returns the bytes it wrote. tmpfile opens in binary mode,
// so line ends arrive as the writer put them, on Windows too, and the tests can search for a plain
// "\n".
std::string captured(void (*write)(FILE *, const PackageCheck *), const PackageCheck *check)
{
    FILE *out = tmpfile();
    write(out, check);
    std::string text;
    // C requires a repositioning between writing and reading the same stream; this one also goes
    // back to the start.
    rewind(out);
    // An int, so that the byte 0xFF stays distinct from EOF.
    int c;
    while ((c = getc(out)) != EOF)
        text += (char)c;
    fclose(out);
    return text;
}

// Gives writeCheckText the exact function type that captured takes; writeJson below does the same
// for the JSON form.
void writeText(FILE *out, const PackageCheck *check)
{
    writeCheckText(out, check);
}

void writeJson(FILE *out, const PackageCheck *check)
{
    writeCheckJson(out, check);
}

TEST(CheckRules, JsonStringsAreValidForAnyBytes)
{
    FILE *out = tmpfile();
    writeJsonString(out, "a\"b\\c\n\t\x01\xE9\x7f");
    rewind(out);
    char text[128] = {0};
    // Reads one byte less than the buffer holds; the string below is built from the count read, so
    // a stray NUL in the output would show as a difference.
    size_t got = fread(text, 1, sizeof text - 1, out);
    fclose(out);
    EXPECT_EQ(std::string("\"a\\\"b\\\\c\\n\\t\\u0001\\u00e9\\u007f\""), std::string(text, got));
}

// One package with one error and one warning goes through both writers, then a package without
// findings through the text writer. The quotes in the jvmName value are there to test the escaping
// in both forms.
TEST(CheckRules, OutputForPeopleAndTools)
{
    MemoryPackage package = completePackage("jvmMinVerison=1.8\r\njvmName=\"JRE\"\r\n");
    package.remove("install.jar");
    Checked checked(package);
    std::string text = captured(writeText, &checked.check);
    // one line per finding, errors first, aligned, then the summary
    size_t error = text.find("error    package        install.jar is not in the package");
    size_t warning = text.find("warning  qiv.control:1  jvmMinVerison: unknown key; did you mean jvmMinVersion?");
    EXPECT_NE(std::string::npos, error) << text;
    EXPECT_NE(std::string::npos, warning) << text;
    // The warning has a line in the control file and the error has none, yet the error must be
    // printed first: the level decides the order, not the line.
    EXPECT_LT(error, warning);
    // the value column is aligned: every key line has its first quote at the same place
    size_t column = std::string::npos;
    bool sawName = false;
    size_t start = 0;
    // Walks through the output line by line. For a last piece without a newline, find returns
    // npos, substr then takes the rest, and start moves to the end to stop the loop.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // Rows of the value table are known by their key at the very start; finding lines begin
        // with their level and so are passed over.
        if (line.compare(0, 3, "jvm") != 0)
            continue;
        // The first such row sets the column that the following ones are held to. The first quote
        // in a row opens the value, so quotes inside a value do not disturb the search.
        if (column == std::string::npos)
            column = line.find('"');
        EXPECT_EQ(column, line.find('"')) << line;
        // The blank after the name keeps out longer keys that begin with jvmName.
        if (line.compare(0, 8, "jvmName ") == 0) {
            sawName = true;
            EXPECT_NE(std::string::npos, line.find(" line 2 ")) << line;
            // The comparison runs to the end of the line, so it also shows that nothing follows
            // the value when its text was not changed in reading.
            EXPECT_EQ("\"\\\"JRE\\\"\"", line.substr(column)) << line;
        }
    }
    // Without this the loop would pass even if the output had no key lines at all.
    EXPECT_TRUE(sawName) << text;
    // The last occurrence must start exactly its own length before the end, so the summary is the
    // final line. It also fixes the singular forms for a count of one.
    EXPECT_EQ(text.size() - strlen("1 error, 1 warning\n"), text.rfind("1 error, 1 warning\n"));

    std::string json = captured(writeJson, &checked.check);
    // Matched with both braces, so the object may hold no further members: a value used as written
    // gets no extra field.
    EXPECT_NE(std::string::npos, json.find("{\"key\":\"jvmName\",\"value\":\"\\\"JRE\\\"\",\"origin\":\"line\",\"line\":2}"))
        << json;
    EXPECT_NE(std::string::npos,
              json.find("{\"level\":\"error\",\"kind\":\"no-install-jar\",\"file\":\"\",\"line\":0,\"subject\":"
                        "\"install.jar\""))
        << json;
    // The closing brace and newline in the pattern tie the totals to the end of the document, with
    // the same exit code rule as in ExitCodes: one error gives 1.
    EXPECT_NE(std::string::npos, json.find("\"errors\":1,\"warnings\":1,\"exitCode\":1}\n")) << json;
    // errors come before warnings in both
    EXPECT_LT(json.find("\"level\":\"error\""), json.find("\"level\":\"warning\""));

    MemoryPackage clean = completePackage(DemoControl);
    Checked none(clean);
    std::string summary = captured(writeText, &none.check);
    // The newline at the front of the pattern makes sure the sentence starts a line of its own
    // after the value table.
    EXPECT_NE(std::string::npos, summary.find("\nno findings: the package reads as its control file says\n"));
    EXPECT_EQ(std::string::npos, summary.find("Level"));
}

} // namespace
