// The text rules of the control file, without files: line grammar, defaults,
// launcher-name normalisation, folder unescaping, back-slash clean-up.
// Free of Windows: runs in the test build and natively under the sanitizers.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "control/ControlGrammar.h"
#include "control/ControlParameters.h"
#include "control/ControlText.h"
#include "control/ControlValues.h"

namespace {

// A buffer of exactly `capacity` bytes followed by guard bytes that must
// survive whatever is written into it.
class GuardedText {
public:
    GuardedText(size_t capacity, const std::string &text = "") : size(capacity), bytes(capacity + Guard, Pattern)
    {
        std::string start = text.substr(0, capacity - 1);
        std::copy(start.begin(), start.end(), bytes.begin());
        bytes[start.size()] = '\0';
    }
    char *data() { return &bytes[0]; }
    std::string text() const { return std::string(&bytes[0]); }
    bool guardIntact() const
    {
        for (size_t i = size; i < bytes.size(); i++)
            if (bytes[i] != Pattern)
                return false;
        return true;
    }

private:
    enum { Guard = 32 };
    static const char Pattern = (char)0xA5;
    size_t size;
    std::vector<char> bytes;
};

const char GuardedText::Pattern;

// True when the parameter's value ends inside its capacity: a write past the
// buffer's end leaves a longer text (under AddressSanitizer any such byte
// stops the test at once).
bool endsInside(const ControlParameters &store, int parameter)
{
    return memchr(store[parameter], '\0', ControlParameters::capacity(parameter)) != NULL;
}

// The capacities of the control parameters, as the bootstrapper has always
// cut them.
enum {
    VersionCapacity = 201,
    JvmCommandNameCapacity = 5001,
    JvmTypeCapacity = 201,
    InstallJvmFromCapacity = 5000,
    PredefinedJvmInstallDirCapacity = 5000,
    JvmHomeDirCapacity = 5001,
    JvmExtraSwitchesCapacity = 5000,
    ClasspathCapacity = 5000,
    ClasspathSwitchCapacity = 1000,
    InstallParametersCapacity = 5000,
    SecurityFilenameCapacity = 5001,
    AppletUrlCapacity = 5000,
    SearchForJvmCapacity = 100,
    PathCapacity = 5001,
};

TEST(ControlGrammar, LineAssignsTheValueAfterKeyAndOneSeparator)
{
    struct Case {
        const char *line;
        int parameter; // -1: no key
        const char *value;
    } cases[] = {
        {"jvmName=JRE", ControlJvmType, "JRE"},
        {"jvmName JRE", ControlJvmType, "JRE"},
        {"jvmName:JRE", ControlJvmType, "JRE"},
        {"jvmName\tJRE", ControlJvmType, "JRE"},
        {"jvmName = JRE", ControlJvmType, "= JRE"},
        {"jvmName=  JRE  ", ControlJvmType, "  JRE  "},
        {"jvmName", ControlJvmType, ""},
        {"jvmName=", ControlJvmType, ""},
        {"jvmNameX=Y", ControlJvmType, "=Y"},
        {"jvmVersion=1.4.2", ControlJvmVersion, "1.4.2"},
        {"jvmRequiredVersion=1.4", ControlRequiredVersion, "1.4"},
        {"searchForJvm=no", ControlSearchForJvm, "no"},
        {"predefinedJvmInstallDir=[$AppDir]/jre", ControlPredefinedJvmInstallDir, "[$AppDir]/jre"},
        {"JvmName=JRE", -1, ""},
        {" jvmName=JRE", -1, ""},
        {"#jvmName=JRE", -1, ""},
        {"", -1, ""},
        {"configureWinRegistry=yes", -1, ""},
        {"jvm=1", -1, ""},
    };
    for (const Case &c : cases) {
        const char *value = NULL;
        EXPECT_EQ(c.parameter, controlKeyOfLine(c.line, &value)) << c.line;
        if (c.parameter >= 0) {
            ASSERT_TRUE(value != NULL) << c.line;
            EXPECT_STREQ(c.value, value) << c.line;
        }
    }
}

TEST(ControlGrammar, NoKeyIsThePrefixOfAnother)
{
    for (int i = 0; i < ControlKeyCount; i++)
        for (int j = 0; j < ControlKeyCount; j++)
            if (i != j)
                EXPECT_FALSE(textStartsWith(ControlKeys[i], ControlKeys[j])) << ControlKeys[i] << " " << ControlKeys[j];
    for (int i = 0; i < ControlKeyCount; i++)
        EXPECT_FALSE(textStartsWith("configureWinRegistry", ControlKeys[i]));
}

TEST(ControlGrammar, TheOneLookupGivesALinesKeyItsKindAndPlace)
{
    struct Case {
        const char *line;
        int known;
        ControlKeyKind kind;
        int index;
        const char *value;
    };
    const Case cases[] = {
        {"jvmRequiredVersion=1.8", 0, ParameterKeyKind, ControlRequiredVersion, "1.8"},
        {"jvmVersion=11", 3, ParameterKeyKind, ControlJvmVersion, "11"},
        {"jvmVersionRul=x", 3, ParameterKeyKind, ControlJvmVersion, "ul=x"},
        {"jvmVersionRule=numeric", FirstJvmSearchKey + JvmVersionRuleKey, JvmSearchKeyKind, JvmVersionRuleKey,
         "numeric"},
        {"jvmVersionRule", FirstJvmSearchKey + JvmVersionRuleKey, JvmSearchKeyKind, JvmVersionRuleKey, ""},
        {"searchForJvm=no", 17, ParameterKeyKind, ControlSearchForJvm, "no"},
        {"jvmSearchKeys modern", FirstJvmSearchKey, JvmSearchKeyKind, JvmSearchKeysKey, "modern"},
        {"jvmTestTimeout=30", FirstJvmSearchKey + JvmTestTimeoutKey, JvmSearchKeyKind, JvmTestTimeoutKey, "30"},
        {"configureWinRegistry=no", ConfigureRegistryKeyIndex, RegistrySettingKeyKind, 0, "no"},
        {"configureWinRegistryX", ConfigureRegistryKeyIndex, RegistrySettingKeyKind, 0, ""},
        {"ConfigureWinRegistry=no", -1, ParameterKeyKind, -1, NULL},
        {" jvmName=JRE", -1, ParameterKeyKind, -1, NULL},
        {"jvm=1", -1, ParameterKeyKind, -1, NULL},
        {"", -1, ParameterKeyKind, -1, NULL},
    };
    for (const Case &c : cases) {
        ControlLineKey key = controlLineKey(c.line);
        EXPECT_EQ(c.known, key.known) << c.line;
        EXPECT_EQ(c.index, key.index) << c.line;
        if (c.known >= 0) {
            EXPECT_EQ(c.kind, key.kind) << c.line;
            ASSERT_TRUE(key.value != NULL) << c.line;
            EXPECT_STREQ(c.value, key.value) << c.line;
        } else {
            EXPECT_TRUE(key.value == NULL) << c.line;
        }
    }
    // every key of the table finds itself, with the kind its place gives
    for (int i = 0; i < KnownControlKeyCount; i++) {
        std::string line = std::string(KnownControlKeys[i]) + "=v";
        ControlLineKey key = controlLineKey(line.c_str());
        EXPECT_EQ(i, key.known) << line;
        EXPECT_EQ(controlKeyKind(i), key.kind) << line;
        EXPECT_STREQ("v", key.value) << line;
    }
    EXPECT_EQ(ParameterKeyKind, controlKeyKind(ControlKeyCount - 1));
    EXPECT_EQ(JvmSearchKeyKind, controlKeyKind(FirstJvmSearchKey));
    EXPECT_EQ(JvmSearchKeyKind, controlKeyKind(ConfigureRegistryKeyIndex - 1));
    EXPECT_EQ(RegistrySettingKeyKind, controlKeyKind(ConfigureRegistryKeyIndex));
}

// The lookup takes the longest key a line begins with; the order of the
// table decides nothing as long as only "jvmVersion" begins another key.
TEST(ControlGrammar, OnlyJvmVersionBeginsAnotherKnownKey)
{
    for (int i = 0; i < KnownControlKeyCount; i++)
        for (int j = 0; j < KnownControlKeyCount; j++)
            if (i != j && textStartsWith(KnownControlKeys[j], KnownControlKeys[i])) {
                EXPECT_STREQ("jvmVersion", KnownControlKeys[i]);
                EXPECT_STREQ("jvmVersionRule", KnownControlKeys[j]);
            }
}

TEST(ControlGrammar, CapacitiesAreTheLengthsTheValuesWereAlwaysCutTo)
{
    const std::pair<int, size_t> expected[] = {
        {ControlRequiredVersion, VersionCapacity},
        {ControlMinVersion, VersionCapacity},
        {ControlMaxVersion, VersionCapacity},
        {ControlJvmVersion, VersionCapacity},
        {ControlJvmType, JvmTypeCapacity},
        {ControlJvmCommandName, JvmCommandNameCapacity},
        {ControlInstallJvmFrom, InstallJvmFromCapacity},
        {ControlPredefinedJvmInstallDir, PredefinedJvmInstallDirCapacity},
        {ControlJvmHomeDir, JvmHomeDirCapacity},
        {ControlJvmExtraSwitches, JvmExtraSwitchesCapacity},
        {ControlClasspathSwitch, ClasspathSwitchCapacity},
        {ControlClasspath, ClasspathCapacity},
        {ControlInstallParameters, InstallParametersCapacity},
        {ControlSystemSecurity, SecurityFilenameCapacity},
        {ControlUserSecurity, SecurityFilenameCapacity},
        {ControlIdentityDb, SecurityFilenameCapacity},
        {ControlAppletUrl, AppletUrlCapacity},
        {ControlSearchForJvm, SearchForJvmCapacity},
        {ControlWizardResult, SearchForJvmCapacity},
        {ControlFilenameParameter, PathCapacity},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e.second, ControlCapacities[e.first]) << e.first;
}

// Only "exitcode" (in any letter case) asks for the wizard's own result.
TEST(ControlGrammar, WizardResultAnswer)
{
    const std::pair<const char *, bool> cases[] = {
        {"exitcode", true}, {"EXITCODE", true}, {"ExitCode", true}, {"", false},        {"exit", false},
        {"exitcodes", false}, {" exitcode", false}, {"exitcode ", false}, {"0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.second, wizardResultAnswer(c.first) != 0) << "\"" << c.first << "\"";
    EXPECT_FALSE(wizardResultAnswer(NULL));
    const char *value = NULL;
    EXPECT_EQ(ControlWizardResult, controlKeyOfLine("wizardResult=exitcode", &value));
    EXPECT_STREQ("exitcode", value);
}

// UTF-16 (either byte order mark at the start) and NUL bytes anywhere are
// not text; a UTF-8 mark, bytes above 127 and a mark's bytes after the start
// are.
TEST(ControlText, Utf16AndNulBytesAreNotText)
{
    const struct {
        std::string bytes;
        bool start;
        ControlTextFault fault;
    } cases[] = {
        {"jvmMinVersion=1.8\r\n", true, ControlTextIsText},
        {"", true, ControlTextIsText},
        {"\xEF\xBB\xBFjvmMinVersion=1.8\r\n", true, ControlTextIsText},
        {"jvmName=J\xE9r\xF4me\r\n", true, ControlTextIsText},
        {std::string("\xFF\xFEj\0v\0", 6), true, ControlTextUtf16},
        {std::string("\xFE\xFF\0j\0v", 6), true, ControlTextUtf16},
        {"\xFF\xFE", true, ControlTextUtf16},
        {"\xFF", true, ControlTextIsText},
        {"\xFF\xFEx", false, ControlTextIsText},
        {std::string("jvmName=JRE\r\n\0", 14), true, ControlTextNulByte},
        {std::string("\0", 1), false, ControlTextNulByte},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(c.fault, controlTextFaultOf(c.bytes.data(), c.bytes.size(), c.start));
        EXPECT_EQ(c.fault == ControlTextIsText, controlTextFaultText(c.fault)[0] == '\0');
    }
    // the stream: a NUL byte far beyond the first piece, and a mark at its start only
    std::string longText(10000, 'a');
    longText[9000] = '\0';
    for (const auto &c : {std::make_pair(longText, ControlTextNulByte),
                          std::make_pair(std::string(5000, 'a') + "\xFF\xFE", ControlTextIsText)}) {
        FILE *stream = tmpfile();
        ASSERT_NE(nullptr, stream);
        fwrite(c.first.data(), 1, c.first.size(), stream);
        rewind(stream);
        EXPECT_EQ(c.second, controlTextFaultOfStream(stream));
        fclose(stream);
    }
}

TEST(ControlGrammar, ConfigureRegistryAnswer)
{
    const std::pair<const char *, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"Yes", true}, {"yes", true}, {"no", false}, {"1", false},
        {"", false},    {" true", false}, {"true ", false}, {"= true", false}, {"yess", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.second, configureRegistryAnswer(c.first) != 0) << "'" << c.first << "'";
}

TEST(ControlValues, FilenameCharacters)
{
    const std::string forbidden = "\\/:*?\"<>|";
    for (int c = 0; c < 256; c++) {
        bool expected = forbidden.find((char)c) == std::string::npos || c == 0;
        EXPECT_EQ(expected, isFilenameChar((char)c)) << c;
    }
}

TEST(ControlValues, LauncherNameNormalisation)
{
    struct Case {
        const char *name;
        const char *windowless; // no trace asked for by the user
        const char *console;    // the user's trace present
    } cases[] = {
        {"Java", "javaw.exe", "java.exe"},
        {"java.bin", "javaw.exe", "java.exe"},
        {"JAVA.EXE", "javaw.exe", "java.exe"},
        {"jre.exe", "jrew.exe", "jre.exe"},
        {"JRE", "jrew.exe", "jre.exe"},
        {"jrew.exe", "jrew.exe", "jrew.exe"},
        {"javaw", "javaw.exe", "javaw.exe"},
        {"MyJvm.BAT", "myjvm.bat", "myjvm.bat"},
        {"tool.com", "tool.com", "tool.com"},
        {"run.exe.old", "run.exe", "run.exe"},
        {"a.exe.exe", "a.exe", "a.exe"},
        {"my.app.exe", "my.app.exe", "my.app.exe"},
        {"java.exe.bat", "javaw.exe", "java.exe.bat"},
        {"jre.exec", "jrew.exe", "jre.exe"},
        {"c:\\Java\\bin\\Java.exe", "c:\\java\\bin\\java.exe", "c:\\java\\bin\\java.exe"},
        {"...", ".exe", ".exe"},
        {"J\xC4VA", "j\xC4va.exe", "j\xC4va.exe"},
    };
    for (const Case &c : cases) {
        GuardedText windowless(JvmCommandNameCapacity, c.name);
        normaliseJvmCommandName(windowless.data(), JvmCommandNameCapacity, false);
        EXPECT_EQ(c.windowless, windowless.text()) << c.name;
        GuardedText console(JvmCommandNameCapacity, c.name);
        normaliseJvmCommandName(console.data(), JvmCommandNameCapacity, true);
        EXPECT_EQ(c.console, console.text()) << c.name;
    }
}

TEST(ControlValues, LauncherNameAtCapacityStaysInside)
{
    GuardedText name(JvmCommandNameCapacity, std::string(6000, 'A'));
    normaliseJvmCommandName(name.data(), JvmCommandNameCapacity, false);
    EXPECT_EQ(std::string(5000, 'a'), name.text()) << "no room left for \".exe\"";
    EXPECT_TRUE(name.guardIntact());

    GuardedText dotted(JvmCommandNameCapacity, std::string(4990, 'B') + ".x");
    normaliseJvmCommandName(dotted.data(), JvmCommandNameCapacity, false);
    EXPECT_EQ(std::string(4990, 'b') + ".exe", dotted.text());
    EXPECT_TRUE(dotted.guardIntact());

    // a smaller buffer than the scratch copy: cut to its own capacity
    GuardedText small(20, "Some.Long.Launcher");
    normaliseJvmCommandName(small.data(), 20, false);
    EXPECT_EQ("some.exe", small.text());
    GuardedText tight(8, "abcdefg");
    normaliseJvmCommandName(tight.data(), 8, false);
    EXPECT_EQ("abcdefg", tight.text()) << "abcdefg.exe cut to 7 characters";
    EXPECT_TRUE(tight.guardIntact());
}

TEST(ControlValues, Defaults)
{
    struct Case {
        const char *required, *min, *jvmVersion, *type, *command, *classpath;
        bool userTrace;
        const char *wantRequired, *wantJvmVersion, *wantType, *wantCommand, *wantClasspath;
    } cases[] = {
        {"", "", "", "", "", "", false, "1.4", "1.4", "JRE", "jrew.exe", ".;install.jar"},
        {"", "", "", "", "", "", true, "1.4", "1.4", "JRE", "jre.exe", ".;install.jar"},
        {"", "1.3", "", "", "", "", false, "", "", "JRE", "jrew.exe", ".;install.jar"},
        {"", "", "1.4.2", "", "", "", false, "1.4.2", "1.4.2", "JRE", "jrew.exe", ".;install.jar"},
        {"1.5", "", "", "", "", "", false, "1.5", "1.5", "JRE", "jrew.exe", ".;install.jar"},
        {"", "1.3", "1.4", "", "", "", false, "", "1.4", "JRE", "jrew.exe", ".;install.jar"},
        {"1.5", "1.3", "1.6", "JDK", "Java", "lib.jar", false, "1.5", "1.6", "JDK", "javaw.exe", "lib.jar"},
        {"", "", "", "Java Plug-in", "java", " ", true, "1.4", "1.4", "Java Plug-in", "java.exe", " "},
    };
    for (const Case &c : cases) {
        ControlParameters store;
        ASSERT_TRUE(store.ready());
        store.set(ControlRequiredVersion, c.required);
        store.set(ControlMinVersion, c.min);
        store.set(ControlJvmVersion, c.jvmVersion);
        store.set(ControlJvmType, c.type);
        store.set(ControlJvmCommandName, c.command);
        store.set(ControlClasspath, c.classpath);
        applyControlDefaults(&store, c.userTrace);
        std::string label = std::string(c.required) + "|" + c.min + "|" + c.jvmVersion;
        EXPECT_EQ(c.wantRequired, std::string(store.requiredVersion())) << label;
        EXPECT_EQ(c.min, std::string(store.minVersion())) << label;
        EXPECT_EQ(c.wantJvmVersion, std::string(store.jvmVersion())) << label;
        EXPECT_EQ(c.wantType, std::string(store.jvmType())) << label;
        EXPECT_EQ(c.wantCommand, std::string(store.jvmCommandName())) << label;
        EXPECT_EQ(c.wantClasspath, std::string(store.classpath())) << label;
    }
}

TEST(ControlValues, InstallFolderUnescaping)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C\\:/Program Files/App", "C:\\Program Files\\App"},
        {"[$AppDir]/jre", "[$AppDir]\\jre"},
        {"\\\\\\\\server\\\\share", "\\\\server\\share"}, // four back slashes become two
        {"a\\\\\\b", "a\\\\b"},                           // three become two
        {"/:", "\\:"},                                    // a made back slash starts no pair
        {"//", "\\\\"},
        {"\\/", "\\\\"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"\\", "\\"},
        {"\\:", ":"},
        {"", ""},
    };
    for (const auto &c : cases) {
        GuardedText text(PredefinedJvmInstallDirCapacity, c.first);
        unescapeInstallDir(text.data());
        EXPECT_EQ(c.second, text.text()) << c.first;
    }
}

TEST(ControlValues, StoredLineFillsItsParameterOnly)
{
    struct Case {
        std::string line;
        int parameter; // -1: none
        std::string stored;
    } cases[] = {
        {"jvmName=JRE", ControlJvmType, "JRE"},
        {"predefinedJvmInstallDir=C\\:/Program Files/App", ControlPredefinedJvmInstallDir, "C:\\Program Files\\App"},
        {"jvmExtraParameters=-Dx=a\\\\b", ControlJvmExtraSwitches, "-Dx=a\\\\b"}, // cleaned by the reader afterwards
        {"searchForJvm=" + std::string(150, 'n'), ControlSearchForJvm, std::string(99, 'n')},
        {"jvmVersion=" + std::string(998 - 11, '9'), ControlJvmVersion, std::string(200, '9')},
        {"# jvmName=JRE", -1, ""},
        {"", -1, ""},
    };
    for (const Case &c : cases) {
        ControlParameters store;
        ASSERT_TRUE(store.ready());
        for (int i = 0; i < ControlKeyCount; i++)
            store.set(i, "old");
        EXPECT_EQ(c.parameter, storeControlLine(c.line.c_str(), &store)) << c.line;
        for (int i = 0; i < ControlKeyCount; i++) {
            EXPECT_EQ(i == c.parameter ? c.stored : std::string("old"), std::string(store[i])) << c.line << " " << i;
            EXPECT_TRUE(endsInside(store, i)) << c.line << " " << i;
        }
    }
}

// One table sizes the store's buffers and bounds every write into them: a
// value of any length is cut at exactly its capacity minus one, for every
// key, whether it arrives as a line or is set; a value one byte shorter
// stays whole. Natively, AddressSanitizer stops the test at the first byte
// written past a buffer, so a bound larger than its buffer cannot pass.
TEST(ControlParametersStore, TheCapacityTableSizesEveryBufferAndBoundsEveryWrite)
{
    ControlParameters store;
    ASSERT_TRUE(store.ready());
    for (int key = 0; key < ControlKeyCount; key++) {
        SCOPED_TRACE(ControlKeys[key]);
        const size_t kept = ControlCapacities[key] - 1;
        for (size_t offered : {kept - 1, kept, kept + 1, kept + 2 * (size_t)ControlLineCapacity}) {
            for (int i = 0; i < ControlParameterCount; i++)
                store.set(i, "other");
            std::string line = std::string(ControlKeys[key]) + "=" + std::string(offered, 'v');
            ASSERT_EQ(key, storeControlLine(line.c_str(), &store)) << offered;
            EXPECT_EQ(std::string(offered < kept ? offered : kept, 'v'), std::string(store[key])) << offered;
            for (int i = 0; i < ControlParameterCount; i++) {
                if (i != key)
                    EXPECT_STREQ("other", store[i]) << ControlKeys[key] << " touched parameter " << i;
                EXPECT_TRUE(endsInside(store, i)) << i;
            }
        }
    }
    // the file's name has no key: it is set, under the same bound
    store.set(ControlFilenameParameter, std::string(3 * ControlCapacities[ControlFilenameParameter], 'f').c_str());
    EXPECT_EQ(ControlCapacities[ControlFilenameParameter] - 1, strlen(store.controlFilename()));
    // forgetting the key values empties them and keeps the file's name
    store.forgetKeyValues();
    for (int i = 0; i < ControlKeyCount; i++)
        EXPECT_STREQ("", store[i]) << ControlKeys[i];
    EXPECT_EQ(ControlCapacities[ControlFilenameParameter] - 1, strlen(store.controlFilename()));
}

struct Removal {
    std::string before, after;
};

void recordRemoval(void *context, const char *before, const char *after)
{
    ((std::vector<Removal> *)context)->push_back(Removal{before, after});
}

TEST(ControlValues, ExtraBackSlashesGo)
{
    struct Case {
        const char *switches;
        const char *expected;
        size_t removals;
    } cases[] = {
        {"-Dpath=C:\\\\dir\\\\sub", "-Dpath=C:\\dir\\sub", 2},
        {"-Dx=\\\"a b\\\"", "-Dx=\"a b\"", 2},
        {"\\\\\\\"", "\"", 3}, // a run before a double quote goes entirely
        {"-Da=b\\c -Dd=e\\ f", "-Da=b\\c -Dd=e\\ f", 0},
        {"dir\\", "dir\\", 0},
        {"dir\\\\", "dir\\", 1},
        {"\\\\\\\\", "\\", 3},
        {"a\\/b a\\:b a\\*b a\\?b a\\<b a\\>b a\\|b", "a/b a:b a*b a?b a<b a>b a|b", 7},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        GuardedText text(JvmExtraSwitchesCapacity, c.switches);
        std::vector<Removal> removals;
        removeExtraBackSlashesFrom(text.data(), recordRemoval, &removals);
        EXPECT_EQ(c.expected, text.text()) << c.switches;
        EXPECT_EQ(c.removals, removals.size()) << c.switches;
    }

    std::vector<Removal> removals;
    GuardedText text(JvmExtraSwitchesCapacity, "x\\\\\"");
    removeExtraBackSlashesFrom(text.data(), recordRemoval, &removals);
    ASSERT_EQ(2u, removals.size());
    EXPECT_EQ("x\\\\\"", removals[0].before);
    EXPECT_EQ("x\\\"", removals[0].after);
    EXPECT_EQ("x\\\"", removals[1].before);
    EXPECT_EQ("x\"", removals[1].after);
}

} // namespace
