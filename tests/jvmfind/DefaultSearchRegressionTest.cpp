// Without any of the JVM search keys the search is the one it always was:
// for a set of typical registry layouts, the whole trace, "errors.log" and
// every test run the fake JVMs recorded are compared with the transcript of
// the search as it was before those keys existed. The settings reach the
// search three ways: not at all, as defaults, and as read from a control
// file without the keys.
#include "util/platform.h"

#include "control/GetParameters.h"
#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

// Sets up a registry layout with its fake Java homes, runs one search over them and compares what
// the search wrote, returned and started with a transcript held in the code. layouts() supplies
// the cases and joins their longer traces from keySearch() and testRun(); check() handles one case
// by one route. Homes stand in the transcripts as placeholders, because the test folder is known
// only at run time, and expand() fills them in before the comparison. The checks of a test share
// one sandbox, so check() first removes what the one before it left.
const char Jre[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const char Jdk[] = "SOFTWARE\\JavaSoft\\Java Development Kit";
const char Plugin[] = "SOFTWARE\\JavaSoft\\Java Plug-in";

// One version subkey below a product key. A null home or micro leaves that value out of the
// registry, while the key itself is still created.
struct Entry {
    const char *productKey; // relative to HKLM
    const char *subkey;
    const char *home;       // folder name under the test folder, or null
    const char *micro;      // "MicroVersion", or null
};

// A case with its input and its expected outcome. A home listed in homeVersions is created on disk
// even if no registry entry leads to it, and its runs are counted as well.
struct Layout {
    const char *name;
    std::vector<Entry> entries;
    std::map<std::string, std::string> homeVersions; // home folder -> version its launcher reports
    const char *required;
    const char *minimum;
    const char *type;
    bool found;
    const char *acceptedHome; // the accepted launcher's home, when found
    // the transcript; "<H:name>" stands for the full path of a home
    std::vector<std::string> trace;
    std::vector<std::string> errors;
};

// The opening of a product key with one version subkey.
std::vector<std::string> keySearch(const char *key)
{
    // The count is fixed at 1, so this fits a product key with a single version subkey. The caller
    // adds the "version" line itself, since other lines can follow it before the test run starts.
    return {"counting registry elements", "getting list of available versions", "available versions: 1",
            "sorted available versions", std::string("searching registry entry ") + key};
}

std::vector<std::string> testRun(const std::string &home, const std::string &reported, bool ok)
{
    // The two blanks after "testing" belong to the trace text; check() counts test runs by this
    // same nine-character prefix.
    std::vector<std::string> lines = {"testing  <H:" + home + ">\\bin\\java.exe", "test jvm launched ok: true",
                                      "found jvm version: " + reported,
                                      std::string("       version ok: ") + (ok ? "true" : "false"),
                                      std::string("version checked ok: ") + (ok ? "true" : "false")};
    // A rejected run ends with the text that also goes to errors.log, so a layout that uses
    // testRun() with ok false needs the same line in its errors list.
    lines.push_back(ok ? "test jvm ok: true" : "Jvm isn't installed properly.");
    return lines;
}

// Joins transcript pieces. A braced list cannot be an operand of +, which is why the layouts spell
// out std::vector<std::string>{...} around single lines.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    // The left operand is a copy of its own, so appending to it leaves the caller's piece
    // unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char NotFound[] = "unable to find a compatible Jvm";

std::vector<Layout> layouts()
{
    // A version is checked twice in an accepted candidate: first the one the launcher reports,
    // then the one from the registry. In the typical run these are 1.4.2_05 and 1.4.2, the latter
    // made of subkey 1.4 and micro version 2. In the plug-in layout there is no micro version, so
    // the 2 comes from the required 1.4.2; its JRE entry leaves no trace, because the type "Java
    // Plug-in" puts the plug-in key first and that key already succeeds.
    return {
        {"the typical run: a JRE 1.4 with its micro version",
         {{Jre, "1.4", "j2re1.4.2", "2"}},
         {{"j2re1.4.2", "1.4.2_05"}},
         "1.4", "", "JRE", true, "j2re1.4.2",
         keySearch(Jre) + std::vector<std::string>{"                 version 1.4"} +
             testRun("j2re1.4.2", "1.4.2_05", true) +
             std::vector<std::string>{"found jvm version: 1.4.2", "       version ok: true", "found jvm: true",
                                      "JRE registry entry had correct jvm info: true"},
         {}},
        {"a JRE too old, then a JDK",
         {{Jre, "1.3", "jre13", nullptr}, {Jdk, "1.4.2_05", "jdk142", nullptr}},
         {{"jre13", "1.3.1"}, {"jdk142", "1.4.2_05"}},
         "1.4", "", "JDK", true, "jdk142",
         keySearch(Jre) + std::vector<std::string>{"                 version 1.3"} +
             testRun("jre13", "1.3.1", false) +
             std::vector<std::string>{"found jvm: false", NotFound, "JRE registry entry had correct jvm info: false"} +
             keySearch(Jdk) + std::vector<std::string>{"                 version 1.4.2_05"} +
             testRun("jdk142", "1.4.2_05", true) +
             std::vector<std::string>{"found jvm version: 1.4.2_05", "       version ok: true", "found jvm: true",
                                      "JDK registry entry had correct jvm info: true"},
         {"Jvm isn't installed properly."}},
        // Java 17 under the keys of Java 9 and later and of a vendor: the
        // classic search neither opens nor runs them
        {"only modern keys",
         {{"SOFTWARE\\JavaSoft\\JDK", "17", "jdk17", nullptr},
          {"SOFTWARE\\Eclipse Adoptium\\JDK", "17.0.9.9", nullptr, nullptr}},
         {{"jdk17", "17.0.9"}},
         "", "1.4", "JRE", false, nullptr,
         {NotFound, "JRE registry entry had correct jvm info: false", NotFound,
          "JDK registry entry had correct jvm info: false", NotFound,
          "Java Plugin registry entry had correct jvm info: false"},
         {}},
        {"a plug-in without micro version",
         {{Plugin, "1.4", "plugin", nullptr}, {Jre, "1.4", "jre", "2"}},
         {{"plugin", "1.4.2_05"}, {"jre", "1.4.2_05"}},
         "1.4.2", "", "Java Plug-in", true, "plugin",
         keySearch(Plugin) +
             std::vector<std::string>{"                 version 1.4",
                                      std::string("no known minor version for ") + Plugin} +
             testRun("plugin", "1.4.2_05", true) +
             std::vector<std::string>{"found jvm version: 1.4.2", "       version ok: true", "found jvm: true",
                                      "Java Plugin registry entry had correct jvm info: true"},
         {}},
    };
}

// ExplicitDefaults: the control file names the machine and folder keys with
// their defaults ("jvmMachine=any", "jvmSearchFolders=none").
enum SettingsRoute { NoSettings, DefaultSettings, ReadFromControlFile, ExplicitDefaults };

class DefaultSearchRegressionTest : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the test folder must exist before files are put into
        // it.
        SandboxTest::SetUp();
        writeTestClass();
    }

    std::string expand(const std::string &line)
    {
        std::string text = line;
        size_t at;
        // Works on until no placeholder is left. In "testing  <H:jdk142>\bin\java.exe" at is 9 and
        // end is 18, so the name has 18 - 9 - 3 = 6 characters and 10 characters are replaced. The
        // loop ends because a Windows path cannot contain "<".
        while ((at = text.find("<H:")) != std::string::npos) {
            size_t end = text.find('>', at);
            text.replace(at, end - at + 1, folder->file(text.substr(at + 3, end - at - 3)));
        }
        return text;
    }

    // Runs the search of one layout and compares it with its transcript.
    void check(const Layout &layout, SettingsRoute route)
    {
        SCOPED_TRACE(std::string(layout.name) + " / route " + std::to_string(route));
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE");
        remove("errors.log");
        std::vector<std::string> homes;
        for (const auto &home : layout.homeVersions) {
            FakeJvm::createHome(folder->file(home.first), {"java.exe", "javaw.exe"}, {{"version", home.second}});
            FakeJvm::clearRuns(folder->file(home.first));
            homes.push_back(home.first);
        }
        for (const Entry &entry : layout.entries) {
            std::string key = std::string(entry.productKey) + "\\" + entry.subkey;
            RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, key);
            if (entry.home)
                RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, "JavaHome", folder->file(entry.home));
            if (entry.micro)
                RegistrySandbox::setString(HKEY_LOCAL_MACHINE, key, "MicroVersion", entry.micro);
        }

        JvmSearchSettings settings;
        defaultJvmSearchSettings(&settings);
        if (route == ReadFromControlFile || route == ExplicitDefaults) {
            writeFileText("qiv.control", std::string("jvmRequiredVersion=") + layout.required + "\njvmMinVersion=" +
                                             layout.minimum + "\njvmName=" + layout.type +
                                             "\njvmCommandName=java\nsearchForJvm=yes\n" +
                                             (route == ExplicitDefaults ? "jvmMachine=any\njvmSearchFolders=none\n"
                                                                        : ""));
            ControlParameters store;
            GetParameters reader;
            memset(&store.search, 0x77, sizeof store.search);
            ASSERT_TRUE(reader.getParameters(&store));
            settings = store.search;
        }
        enableTrace();

        char command[JvmCommandNameSize] = "java.exe";
        char path[JvmExecutablePathSize] = "";
        Flag found;
        if (route == NoSettings) {
            JvmWin search;
            JvmRequest request =
                jvmSearchRequest(jvmVersionBounds(layout.required, layout.minimum, ""), layout.type, command, nullptr);
            found = search.searchWindowsForJvm(&request, path);
        } else {
            FindJvm finder;
            JvmRequest request = jvmSearchRequest(jvmVersionBounds(layout.required, layout.minimum, ""), layout.type,
                                                  command, &settings);
            found = finder.isJvmInstalled(&request, path);
        }

        EXPECT_EQ(layout.found, found != 0);
        if (layout.acceptedHome)
            EXPECT_EQ(folder->file(layout.acceptedHome) + "\\bin\\java.exe", std::string(path));
        std::vector<std::string> expected;
        for (const std::string &line : layout.trace)
            expected.push_back(expand(line));
        EXPECT_EQ(expected, logLineTexts("jinstall.log"));
        EXPECT_EQ(layout.errors, logLineTexts("errors.log"));

        // the spawns: one test run of each launcher named by a "testing"
        // line, with the test run's arguments, and nothing else
        size_t runs = 0;
        for (const std::string &home : homes) {
            for (const FakeJvmRun &run : FakeJvm::runs(folder->file(home))) {
                runs++;
                EXPECT_EQ("test", run.mode);
                EXPECT_EQ(folder->file(home) + "\\bin\\java.exe", run.program);
                std::vector<std::string> args = {"java.exe", "-cp", ".", "TestJvm", folder->path()};
                EXPECT_EQ(args, run.args);
            }
        }
        size_t testingLines = 0;
        for (const std::string &line : layout.trace)
            testingLines += line.compare(0, 9, "testing  ") == 0;
        EXPECT_EQ(testingLines, runs);
    }
};

TEST_F(DefaultSearchRegressionTest, TypicalLayoutsSearchAsBeforeWhateverWayTheSettingsCome)
{
    for (const Layout &layout : layouts())
        for (SettingsRoute route : {NoSettings, DefaultSettings, ReadFromControlFile, ExplicitDefaults})
            check(layout, route);
}

} // namespace
