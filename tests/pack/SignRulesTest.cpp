// The rules of signing and naming a setup program without signing anything:
// which options go together, the shell line of a signing command (run by a
// real shell), the arguments of osslsigncode, the version numbers, icon
// headers and the version-block lines of the script. Free of Windows.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack/PackOptions.h"
#include "pack/SetupIdentity.h"
#include "pack/SignOptions.h"

namespace {

// The words are taken by value, so putting a program name in front leaves the caller's list alone.
// parsePackOptions gets a count and an array in the manner of main's arguments; there is no null
// pointer after the last word.
bool parse(std::vector<const char *> words, PackOptions *options, std::string *error)
{
    words.insert(words.begin(), "tavrix-pack");
    return parsePackOptions((int)words.size(), words.data(), options, error);
}

TEST(SignRules, OptionsThatGoTogetherAndThoseThatDoNot)
{
    // errorPart decides how a row is judged. For a refused row the way is only a filler and is not
    // compared; for an accepted one it must match, and the empty first row shows that no signing
    // at all is accepted as SignNone.
    struct Case {
        std::vector<const char *> words; // before the folder
        SignWay way;                     // when accepted
        const char *errorPart;           // "" when accepted
    } cases[] = {
        {{}, SignNone, ""},
        {{"--sign-pkcs12", "a.p12"}, SignPkcs12, ""},
        {{"--sign-pkcs12=a.p12", "--sign-password-file", "pw"}, SignPkcs12, ""},
        {{"--sign-pkcs11-module", "lib.so", "--sign-key", "pkcs11:object=k", "--sign-cert", "c.pem"}, SignPkcs11, ""},
        {{"--sign-command", "sign {}", "--timestamp", "http://ts.example"}, SignCommand, ""},
        {{"--sign-pkcs12", "a.p12", "--timestamp", "https://ts.example/rfc3161"}, SignPkcs12, ""},
        {{"--sign-pkcs12", "a.p12", "--sign-command", "s {}"}, SignNone, "sign one way only"},
        {{"--sign-pkcs12", "a.p12", "--sign-pkcs11-module", "m.so"}, SignNone, "sign one way only"},
        {{"--sign-pkcs11-module", "m.so", "--sign-key", "01"}, SignNone, "needs --sign-key"},
        {{"--sign-pkcs11-module", "m.so", "--sign-cert", "c.pem"}, SignNone, "needs --sign-key"},
        {{"--sign-pkcs12", "a.p12", "--sign-key", "01"}, SignNone, "--sign-key belongs to a key on a token"},
        {{"--sign-cert", "c.pem"}, SignNone, "--sign-cert belongs to a key on a token"},
        {{"--sign-command", "s {}", "--sign-password-file", "pw"}, SignNone, "--sign-password-file belongs"},
        {{"--sign-password-file", "pw"}, SignNone, "--sign-password-file belongs"},
        {{"--sign-command", "signtool sign"}, SignNone, "needs {} where the file to sign goes"},
        {{"--timestamp", "http://ts.example"}, SignNone, "--timestamp needs a way to sign"},
        {{"--sign-pkcs12", "a.p12", "--timestamp", "ts.example"}, SignNone, "http:// or https:// address"},
        {{"--sign-pkcs12", "a.p12", "--timestamp", "http://"}, SignNone, "http:// or https:// address"},
        {{"--sign-pkcs12", "a.p12", "--timestamp", "http://a b"}, SignNone, "http:// or https:// address"},
        // the command line itself
        {{"--sign-pkcs12", "a.p12", "--sign-pkcs12", "b.p12"}, SignNone, "--sign-pkcs12 given twice"},
        {{"--sign-command="}, SignNone, "--sign-command needs a value"},
        {{"--sign-key="}, SignNone, "--sign-key needs a value"},
        {{"--name", "A", "--name", "B"}, SignNone, "--name given twice"},
        {{"--icon="}, SignNone, "--icon needs a value"},
        {{"--sign-pkcs-12", "a.p12"}, SignNone, "unknown option --sign-pkcs-12"},
    };
    for (const Case &c : cases) {
        // A copy, because the folder is added to it while the label is still made from the row's
        // own words.
        std::vector<const char *> words = c.words;
        words.push_back("folder");
        PackOptions options;
        std::string error, label = ::testing::PrintToString(c.words);
        SignWay way = SignNone;
        // A row may be refused at either stage: by the parser, as with an option given twice, or
        // by checkSignOptions, which runs only when parsing succeeded. Both write to the same
        // error text, so the row need not say which one objected.
        bool ok = parse(words, &options, &error) && checkSignOptions(options.sign, &way, &error);
        if (*c.errorPart) {
            EXPECT_FALSE(ok) << label;
            EXPECT_NE(std::string::npos, error.find(c.errorPart)) << label << ": " << error;
        } else {
            EXPECT_TRUE(ok) << label << ": " << error;
            EXPECT_EQ(c.way, way) << label;
            EXPECT_EQ("folder", options.folder) << label;
        }
    }
}

TEST(SignRules, NamingOptionsReachTheirFields)
{
    PackOptions options;
    std::string error;
    // Both spellings are mixed on purpose: --version=1.2.3 is one word, the others take their
    // value from the next word. The test stops here on failure, as the fields would mean nothing
    // after it.
    ASSERT_TRUE(parse({"--name", "My App", "--version=1.2.3", "--publisher", "Acme Ltd", "--copyright",
                       "(c) 2026 Acme", "--icon", "app.ico", "--sign-pkcs12", "a.p12", "--timestamp", "http://t",
                       "folder"},
                      &options, &error))
        << error;
    EXPECT_EQ("My App", options.identity.name);
    EXPECT_EQ("1.2.3", options.identity.version);
    EXPECT_EQ("Acme Ltd", options.identity.publisher);
    EXPECT_EQ("(c) 2026 Acme", options.identity.copyright);
    EXPECT_EQ("app.ico", options.identity.icon);
    EXPECT_EQ("a.p12", options.sign.pkcs12);
    EXPECT_EQ("http://t", options.sign.timestamp);
}

// What a real shell makes of the signing command's line: the file arrives
// as one word, whatever it holds, and nothing else runs.
TEST(SignRules, TheSignCommandGetsTheFileAsOneWord)
{
    // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tavrix-signrules-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::string base = pattern;
    // None of these files has to exist, since printf only gets their names. Each holds something a
    // shell would act on if it were left bare: blanks, both kinds of quotes, substitutions,
    // separators, wildcards, a line end, a leading dash.
    const char *files[] = {
        "/tmp/plain/setup.exe",
        "/tmp/with blanks/set up.exe",
        "/tmp/it's/a 'quoted' \"name\".exe",
        "/tmp/$(touch PWNED)/`touch PWNED`/$HOME/${PATH}.exe",
        "/tmp/semi;colon & amp | pipe > gt < lt/*.exe",
        "/tmp/back\\slash/new\nline/tab\t.exe",
        "-n",
        "",
    };
    for (const char *file : files) {
        // The command changes to the base folder first, so the relative record lands here, and so
        // would PWNED if a substitution in a name were run. Every round overwrites the same
        // record.
        std::string record = base + "/record";
        // {} twice: each is replaced
        std::string line = signCommandLine("cd '" + base + "' && printf '%s|%s' {} {} > record", file);
        // system returns a wait status and not an exit code, so it is taken apart with the two
        // macros. The && in the command makes a failed cd show up here too.
        int status = system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
        // Read whole and in binary, because one of the names holds a line end. printf adds none of
        // its own, so the record must equal the name, a bar and the name again, byte for byte.
        std::ifstream in(record.c_str(), std::ios::binary);
        std::ostringstream got;
        got << in.rdbuf();
        EXPECT_EQ(std::string(file) + "|" + file, got.str()) << line;
        // access gives 0 when the file exists, so anything else means that neither touch ran.
        EXPECT_NE(0, access((base + "/PWNED").c_str(), F_OK)) << line;
    }
    // A single quote cannot stand inside single quotes: the quoted part is closed, an escaped
    // quote follows, and a new quoted part opens. The shell joins the three into one word.
    EXPECT_EQ("'a'\\''b'", shellQuote("a'b"));
    // Text right after {} stays attached, so 'x'.signed is still one word for the shell, and a
    // brace without its partner is left as it is.
    EXPECT_EQ("sign --in 'x' --out 'x'.signed {", signCommandLine("sign --in {} --out {}.signed {", "x"));
    system(("rm -rf '" + base + "'").c_str());
}

TEST(SignRules, OsslsigncodeGetsNoPasswordAsAnArgument)
{
    SignOptions sign;
    sign.pkcs12 = "/keys/a.p12";
    std::vector<std::string> expected = {"sign", "-pkcs12", "/keys/a.p12", "-readpass", "-", "-h", "sha256",
                                         "-n", "My App", "-in", "/s/in.exe", "-out", "/s/in.exe.signed"};
    // The vectors are compared element by element, so order counts as well. The true argument
    // brings in -readpass with a dash, and the empty timestamp leaves out -ts.
    EXPECT_EQ(expected, osslsigncodeSignArguments(sign, SignPkcs12, true, "My App", "/s/in.exe", "/s/in.exe.signed"));

    SignOptions token;
    token.pkcs11Module = "/usr/lib/softhsm/libsofthsm2.so";
    token.key = "pkcs11:token=t;object=k";
    token.cert = "/keys/c.pem";
    token.timestamp = "http://ts.example";
    expected = {"sign", "-pkcs11module", "/usr/lib/softhsm/libsofthsm2.so", "-certs", "/keys/c.pem", "-key",
                "pkcs11:token=t;object=k", "-h", "sha256", "-ts", "http://ts.example", "-in", "i", "-out", "o"};
    // Here false leaves out -readpass and the empty name leaves out -n, where an empty argument
    // would otherwise be passed on.
    EXPECT_EQ(expected, osslsigncodeSignArguments(token, SignPkcs11, false, "", "i", "o"));
    // Adding a timestamp takes only the address and the files from the same options: module, key
    // and certificate stay out of the list. Here -ts comes before -h, the other way round from
    // signing.
    expected = {"add", "-ts", "http://ts.example", "-h", "sha256", "-in", "i", "-out", "o"};
    EXPECT_EQ(expected, osslsigncodeTimestampArguments(token, "i", "o"));

    // At most one line end is taken off, either \n or \r\n, and nothing else. A blank before it
    // belongs to the password, and "a\n\n" keeps its first line end.
    struct Case {
        const char *bytes;
        const char *password;
    } files[] = {{"secret", "secret"},       {"secret\n", "secret"},     {"secret\r\n", "secret"},
                 {"two words \n", "two words "}, {"a\n\n", "a\n"},        {"", ""}};
    for (const Case &c : files)
        EXPECT_EQ(c.password, passwordFromFile(c.bytes)) << c.bytes;
}

TEST(SetupIdentityRules, VersionsAreNumbersAndDots)
{
    // Missing numbers are filled up with zeros and leading zeros are dropped, so "007.1" gives
    // 7.1.0.0. Each number may reach 65535, the most that 16 bits hold. The twenty nines are more
    // than 64 bits hold, so a conversion that wraps around or stops early would be noticed.
    struct Case {
        const char *version;
        const char *four; // nullptr: refused
    } cases[] = {
        {"1", "1.0.0.0"},
        {"1.2", "1.2.0.0"},
        {"1.2.3", "1.2.3.0"},
        {"10.20.30.40", "10.20.30.40"},
        {"0.0.0.0", "0.0.0.0"},
        {"65535.65535.65535.65535", "65535.65535.65535.65535"},
        {"007.1", "7.1.0.0"},
        {"", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1..2", nullptr},
        {".1", nullptr},
        {"1.", nullptr},
        {"1.2-beta", nullptr},
        {"v1.2", nullptr},
        {"1 .2", nullptr},
        {"65536", nullptr},
        {"1.99999999999999999999", nullptr},
        {"-1", nullptr},
        {"1,2", nullptr},
    };
    for (const Case &c : cases) {
        // The start value shows that a refused version leaves the output alone. The error must
        // also quote the text it was given, even the empty one, as "".
        std::string four = "unchanged", error;
        bool ok = versionNumbers(c.version, &four, &error);
        if (c.four) {
            EXPECT_TRUE(ok) << c.version << ": " << error;
            EXPECT_EQ(c.four, four) << c.version;
        } else {
            EXPECT_FALSE(ok) << c.version;
            EXPECT_EQ("unchanged", four) << c.version;
            EXPECT_NE(std::string::npos, error.find("one to four numbers")) << error;
            EXPECT_NE(std::string::npos, error.find(std::string("\"") + c.version + "\"")) << error;
        }
    }
}

// An icon file: header, directory of 16-byte entries, images.
std::string icon(unsigned count, unsigned imageSize, unsigned offsetShift = 0)
{
    // The header is three little-endian 16-bit values: zero, type 1 for an icon, and the count.
    // Only the low byte of the count is written, so the helper suits small counts.
    std::string bytes = {0, 0, 1, 0, (char)count, 0};
    for (unsigned i = 0; i < count; i++) {
        std::string entry(16, '\0');
        entry[0] = 16;
        entry[1] = 16;
        // Images follow the directory back to back. For icon(2, 40) the directory ends at 6 + 32 =
        // 38, so the images start at 38 and 78 and the file has 118 bytes. The shift moves only
        // the stated offsets, not the images.
        unsigned offset = 6 + 16 * count + i * imageSize + offsetShift;
        // Size goes to bytes 8 to 11 and offset to bytes 12 to 15 of the entry, lowest byte first.
        for (int b = 0; b < 4; b++) {
            entry[8 + b] = (char)(imageSize >> (8 * b));
            entry[12 + b] = (char)(offset >> (8 * b));
        }
        bytes += entry;
    }
    return bytes + std::string(count * imageSize, 'x');
}

TEST(SetupIdentityRules, OnlyARealIconFileIsTaken)
{
    // The byte strings that begin with zeros need their explicit length, or they would end at the
    // first zero. icon(1, 40) has 62 bytes, so a shift of 1 makes its image end at 63. The shift
    // of (unsigned)-16 wraps around to a subtraction: the first of two images then starts at 22,
    // inside a directory that ends at 38.
    struct Case {
        const char *name;
        std::string bytes;
        const char *errorPart; // "" for an icon
    } cases[] = {
        {"one image", icon(1, 40), ""},
        {"three images", icon(3, 100), ""},
        {"empty file", "", "no icon header"},
        {"PNG picture", "\x89PNG\r\n\x1a\n" + std::string(100, 'x'), "no icon header"},
        {"cursor file", std::string("\0\0\2\0\1\0", 6) + icon(1, 40).substr(6), "no icon header"},
        {"Windows program", "MZ" + std::string(200, '\0'), "no icon header"},
        {"no image", std::string("\0\0\1\0\0\0", 6), "without any image"},
        {"directory cut off", icon(2, 40).substr(0, 30), "cut off"},
        {"image beyond the end", icon(1, 40).substr(0, 40), "outside the file"},
        {"image shifted past the end", icon(1, 40, 1), "outside the file"},
        {"image inside the directory", icon(2, 40, (unsigned)-16), "outside the file"},
    };
    for (const Case &c : cases) {
        std::string error;
        bool ok = isIconFile(c.bytes, &error);
        // An empty errorPart stands for an icon, so its negation is the expected result.
        EXPECT_EQ(!*c.errorPart, ok) << c.name;
        if (*c.errorPart) {
            EXPECT_NE(std::string::npos, error.find(c.errorPart)) << c.name << ": " << error;
        }
    }
}

TEST(SetupIdentityRules, TheScriptLinesCarryEveryTextAsItIs)
{
    SetupIdentity identity;
    // The name holds what the script language would interpret: quotes, $1, a ${} constant and $(),
    // and also a character of two bytes in UTF-8, which must come through unchanged.
    identity.name = "My \"App\" $1 ${NSISDIR} $(x) \xC3\xBC";
    identity.version = "1.2.3";
    identity.publisher = "Acme $$ Ltd";
    identity.copyright = "(c) 2026 Acme";
    std::string lines, error;
    ASSERT_TRUE(identityScriptLines(identity, "demo", "icon", &lines, &error)) << error;
    // A quote becomes $\" everywhere, but a dollar is written in two ways: $R9 in Name and
    // Caption, ${U+24} in the version keys. So $1 turns into $R91 in the title and ${U+24}1 in
    // ProductName. These lines do not set $R9 themselves.
    EXPECT_EQ("Name \"My $\\\"App$\\\" $R91 $R9{NSISDIR} $R9(x) \xC3\xBC\"\n"
              "Caption \"My $\\\"App$\\\" $R91 $R9{NSISDIR} $R9(x) \xC3\xBC\"\n"
              "VIProductVersion 1.2.3.0\n"
              "VIFileVersion 1.2.3.0\n"
              "VIAddVersionKey /LANG=0 ProductName \"My $\\\"App$\\\" ${U+24}1 ${U+24}{NSISDIR} ${U+24}(x) \xC3\xBC\"\n"
              "VIAddVersionKey /LANG=0 FileDescription \"My $\\\"App$\\\" ${U+24}1 ${U+24}{NSISDIR} ${U+24}(x) \xC3\xBC\"\n"
              "VIAddVersionKey /LANG=0 CompanyName \"Acme ${U+24}${U+24} Ltd\"\n"
              "VIAddVersionKey /LANG=0 ProductVersion \"1.2.3\"\n"
              "VIAddVersionKey /LANG=0 FileVersion \"1.2.3\"\n"
              "VIAddVersionKey /LANG=0 LegalCopyright \"(c) 2026 Acme\"\n"
              "Icon \"icon\"\n",
              lines);

    // no option: the folder's name in the version block, the titles as before
    ASSERT_TRUE(identityScriptLines(SetupIdentity(), "demo-app", "", &lines, &error)) << error;
    EXPECT_EQ("Name \"Tavrix Installer\"\nCaption \"Tavrix Installer\"\n"
              "VIProductVersion 0.0.0.0\nVIFileVersion 0.0.0.0\n"
              "VIAddVersionKey /LANG=0 ProductName \"demo-app\"\n"
              "VIAddVersionKey /LANG=0 FileDescription \"demo-app\"\n",
              lines);

    struct Bad {
        const char *name;
        SetupIdentity identity;
        const char *errorPart;
    } bad[] = {
        {"line end in the name", {"My\nApp", "", "", "", ""}, "--name cannot hold a control character"},
        {"tab in the publisher", {"A", "", "Acme\tLtd", "", ""}, "--publisher cannot hold a control character"},
        {"not UTF-8", {"A", "", "", "(c) \xE9t\xE9", ""}, "--copyright is not UTF-8"},
        {"too long", {std::string(201, 'a'), "", "", "", ""}, "--name is longer than 200"},
        {"bad version", {"A", "1.2.x", "", "", ""}, "one to four numbers"},
    };
    for (const Bad &c : bad) {
        // A refusal must not leave half a script behind, so the old text has to survive.
        lines = "unchanged";
        EXPECT_FALSE(identityScriptLines(c.identity, "demo", "", &lines, &error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << c.name << ": " << error;
        EXPECT_EQ("unchanged", lines) << c.name;
    }
    // 200 characters of two bytes each are still 200 characters
    std::string wide;
    // This makes 400 bytes. Together with the row of 201 letters it fixes the limit at 200
    // characters, not bytes.
    for (int i = 0; i < 200; i++)
        wide += "\xC3\xBC";
    EXPECT_TRUE(identityScriptLines({wide, "", "", "", ""}, "demo", "", &lines, &error)) << error;
}

} // namespace
