// tavrix-pack signing for real: a test root CA, a code-signing certificate
// and its key (as a PKCS#12 file and on a SoftHSM token), all made at test
// time by tests/pack/make-test-signer; Debian's osslsigncode signs and
// verifies. A stand-in "osslsigncode" first in PATH records every argument
// list and each signed file before it runs the real one. Runs natively.
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "firstwindow/SetupPayload.h"
#include "pack/SetupSbom.h"
#include "pack/SignOptions.h"
#include "util/Sha256.h"

#include "PackTestFiles.h"

namespace {

using packtest::exists;
using packtest::readAll;
using packtest::writeAll;

std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (struct dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// runs a shell line; output: both streams
int shell(const std::string &line, std::string *output = nullptr)
{
    char log[] = "/tmp/tavrix-signlog-XXXXXX";
    int fd = mkstemp(log);
    close(fd);
    int code = packtest::runLogged("(" + line + ")", log, output);
    unlink(log);
    return code;
}

// The machine of a Windows program, 0 for anything else.
unsigned peMachineOf(const std::string &bytes)
{
    if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z')
        return 0;
    unsigned header = (unsigned char)bytes[0x3c] | (unsigned char)bytes[0x3d] << 8;
    if (header + 6 > bytes.size())
        return 0;
    return (unsigned char)bytes[header + 4] | (unsigned char)bytes[header + 5] << 8;
}

unsigned long little32(const std::string &bytes, size_t at)
{
    unsigned long value = 0;
    for (int i = 0; i < 4 && at + i < bytes.size(); i++)
        value |= (unsigned long)(unsigned char)bytes[at + i] << (8 * i);
    return value;
}

// A signed program holds the unsigned one's code: the same bytes up to the
// header's checksum and from the end of the headers to the unsigned
// program's end (osslsigncode changes only the checksum and the
// certificate table's entry, and appends the signature).
bool sameCode(const std::string &signedProgram, const std::string &program)
{
    if (signedProgram.size() <= program.size() || peMachineOf(program) == 0)
        return false;
    size_t optional = little32(program, 0x3c) + 24;
    size_t checksum = optional + 64, headers = little32(program, optional + 60);
    return headers > checksum && headers < program.size() &&
           signedProgram.compare(0, checksum, program, 0, checksum) == 0 &&
           signedProgram.compare(headers, program.size() - headers, program, headers, program.size() - headers) == 0;
}

// osslsigncode verify against the test root only
int verify(const std::string &kit, const std::string &file, std::string *output = nullptr)
{
    return shell("osslsigncode verify -CAfile " + shellQuote(kit + "/ca.pem") + " -in " + shellQuote(file), output);
}

class PackSigningTest : public ::testing::Test {
protected:
    static std::string kit, kitBase;

    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/tavrix-signkit-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        kitBase = pattern;
        kit = kitBase + "/kit";
        std::string output;
        ASSERT_EQ(0, shell(std::string(TAVRIX_SOURCE_DIR) + "/tests/pack/make-test-signer " + shellQuote(kit), &output))
            << output;
    }
    static void TearDownTestSuite() { system(("rm -rf '" + kitBase + "'").c_str()); }

    void SetUp() override
    {
        char pattern[] = "/tmp/tavrix-signtest-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        base = pattern;
        package = base + "/demo";
        // the temporary folder of tavrix-pack and its signers: a name no
        // shell line may split or run
        temp = base + "/tmp dir 'q' \"dq\" $(touch PWNED) `touch PWNED`";
        for (const std::string &folder : {package, temp, base + "/bin", base + "/signed", base + "/out"})
            mkdir(folder.c_str(), 0755);
        writeAll(package + "/qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
        writeAll(package + "/install.jar", "jar");
        writeAll(package + "/TestJvm.class", "class");
        programs = std::string(TAVRIX_SOURCE_DIR) + "/dist/x64";
        ASSERT_TRUE(exists(programs + "/installer.exe") && exists(programs + "/cleanup.exe"))
            << "build dist/x64 first (scripts/build): the signing tests sign its real programs";

        // the stand-in: each argument on a line of its own, a line "--end"
        // after each run; a signed output is kept as signed/<n>-<name>
        std::string real;
        ASSERT_EQ(0, shell("command -v osslsigncode", &real)) << "osslsigncode is missing";
        real.erase(real.find_last_not_of('\n') + 1);
        writeAll(base + "/bin/osslsigncode",
                 "#!/bin/sh\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >>" + shellQuote(base + "/arguments.log") + "; done\n"
                 "echo --end >>" + shellQuote(base + "/arguments.log") + "\n"
                 "out=; prev=; for a in \"$@\"; do [ \"$prev\" = -out ] && out=$a; prev=$a; done\n" +
                 shellQuote(real) + " \"$@\" || exit $?\n"
                 "n=$(ls " + shellQuote(base + "/signed") + " | wc -l)\n"
                 "[ -z \"$out\" ] || cp \"$out\" " + shellQuote(base + "/signed") + "/$n-$(basename \"$out\" .signed)\n");
        chmod((base + "/bin/osslsigncode").c_str(), 0755);
        // an author's own signer: records the file it is given, signs it
        // with the key in PEM form and keeps a copy as signed/<n>-<name>
        writeAll(base + "/sign.sh", "#!/bin/sh\n"
                                    "printf '%s\\n' \"$1\" >>" + shellQuote(base + "/command.log") + "\n"
                                    "[ -z \"${TAVRIX_SIGN_PASSWORD+set}\" ] || echo inherited >>" + shellQuote(base + "/leak") + "\n" +
                                    shellQuote(real) + " sign -certs " + shellQuote(kit + "/chain.pem") + " -key " +
                                    shellQuote(kit + "/signer.key") + " -h sha256 -in \"$1\" -out \"$1.tmp\" && mv \"$1.tmp\" \"$1\" || exit 1\n"
                                    "n=$(ls " + shellQuote(base + "/signed") + " | wc -l)\n"
                                    "cp \"$1\" " + shellQuote(base + "/signed") + "/$n-$(basename \"$1\")\n");
        out = base + "/out/demo setup.exe";
    }
    void TearDown() override { system(("rm -rf '" + base + "'").c_str()); }

    // runs tavrix-pack on the package with the arguments given (each one
    // word) and environment additions ("NAME=value")
    int pack(const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
             std::string *output)
    {
        std::string line = "env -u TAVRIX_SIGN_PASSWORD PATH=" + shellQuote(base + "/bin:" + getenv("PATH")) +
                           " TMPDIR=" + shellQuote(temp) + " SOFTHSM2_CONF=" + shellQuote(kit + "/softhsm2.conf");
        for (const std::string &setting : environment)
            line += " " + shellQuote(setting);
        line += " " + shellQuote(TAVRIX_PACK_PROGRAM) + " --arch x64 --programs " + shellQuote(programs) + " --out " +
                shellQuote(out);
        for (const std::string &argument : arguments)
            line += " " + shellQuote(argument);
        return shell(line + " " + shellQuote(package), output);
    }

    // pack() with a table case's arguments and settings: "%/name" stands for
    // the file name of the kit, "TAVRIX_SIGN_PASSWORD=*" for its password
    int packCase(std::vector<std::string> arguments, std::vector<std::string> environment, std::string *output)
    {
        for (std::string &argument : arguments)
            if (argument.compare(0, 2, "%/") == 0)
                argument = kit + argument.substr(1);
        for (std::string &setting : environment)
            if (setting == "TAVRIX_SIGN_PASSWORD=*")
                setting = "TAVRIX_SIGN_PASSWORD=" + password();
        return pack(arguments, environment, output);
    }

    std::string password() { return readAll(kit + "/password.txt"); }

    std::string base, package, temp, programs, out;
};

std::string PackSigningTest::kit, PackSigningTest::kitBase;

TEST_F(PackSigningTest, EachWaySignsThePackedProgramsAndThenTheSetupProgram)
{
    struct Case {
        const char *name;
        std::vector<std::string> arguments; // "%" stands for the kit's folder
        std::vector<std::string> environment;
        bool byOsslsigncode; // osslsigncode signs, the password or PIN on "-readpass -"
    } cases[] = {
        {"PKCS#12, password from the environment", {"--sign-pkcs12", "%/signer.p12"}, {"TAVRIX_SIGN_PASSWORD=*"}, true},
        {"PKCS#12, password file", {"--sign-pkcs12", "%/signer.p12", "--sign-password-file", "%/password.nl"}, {}, true},
        {"PKCS#11 token (SoftHSM)",
         {"--sign-pkcs11-module", "/usr/lib/softhsm/libsofthsm2.so", "--sign-key",
          "pkcs11:token=tavrix-test;object=signer", "--sign-cert", "%/chain.pem", "--sign-password-file", "%/pin.txt"},
         {},
         true},
        // the command asks its own way: it does not inherit the variable
        {"own signing command", {"--sign-command", "sh '" + base + "/sign.sh' {}"}, {"TAVRIX_SIGN_PASSWORD=*"}, false},
    };
    writeAll(kit + "/password.nl", password() + "\n"); // a password file as an editor leaves it
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        system(("rm -f '" + base + "'/signed/* '" + base + "/arguments.log' '" + base + "/command.log' " + shellQuote(out))
                   .c_str());
        std::string output;
        ASSERT_EQ(0, packCase(c.arguments, c.environment, &output)) << output;
        EXPECT_NE(std::string::npos, output.find("signed with installer.exe and cleanup.exe")) << output;

        // the setup program: its signature holds against the test root, and
        // one byte changed anywhere in it breaks the signature
        std::string verified;
        EXPECT_EQ(0, verify(kit, out, &verified)) << verified;
        EXPECT_NE(std::string::npos, verified.find("Acme Test Signer")) << verified;
        std::string bytes = readAll(out);
        for (size_t at : {(size_t)0x200, bytes.size() / 2, bytes.size() - 20000}) {
            std::string damaged = bytes;
            damaged[at] = (char)(damaged[at] ^ 0x01);
            writeAll(base + "/damaged.exe", damaged);
            EXPECT_NE(0, verify(kit, base + "/damaged.exe", &verified)) << "byte " << at << ": " << verified;
        }
        EXPECT_FALSE(exists(out + ".part"));

        // what was signed, in order: the three programs, then the setup program
        std::vector<std::string> names = namesIn(base + "/signed");
        std::sort(names.begin(), names.end());
        // under their own names: a signer may go by the ending
        ASSERT_EQ((std::vector<std::string>{"0-installer.exe", "1-cleanup.exe", "2-firstwindow.exe", "3-setup.exe"}),
                  names);
        for (const std::string &name : names) {
            std::string file = base + "/signed/" + name;
            EXPECT_EQ(0, verify(kit, file, &verified)) << file << ": " << verified;
            EXPECT_EQ(0x8664u, peMachineOf(readAll(file))) << name;
        }
        // they are installer.exe and cleanup.exe: the same bytes apart
        // from their signatures
        EXPECT_TRUE(sameCode(readAll(base + "/signed/0-installer.exe"), readAll(programs + "/installer.exe")));
        EXPECT_TRUE(sameCode(readAll(base + "/signed/1-cleanup.exe"), readAll(programs + "/cleanup.exe")));
        EXPECT_FALSE(sameCode(readAll(base + "/signed/1-cleanup.exe"), readAll(programs + "/installer.exe")));
        EXPECT_TRUE(sameCode(readAll(base + "/signed/2-firstwindow.exe"), readAll(programs + "/firstwindow.exe")));
        if (c.byOsslsigncode) {
            std::string log = readAll(base + "/arguments.log");
            EXPECT_NE(std::string::npos, log.find("\n-readpass\n-\n")) << log;
            EXPECT_NE(std::string::npos, log.find("\nsha256\n")) << log;
            EXPECT_NE(std::string::npos, log.find("\n-n\ndemo\n")) << log; // the folder's name as the program's
        } else {
            std::string log = readAll(base + "/command.log");
            EXPECT_EQ(4, std::count(log.begin(), log.end(), '\n')) << log;
            EXPECT_NE(std::string::npos, log.find("/setup.exe\n")) << log;
        }

        // the password reached no command line and no message
        EXPECT_EQ(std::string::npos, readAll(base + "/arguments.log").find(password()));
        EXPECT_EQ(std::string::npos, output.find(password())) << output;
        EXPECT_FALSE(exists(base + "/leak"));
        // no time stamp: said once
        size_t note = output.find("no --timestamp");
        EXPECT_NE(std::string::npos, note) << output;
        EXPECT_EQ(std::string::npos, output.find("no --timestamp", note + 1)) << output;
        // nothing left in the temporary folder, nothing run from its name
        EXPECT_EQ(std::vector<std::string>{}, namesIn(temp));
        EXPECT_FALSE(exists(base + "/PWNED"));
        EXPECT_FALSE(exists("PWNED"));
    }
    // without signing: no signature and no note
    std::string output;
    ASSERT_EQ(0, pack({}, {}, &output)) << output;
    EXPECT_EQ(0u, peCertificateTableSize(readAll(out)));
    EXPECT_EQ(std::string::npos, output.find("timestamp")) << output;
}

// A time-stamp server of the test root on this machine (tests/pack/tsa-server).
class TimeStampServer {
public:
    TimeStampServer(const std::string &kit, const std::string &folder)
    {
        std::string portFile = folder + "/tsa.port";
        std::string pidFile = folder + "/tsa.pid";
        shell(shellQuote(std::string(TAVRIX_SOURCE_DIR) + "/tests/pack/tsa-server") + " " + shellQuote(kit) + " " +
              shellQuote(portFile) + " </dev/null >/dev/null 2>&1 & echo $! >" + shellQuote(pidFile));
        pid = atoi(readAll(pidFile).c_str());
        for (int waited = 0; waited < 300 && !exists(portFile); waited++)
            usleep(100000);
        port = readAll(portFile);
    }
    ~TimeStampServer()
    {
        if (pid > 0)
            kill(pid, SIGTERM);
    }
    std::string url() const { return "http://127.0.0.1:" + port + "/"; }
    bool ok() const { return pid > 0 && !port.empty(); }

private:
    int pid = 0;
    std::string port;
};

// A runtime package, signed: the signature covers the payload after the
// stub's data, and the trailer is found where the signer's table begins,
// holding the signed runtime archive byte for byte.
TEST_F(PackSigningTest, SignedSetupProgramStillFindsItsPayloadBeforeTheSignature)
{
    std::string runtime = base + "/runtime";
    for (const std::string &folder : {runtime, runtime + "/bin", runtime + "/lib"})
        mkdir(folder.c_str(), 0755);
    writeAll(runtime + "/bin/java.exe", readAll(programs + "/cleanup.exe")); // any x64 program
    writeAll(runtime + "/bin/javaw.exe", readAll(programs + "/cleanup.exe"));
    writeAll(runtime + "/lib/modules", std::string(200000, 'm'));
    writeAll(runtime + "/release", "JAVA_VERSION=\"17.0.9\"\n");
    writeAll(package + "/qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\njvmSelfExtractor=runtime-setup.exe\r\n"
                                       "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string output;
    ASSERT_EQ(0, packCase({"--sign-pkcs12", "%/signer.p12", "--runtime", runtime}, {"TAVRIX_SIGN_PASSWORD=*"}, &output))
        << output;
    EXPECT_NE(std::string::npos, output.find("signed with installer.exe, cleanup.exe and the runtime archive")) << output;
    std::string verified;
    EXPECT_EQ(0, verify(kit, out, &verified)) << verified;

    std::string setup = readAll(out);
    const unsigned char *bytes = (const unsigned char *)setup.data();
    unsigned long long end = 0;
    ASSERT_TRUE(setupSignedEnd(bytes, std::min<size_t>(setup.size(), SetupPayloadPeHeadBytes), setup.size(), &end));
    EXPECT_LT(end, setup.size()) << "the certificate table follows";
    const size_t tail = SetupPayloadTrailerBytes + SetupPayloadSignerPadding;
    SetupPayloadPlace place;
    ASSERT_TRUE(findSetupPayload(bytes + end - tail, tail, end, &place));
    writeAll(base + "/archive.exe", setup.substr(place.start, place.length));
    EXPECT_EQ(0, verify(kit, base + "/archive.exe", &verified)) << "the signed runtime archive: " << verified;
}

int occurrences(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// With SOURCE_DATE_EPOCH every signature carries that signing time, so a
// rebuild signs the same bytes (RSA signatures are the same for the same
// data); without it the signing time is the moment, and two builds a few
// seconds apart differ.
TEST_F(PackSigningTest, TheSourceDateMakesSignedRebuildsTheSame)
{
    std::string epoch = std::to_string((long long)time(NULL)); // the test certificate is valid from today
    struct Case {
        std::vector<std::string> environment;
        bool same;
    } cases[] = {
        {{"TAVRIX_SIGN_PASSWORD=*", "SOURCE_DATE_EPOCH=" + epoch}, true},
        {{"TAVRIX_SIGN_PASSWORD=*"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.same ? "SOURCE_DATE_EPOCH" : "no SOURCE_DATE_EPOCH");
        std::string output, builds[2];
        unlink((base + "/arguments.log").c_str());
        for (std::string &build : builds) {
            ASSERT_EQ(0, packCase({"--sign-pkcs12", "%/signer.p12", "--sbom", base + "/out/setup.cdx.json"},
                                  c.environment, &output))
                << output;
            build = readAll(out);
            // the SBOM names the setup program as signed
            std::string sbom = readAll(base + "/out/setup.cdx.json");
            EXPECT_NE(std::string::npos, sbom.find("\"content\": \"" + sbomHex(sha256(build)) + "\"")) << sbom;
            sleep(2);
        }
        std::string verified;
        EXPECT_EQ(0, verify(kit, out, &verified)) << verified;
        EXPECT_EQ(c.same, builds[0] == builds[1]);
        std::string arguments = readAll(base + "/arguments.log");
        // every signing run has the signing time, or none has
        int runs = occurrences(arguments, "\n-pkcs12\n"), timed = occurrences(arguments, "\n-time\n" + epoch + "\n");
        EXPECT_GE(runs, 6);
        EXPECT_EQ(c.same ? runs : 0, timed)
            << arguments;
    }
}

TEST_F(PackSigningTest, TimeStampsEverySignatureWhenAsked)
{
    TimeStampServer server(kit, base);
    ASSERT_TRUE(server.ok());
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"PKCS#12", {"--sign-pkcs12", kit + "/signer.p12", "--sign-password-file", kit + "/password.txt"}},
        {"own signing command, stamped afterwards", {"--sign-command", "sh '" + base + "/sign.sh' {}"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unlink((kit + "/tsa.requests").c_str());
        system(("rm -f '" + base + "'/signed/*").c_str());
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--timestamp", server.url()});
        std::string output;
        ASSERT_EQ(0, pack(arguments, {}, &output)) << output;
        EXPECT_EQ(std::string::npos, output.find("timestamp")) << output; // no note
        // installer.exe, cleanup.exe, firstwindow.exe, setup.exe
        EXPECT_EQ("ok\nok\nok\nok\n", readAll(kit + "/tsa.requests"));
        std::string verified;
        EXPECT_EQ(0, shell("osslsigncode verify -CAfile " + shellQuote(kit + "/ca.pem") + " -TSA-CAfile " +
                               shellQuote(kit + "/ca.pem") + " -in " + shellQuote(out),
                           &verified))
            << verified;
        EXPECT_NE(std::string::npos, verified.find("Timestamp Server Signature verification: ok")) << verified;
        EXPECT_EQ(std::vector<std::string>{}, namesIn(temp));
    }
}

TEST_F(PackSigningTest, AFailedSigningLeavesNoSetupProgram)
{
    writeAll(base + "/wrong.txt", "not the password\n");
    writeAll(base + "/fails.sh", "#!/bin/sh\nexit 3\n");
    writeAll(base + "/nosign.sh", "#!/bin/sh\ntrue\n");
    // signs the packed programs, refuses the setup program itself
    writeAll(base + "/lastfails.sh", "#!/bin/sh\ncase \"$1\" in */setup.exe) exit 4;; esac\nexec sh '" + base +
                                         "/sign.sh' \"$1\"\n");
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        const char *messagePart;
    } cases[] = {
        {"wrong password", {"--sign-pkcs12", "%/signer.p12"}, {"TAVRIX_SIGN_PASSWORD=wrong"},
         "installer.exe was not signed: osslsigncode sign failed"},
        {"wrong password file", {"--sign-pkcs12", "%/signer.p12", "--sign-password-file", base + "/wrong.txt"}, {},
         "installer.exe was not signed"},
        {"no password", {"--sign-pkcs12", "%/signer.p12"}, {}, "installer.exe was not signed"},
        {"wrong PIN",
         {"--sign-pkcs11-module", "/usr/lib/softhsm/libsofthsm2.so", "--sign-key",
          "pkcs11:token=tavrix-test;object=signer", "--sign-cert", "%/chain.pem"},
         {"TAVRIX_SIGN_PASSWORD=9999"},
         "installer.exe was not signed"},
        {"no such key on the token",
         {"--sign-pkcs11-module", "/usr/lib/softhsm/libsofthsm2.so", "--sign-key",
          "pkcs11:token=tavrix-test;object=nobody", "--sign-cert", "%/chain.pem", "--sign-password-file",
          "%/pin.txt"},
         {},
         "installer.exe was not signed"},
        {"no PKCS#12 file", {"--sign-pkcs12", "%/none.p12"}, {"TAVRIX_SIGN_PASSWORD=x"}, "none.p12: no such file"},
        {"signing command fails", {"--sign-command", "sh '" + base + "/fails.sh' {}"}, {},
         "installer.exe was not signed: the signing command ended with exit code 3"},
        {"signing command signs nothing", {"--sign-command", "sh '" + base + "/nosign.sh' {}"}, {},
         "installer.exe was not signed: the signing command ended with 0 but left no signature"},
        {"setup program refused", {"--sign-command", "sh '" + base + "/lastfails.sh' {}"}, {},
         "demo setup.exe was not signed: the signing command ended with exit code 4"},
        {"time-stamp server unreachable",
         {"--sign-pkcs12", "%/signer.p12", "--timestamp", "http://127.0.0.1:9/"},
         {"TAVRIX_SIGN_PASSWORD=*"},
         "installer.exe was not signed: osslsigncode sign failed"},
        {"time stamp after a signing command",
         {"--sign-command", "sh '" + base + "/sign.sh' {}", "--timestamp", "http://127.0.0.1:9/"},
         {},
         "installer.exe was not signed: osslsigncode add failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(out, "an older setup program");
        unlink(out.c_str());
        std::string output;
        EXPECT_EQ(1, packCase(c.arguments, c.environment, &output)) << output;
        EXPECT_NE(std::string::npos, output.find(c.messagePart)) << output;
        EXPECT_FALSE(exists(out)) << output;
        EXPECT_FALSE(exists(out + ".part"));
        EXPECT_EQ(std::vector<std::string>{}, namesIn(temp));
        EXPECT_EQ(std::string::npos, output.find(password())) << output;
    }
}

TEST_F(PackSigningTest, BadNamesAndIconsAreRefusedBeforeAnythingIsBuilt)
{
    writeAll(base + "/picture.png", "\x89PNG\r\n\x1a\n" + std::string(64, 'x'));
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char *messagePart;
    } cases[] = {
        {{"--version", "1.2.3-beta"}, 1, "--version takes one to four numbers"},
        {{"--version", "1.2.3.4.5"}, 1, "not \"1.2.3.4.5\""},
        {{"--icon", base + "/picture.png"}, 1, "picture.png is not an icon file (.ico)"},
        {{"--icon", base + "/none.ico"}, 1, "none.ico does not read"},
        {{"--name", "two\nlines"}, 1, "--name cannot hold a control character"},
        {{"--nsi-only", "--sign-command", "s {}"}, 1, "--nsi-only builds no program to sign"},
        {{"--sign-command", "sign-it"}, 1, "needs {} where the file to sign goes"},
        {{"--version="}, 2, "--version needs a value"},
    };
    for (const Case &c : cases) {
        std::string output;
        EXPECT_EQ(c.exitCode, pack(c.arguments, {}, &output)) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(std::string::npos, output.find(c.messagePart)) << output;
        EXPECT_FALSE(exists(out));
        EXPECT_EQ(std::vector<std::string>{}, namesIn(temp));
    }
}

} // namespace
