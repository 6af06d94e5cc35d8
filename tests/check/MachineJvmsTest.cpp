// qivcheck --machine's listing against the sandboxed registry: the JVMs in
// the order the real search tries them (the search itself is run on the same
// registry and its trace compared), the rule's verdict on each registry
// version, the launcher the test run would start, and no process started.
#include "util/platform.h"

#include "check/MachineJvms.h"
#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "MachineRegistry.h"
#include "TestSupport.h"

namespace {

// The blanks belong to the prefix as the trace writes it. triedBySearch picks lines that start
// with it and cuts off strlen of it, so what is left is the bare subkey, such as "1.8.0". If the
// trace's layout changes, this text must change with it, or no line matches and the list comes
// back empty.
const char VersionTried[] = "                 version ";
const char Jre[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const char Jdk[] = "SOFTWARE\\JavaSoft\\Java Development Kit";
const char Plugin[] = "SOFTWARE\\JavaSoft\\Java Plug-in";

// Cases write fake homes and registry entries, build a MachineSearch with search(), and give that
// same object to listMachineJvms and, in most of them, to triedBySearch. Both sides then judge the
// same registry under the same rule, so a difference between the two lists is a difference in the
// walk.
class MachineJvmsTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        // The trace has to be on before a search runs, because triedBySearch learns the order only
        // from jinstall.log.
        enableTrace();
        // Cases change modernKeys and numericRule in this member. search() copies it, so a change
        // counts only for a MachineSearch built afterwards.
        defaultJvmSearchSettings(&settings);
    }
    // a fake Java home whose launchers answer with this version
    std::string home(const std::string &name, const std::string &version)
    {
        std::string path = folder->file(name);
        FakeJvm::createHome(path, {"java.exe", "javaw.exe"}, {{"version", version}});
        return path;
    }
    // Without micro no MicroVersion value is written, and the listed version then comes from the
    // subkey, or for a plug-in from the rule. With subkey "1.4" and micro "2" the version is
    // 1.4.2.
    void entry(const std::string &product, const std::string &subkey, const std::string &javaHome,
               const char *micro = nullptr)
    {
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, product + "\\" + subkey, "JavaHome", javaHome);
        if (micro)
            RegistrySandbox::setString(HKEY_LOCAL_MACHINE, product + "\\" + subkey, "MicroVersion", micro);
    }
    MachineSearch search(const char *required, const char *minimum, const char *maximum = "",
                         const char *type = "JRE", const char *command = "javaw.exe")
    {
        MachineSearch result;
        result.bounds = jvmVersionBounds(required, minimum, maximum);
        // The bounds carry their own copy of the rule flag. It is taken from the settings, so that
        // sorting and accepting cannot follow different rules.
        result.bounds.numericRule = settings.numericRule;
        result.jvmType = type;
        result.jvmCommandName = command;
        result.testClass = 1;
        result.traceMarker = 0;
        result.settings = settings;
        return result;
    }
    // the subkeys the real search tries, from its trace
    std::vector<std::string> triedBySearch(const MachineSearch &s)
    {
        // The request gets a local copy of the command name, cut to the size the search works
        // with, and the MachineSearch stays as it was.
        char command[JvmCommandNameSize];
        char path[JvmExecutablePathSize] = "";
        snprintf(command, sizeof command, "%s", s.jvmCommandName);
        FindJvm finder;
        JvmRequest request = jvmSearchRequest(s.bounds, s.jvmType, command, &s.settings);
        // The search must fail here. One that finds a JVM ends at that entry, and its trace would
        // be shorter than the listing. Callers therefore pass a rule that no entry meets, such as
        // a required version of 99.
        EXPECT_FALSE(finder.isJvmInstalled(&request, path));
        std::vector<std::string> versions;
        // This reads the whole log, so the lines of an earlier search in the same test would be
        // counted too. A test that searches more than once has to empty the log in between.
        for (const std::string &text : logLineTextsStartingWith("jinstall.log", VersionTried))
            versions.push_back(text.substr(strlen(VersionTried)));
        return versions;
    }
    static std::vector<std::string> listed(const MachineJvmList &list)
    {
        std::vector<std::string> subkeys;
        for (unsigned i = 0; i < list.count; i++)
            subkeys.push_back(list.items[i].subkey);
        return subkeys;
    }
    JvmSearchSettings settings;
};

TEST_F(MachineJvmsTest, ListsInTheOrderTheSearchTriesAndStartsNothing)
{
    std::string a = home("a", "1.4.2"), b = home("b", "1.8.0"), c = home("c", "1.10.0"), d = home("d", "1.6.0");
    entry(Jre, "1.4", a, "2");
    entry(Jre, "1.8.0", b);
    entry(Jre, "1.10", c);
    entry(Jdk, "1.6.0", d);
    entry(Plugin, "1.4", a, "2");

    // a rule nothing meets: the real search tries every entry
    MachineSearch none = search("9.9", "");
    MachineJvmList list;
    ASSERT_TRUE(listMachineJvms(&none, &list));
    // Within a product key the text rule sorts downwards by character: "1.8.0", then "1.4", then
    // "1.10", as '8' is above '4' and '4' above '1'. The JRE entries come first, then the JDK's,
    // then the plug-in's, whatever their versions.
    std::vector<std::string> expected = {"1.8.0", "1.4", "1.10", "1.6.0", "1.4"};
    EXPECT_EQ(expected, listed(list));
    // The runs are counted before triedBySearch, which does start the launchers. The count above
    // zero at the end shows that the fakes record their runs, so the zero here means something.
    EXPECT_EQ(0u, totalRuns({a, b, c, d})) << "the listing starts no JVM";
    releaseMachineJvms(&list);
    EXPECT_EQ(expected, triedBySearch(none));
    EXPECT_LT(0u, totalRuns({a, b, c, d}));
}

TEST_F(MachineJvmsTest, VerdictsAndLaunchers)
{
    std::string a = home("a", "1.4.2"), b = home("b", "1.10.0");
    entry(Jre, "1.4", a, "2");
    entry(Jre, "1.10", b);
    entry(Jre, "1.5", folder->file("gone")); // its home has no launcher

    MachineSearch text = search("", "1.4", "", "JRE", "jrew.exe");
    MachineJvmList list;
    ASSERT_TRUE(listMachineJvms(&text, &list));
    ASSERT_EQ(3u, list.count);
    EXPECT_STREQ("1.5", list.items[0].version);
    // An entry without a launcher stays in the list with an empty launcher text. It comes first
    // because "1.5" sorts above "1.4" and "1.10" as text.
    EXPECT_STREQ("", list.items[0].launcher);
    EXPECT_STREQ("1.4.2", list.items[1].version) << "the micro part completes the version";
    EXPECT_TRUE(list.items[1].ruleAccepts);
    // "jre" launchers fall back to java.exe in bin, as the test run does
    EXPECT_EQ(lowerCase(a + "\\bin\\java.exe"), lowerCase(list.items[1].launcher));
    EXPECT_STREQ("1.10", list.items[2].version);
    EXPECT_FALSE(list.items[2].ruleAccepts) << "the text rule: 1.1 is below 1.4";
    releaseMachineJvms(&list);

    // The flag is set before search() is called again, since the first MachineSearch keeps its
    // copy of the old settings. Now 10 ranks above 5 and 4, so the same three entries start with
    // 1.10, which also passes the minimum of 1.4.
    settings.numericRule = 1;
    MachineSearch numeric = search("", "1.4", "", "JRE", "jrew.exe");
    ASSERT_TRUE(listMachineJvms(&numeric, &list));
    ASSERT_EQ(3u, list.count);
    EXPECT_STREQ("1.10", list.items[0].version) << "the numeric rule tries the highest number first";
    EXPECT_TRUE(list.items[0].ruleAccepts);
    releaseMachineJvms(&list);
}

TEST_F(MachineJvmsTest, PluginTypeSearchesThePluginKeyOnly)
{
    std::string a = home("a", "1.4.2");
    entry(Jre, "1.4.2", a);
    entry(Plugin, "1.4", a);
    MachineSearch plugin = search("1.4.2_05", "", "", "Java Plug-in");
    MachineJvmList list;
    ASSERT_TRUE(listMachineJvms(&plugin, &list));
    // The JRE entry has a usable home as well, so a count of one shows that the plug-in type
    // leaves the JRE key out.
    ASSERT_EQ(1u, list.count);
    EXPECT_STREQ(Plugin, list.items[0].productKey);
    EXPECT_STREQ("1.4.2_05", list.items[0].version) << "a plug-in without MicroVersion takes the rule's";
    releaseMachineJvms(&list);
}

TEST_F(MachineJvmsTest, ModernKeysFollowWhenAskedFor)
{
    std::string a = home("a", "17.0.2"), b = home("b", "11.0.21");
    entry("SOFTWARE\\JavaSoft\\JDK", "17.0.2", a);
    // The vendor's entry keeps its home in InstallationPath and not in JavaHome. The trailing
    // backslash is there on purpose: the listed home is compared with the path without it.
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Azul Systems\\Zulu\\zulu-11", "InstallationPath",
                               b + "\\");
    MachineSearch classic = search("99", "");
    MachineJvmList list;
    ASSERT_TRUE(listMachineJvms(&classic, &list));
    // The default settings leave the modern keys out, so both entries stay unseen until modernKeys
    // is set.
    EXPECT_EQ(0u, list.count);
    releaseMachineJvms(&list);

    settings.modernKeys = 1;
    MachineSearch modern = search("99", "");
    ASSERT_TRUE(listMachineJvms(&modern, &list));
    std::vector<std::string> expected = {"17.0.2", "zulu-11"};
    EXPECT_EQ(expected, listed(list));
    ASSERT_EQ(2u, list.count);
    // The version is 11, though the subkey is zulu-11 and the home's launchers would answer
    // 11.0.21.
    EXPECT_STREQ("11", list.items[1].version);
    EXPECT_EQ(lowerCase(b), lowerCase(list.items[1].home));
    releaseMachineJvms(&list);
    EXPECT_EQ(expected, triedBySearch(modern));
}

// One registry fixture per case, both walked: the listing must name the
// entries the search tries, in the search's order (the numeric rule's sort,
// the plug-in key alone, the modern keys with a vendor's entry that names no
// home). Homes without launchers: nothing runs.
TEST_F(MachineJvmsTest, TheListingAndTheSearchWalkTheSameEntries)
{
    const std::string gone = folder->file("gone");
    const std::string adoptiumJre = "SOFTWARE\\Eclipse Adoptium\\JRE";
    const std::string adoptiumJdk = "SOFTWARE\\Eclipse Adoptium\\JDK";
    struct Case {
        const char *name;
        Flag modern;
        Flag numeric;
        const char *type;
        std::vector<std::pair<std::string, std::string>> entries; // product key, subkey
        std::vector<std::string> expected;
    };
    // In the numeric case 17.0.2 comes last although it is the highest, because the sort works
    // inside one product key and the JDK key follows the JRE key. In the text case "11" precedes
    // "1.9" because '1' is above '.', and "1.9" precedes "1.10" because '9' is above '1'. The
    // plug-in type is written in lower case here and must still be recognised.
    const Case cases[] = {
        {"numeric sort", 0, 1, "JRE",
         {{Jre, "1.9"}, {Jre, "1.10"}, {Jre, "11"}, {Jre, "1.8.0_392"}, {Jdk, "17.0.2"}},
         {"11", "1.10", "1.9", "1.8.0_392", "17.0.2"}},
        {"text sort", 0, 0, "JRE",
         {{Jre, "1.9"}, {Jre, "1.10"}, {Jre, "11"}, {Plugin, "1.4"}},
         {"11", "1.9", "1.10", "1.4"}},
        {"plug-in alone", 0, 0, "java plug-in",
         {{Jre, "1.4"}, {Plugin, "1.4"}, {Plugin, "1.3"}},
         {"1.4", "1.3"}},
        {"modern keys", 1, 0, "JRE",
         {{Jre, "1.8"}, {"SOFTWARE\\JavaSoft\\JRE", "17"}, {adoptiumJre, "11.0.2"}, {adoptiumJdk, "21.0.1.12"},
          {"SOFTWARE\\Azul Systems\\Zulu", "zulu-8"}},
         {"1.8", "17", "11.0.2", "21.0.1.12", "zulu-8"}},
    };
    for (const Case &c : cases) {
        // Entries of the case before would otherwise show up in this one. The result is ignored,
        // since a root that no case has filled yet has nothing to delete.
        for (const char *root : {"SOFTWARE\\JavaSoft", "SOFTWARE\\Eclipse Adoptium", "SOFTWARE\\Azul Systems"})
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, root);
        for (const auto &e : c.entries) {
            // Each vendor keeps its home in another place, so the branches write different values.
            // The Adoptium JRE entry gets a key and no home at all, and both walks must still name
            // it.
            if (e.first == adoptiumJre)
                RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, e.first + "\\" + e.second); // no home
            else if (e.first == adoptiumJdk)
                RegistrySandbox::setString(HKEY_LOCAL_MACHINE, e.first + "\\" + e.second + "\\hotspot\\MSI", "Path",
                                           gone);
            else if (e.second == "zulu-8")
                RegistrySandbox::setString(HKEY_LOCAL_MACHINE, e.first + "\\" + e.second, "InstallationPath", gone);
            else
                entry(e.first, e.second, gone);
        }
        settings.modernKeys = c.modern;
        settings.numericRule = c.numeric;
        MachineSearch s = search("99", "", "", c.type);
        MachineJvmList list;
        ASSERT_TRUE(listMachineJvms(&s, &list));
        EXPECT_EQ(c.expected, listed(list)) << c.name;
        releaseMachineJvms(&list);
        // triedBySearch reads the log from its start, so it is emptied to leave only this case's
        // search in it.
        writeFileText("jinstall.log", "");
        EXPECT_EQ(c.expected, triedBySearch(s)) << c.name;
    }
}

} // namespace
