// Setup programs that rebuild byte for byte, and their bill of materials:
// tavrix-pack on two copies of one package in two folders, their files
// given different times and built at different moments, gives the same
// setup program (with a runtime, with the naming options, with the first
// window's payload) and the same --sbom file; the SBOM's fields as the
// CycloneDX schema asks for them (check_sbom.py), its hashes those of the
// files carried; and the rules of the SBOM's text as tables.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack/SetupSbom.h"
#include "util/Sha256.h"

#include "PackTestFiles.h"

namespace {

using packtest::exists;
using packtest::fakeProgram;
using packtest::readAll;
using packtest::writeAll;

const char Epoch[] = "1700000000"; // 2023-11-14T22:13:20Z

std::string hex(const std::string &digest)
{
    return sbomHex(digest);
}

// Every file below a folder gets the time seconds (since 1970).
void setTimes(const std::string &folder, long long seconds)
{
    std::string line = "find '" + folder + "' -exec touch -h -d @" + std::to_string(seconds) + " {} +";
    ASSERT_EQ(0, system(line.c_str()));
}

// A package (install.jar, a Maven-built lib/demo-lib.jar, qiv.control that
// names a runtime archive), a runtime folder and the programs of x86, all
// made once in "first" and copied to "second".
class PackReproducibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrix-reproducible-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        base = pattern;
        std::string first = base + "/first";
        for (const char *folder : {"/first", "/first/demo", "/first/demo/lib", "/first/runtime", "/first/runtime/bin",
                                   "/first/runtime/lib", "/first/x86", "/tmp1", "/tmp2", "/out1", "/out2"})
            mkdir((base + folder).c_str(), 0755);
        for (const char *name : {"/installer.exe", "/cleanup.exe", "/firstwindow.exe"})
            writeAll(first + "/x86" + name, fakeProgram(0x14c) + name);
        // programs without the first window: the runtime archive is one of the stub's files
        mkdir((first + "/x86-plain").c_str(), 0755);
        for (const char *name : {"/installer.exe", "/cleanup.exe"})
            writeAll(first + "/x86-plain" + name, fakeProgram(0x14c) + name);
        writeAll(first + "/demo/install.jar", "jar");
        writeAll(first + "/demo/TestJvm.class", "class"); // the package's own: the build's is newer than its files
        writeAll(first + "/demo/qiv.control", "jvmMinVersion=11\r\njvmSelfExtractor=runtime-setup.exe\r\n"
                                              "loaderJavaCommand=tavrix.demo.Wizard\r\n");
        // a jar as Maven builds it: its coordinates in META-INF/maven
        std::string jar = first + "/demo/lib/demo-lib.jar";
        std::string python = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                             "z.writestr(zipfile.ZipInfo('META-INF/maven/org.example/demo-lib/pom.properties',"
                             "(2020,1,1,0,0,0)),'#Created by Maven\\\\ngroupId=org.example\\\\nartifactId=demo-lib"
                             "\\\\nversion=2.1.0\\\\n'); z.writestr(zipfile.ZipInfo('a/B.class',(2020,1,1,0,0,0)),"
                             "'x'); z.close()\" '" + jar + "'";
        ASSERT_EQ(0, system(python.c_str()));
        writeAll(first + "/runtime/bin/java.exe", fakeProgram(0x8664));
        writeAll(first + "/runtime/bin/javaw.exe", fakeProgram(0x8664));
        std::string modules;
        for (int i = 0; i < 20000; i++)
            modules += std::to_string(i * 7919 % 10007);
        writeAll(first + "/runtime/lib/modules", modules);
        writeAll(first + "/runtime/release", "IMPLEMENTOR=\"Acme Java\"\nJAVA_VERSION=\"17.0.9\"\nOS_ARCH=\"x86_64\"\n");
        ASSERT_EQ(0, system(("cp -a '" + first + "' '" + base + "/second'").c_str()));
        setTimes(first, 1600000000);
        setTimes(base + "/second", 1650000000);
    }
    void TearDown() override { system(("rm -rf '" + base + "'").c_str()); }

    // tavrix-pack on one copy ("first" or "second") into out1 or out2, with
    // its own temporary folder and the copy's runtime; "%" in arguments
    // stands for the copy's folder; environment: assignments before the
    // program
    int pack(const std::string &copy, int out, std::string arguments, const std::string &environment,
             std::string *output)
    {
        std::string from = base + "/" + copy, n = std::to_string(out);
        if (arguments.find("--programs") == std::string::npos)
            arguments += " --programs '%/x86'";
        for (size_t at; (at = arguments.find('%')) != std::string::npos;)
            arguments.replace(at, 1, from);
        return packtest::runLogged(environment + " TMPDIR='" + base + "/tmp" + n + "' " + TAVRIX_PACK_PROGRAM +
                                       " --arch x86 --runtime '" + from + "/runtime' " + arguments + " --out '" +
                                       base + "/out" + n + "/demo-setup.exe' --sbom '" + base + "/out" + n +
                                       "/demo-setup.cdx.json' '" + from + "/demo'",
                                   base + "/run.log", output);
    }
    std::string setupOf(int out) { return readAll(base + "/out" + std::to_string(out) + "/demo-setup.exe"); }
    std::string sbomOf(int out) { return readAll(base + "/out" + std::to_string(out) + "/demo-setup.cdx.json"); }

    std::string base;
};

// The first byte where two files differ, for the message.
std::string firstDifference(const std::string &a, const std::string &b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        at++;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(at);
}

TEST_F(PackReproducibleTest, TwoCopiesBuiltAtTwoMomentsGiveTheSameSetupProgramAndSbom)
{
    struct Case {
        const char *what;
        const char *arguments;
    } cases[] = {
        {"the runtime in the first window's payload", ""},
        {"the runtime as one of the stub's files", "--programs '%/x86-plain'"},
        {"with the naming options", "--name 'Demo App' --version 1.2.3 --publisher Kessom --copyright '(c) Kessom'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        ASSERT_EQ(0, pack("first", 1, c.arguments, std::string("SOURCE_DATE_EPOCH=") + Epoch, &output)) << output;
        sleep(2); // another second on the clock
        ASSERT_EQ(0, pack("second", 2, c.arguments, std::string("SOURCE_DATE_EPOCH=") + Epoch, &output)) << output;
        std::string one = setupOf(1), two = setupOf(2);
        ASSERT_GT(one.size(), 1000u);
        EXPECT_EQ(hex(sha256(one)), hex(sha256(two))) << firstDifference(one, two);
        EXPECT_EQ(sbomOf(1), sbomOf(2));
        EXPECT_NE(std::string::npos, sbomOf(1).find("\"timestamp\": \"2023-11-14T22:13:20Z\"")) << sbomOf(1);
        EXPECT_NE(std::string::npos, sbomOf(1).find(hex(sha256(one)))) << "the setup program's own hash";
    }
}

// Without SOURCE_DATE_EPOCH the SBOM's time is the newest input file's:
// the same files with the same times give the same SBOM; a file made newer
// changes its time only, and the setup program not at all.
TEST_F(PackReproducibleTest, WithoutTheEpochTheNewestInputTimeStandsForIt)
{
    setTimes(base + "/second", 1600000000);
    std::string output;
    ASSERT_EQ(0, pack("first", 1, "", "", &output)) << output;
    sleep(2);
    ASSERT_EQ(0, pack("second", 2, "", "", &output)) << output;
    EXPECT_EQ(hex(sha256(setupOf(1))), hex(sha256(setupOf(2))));
    EXPECT_EQ(sbomOf(1), sbomOf(2));
    EXPECT_NE(std::string::npos, sbomOf(1).find("\"timestamp\": \"2020-09-13T12:26:40Z\"")) << sbomOf(1);

    // the runtime's release file, one second newer than the rest
    setTimes(base + "/second/runtime/release", 1600000001);
    ASSERT_EQ(0, pack("second", 2, "", "", &output)) << output;
    EXPECT_EQ(hex(sha256(setupOf(1))), hex(sha256(setupOf(2))));
    EXPECT_NE(std::string::npos, sbomOf(2).find("\"timestamp\": \"2020-09-13T12:26:41Z\"")) << sbomOf(2);
}

// The SBOM as the schema asks for it, and what it names: every part with
// the hash of the very bytes carried (the runtime archive's and the setup
// program's included), the runtime's release facts, the jar's coordinates.
TEST_F(PackReproducibleTest, TheSbomNamesEveryCarriedPartWithItsHash)
{
    std::string output;
    ASSERT_EQ(0, pack("first", 1, "--name 'Demo \"App\"' --version 1.2.3",
                      std::string("SOURCE_DATE_EPOCH=") + Epoch, &output))
        << output;
    std::string sbom = base + "/out1/demo-setup.cdx.json";
    EXPECT_NE(std::string::npos, output.find("wrote " + sbom)) << output;
    std::string check;
    std::string line = "python3 '" + std::string(TAVRIX_SOURCE_DIR) + "/tests/pack/check_sbom.py' '" + sbom + "' '" +
                       base + "/out1/demo-setup.exe' '" + base + "/first' " + Epoch;
    EXPECT_EQ(0, packtest::runLogged(line, base + "/check.log", &check)) << check;
    EXPECT_NE(std::string::npos, check.find("\nOK\n")) << check;
    EXPECT_NE(std::string::npos, check.find("pkg:maven/org.example/demo-lib@2.1.0")) << check;
    EXPECT_NE(std::string::npos, check.find("runtime: Acme Java 17.0.9 x86_64")) << check;
    EXPECT_NE(std::string::npos, check.find("subject: Demo \"App\" 1.2.3")) << check;
}

TEST_F(PackReproducibleTest, RefusedEpochsAndOptions)
{
    struct Case {
        const char *environment;
        const char *arguments;
        int code;
        const char *message;
    } cases[] = {
        {"SOURCE_DATE_EPOCH=yesterday", "", 1, "SOURCE_DATE_EPOCH is a number of seconds since 1970, not \"yesterday\""},
        {"SOURCE_DATE_EPOCH=-5", "", 1, "not \"-5\""},
        {"SOURCE_DATE_EPOCH=99999999999999", "", 1, "not \"99999999999999\""},
        {"", "--nsi-only", 2, "--sbom describes a setup program: --nsi-only builds none"},
        {"", "--sbom '/tmp/other.json'", 2, "--sbom given twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        std::string output;
        EXPECT_EQ(c.code, pack("first", 1, c.arguments, c.environment, &output)) << output;
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
        EXPECT_FALSE(exists(base + "/out1/demo-setup.exe"));
        EXPECT_FALSE(exists(base + "/out1/demo-setup.cdx.json"));
    }
}

TEST(SbomRules, PomPropertiesAndPackageUrls)
{
    struct Case {
        const char *text;
        bool read;
        const char *purl;
    } cases[] = {
        {"#Generated by Maven\ngroupId=org.example\nartifactId=demo\nversion=1.0\n", true, "pkg:maven/org.example/demo@1.0"},
        {"groupId = org.example\r\nartifactId: demo\r\nversion=1.0-SNAPSHOT", true,
         "pkg:maven/org.example/demo@1.0-SNAPSHOT"},
        {"! comment\n  groupId=g\n\tartifactId=a b\nversion=1+x\n", true, "pkg:maven/g/a%20b@1%2Bx"},
        {"groupId=org.example\nartifactId=demo\n", false, nullptr},
        {"groupId=org.example\nartifactId=\nversion=1\n", false, nullptr},
        {"#groupId=g\nartifactId=a\nversion=1\n", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MavenCoordinates coordinates;
        EXPECT_EQ(c.read, readPomProperties(c.text, &coordinates));
        if (c.read)
            EXPECT_EQ(c.purl, mavenPurl(coordinates));
    }
}

TEST(SbomRules, TimesEpochsAndSerialNumbers)
{
    struct TimeCase {
        long long epoch;
        const char *text;
    } times[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1700000000, "2023-11-14T22:13:20Z"},
        {951782400, "2000-02-29T00:00:00Z"},
        {1709251199, "2024-02-29T23:59:59Z"},
        {4107542400, "2100-03-01T00:00:00Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const TimeCase &c : times)
        EXPECT_EQ(c.text, sbomTime(c.epoch)) << c.epoch;

    struct EpochCase {
        const char *value;
        bool read;
        long long epoch;
    } epochs[] = {
        {"0", true, 0},          {"1700000000", true, 1700000000}, {"253402300799", true, 253402300799},
        {"253402300800", false}, {"", false},                      {"-1", false},
        {"17e8", false},         {" 1", false},                    {"1700000000\n", false},
    };
    for (const EpochCase &c : epochs) {
        long long epoch = -1;
        EXPECT_EQ(c.read, sourceDateEpochOf(c.value, &epoch)) << c.value;
        if (c.read)
            EXPECT_EQ(c.epoch, epoch) << c.value;
    }

    // from the digest's first bytes, marked as version 5 of the RFC 4122 variant
    std::string digest = sha256("setup");
    std::string serial = sbomSerial(digest);
    ASSERT_EQ(45u, serial.size()) << serial;
    EXPECT_EQ("urn:uuid:", serial.substr(0, 9));
    std::string h = hex(digest);
    EXPECT_EQ(h.substr(0, 8) + "-" + h.substr(8, 4) + "-5" + h.substr(13, 3), serial.substr(9, 18));
    EXPECT_NE(std::string::npos, std::string("89ab").find(serial[28])) << serial;
    EXPECT_EQ(h.substr(17, 3) + "-" + h.substr(20, 12), serial.substr(29)) << serial;
    EXPECT_NE(serial, sbomSerial(sha256("setup!")));
}

// The toolkit version the SBOM gives is the one the programs' version
// blocks carry.
TEST(SbomRules, ToolkitVersionIsTheProgramsVersionBlocks)
{
    for (const char *rc : {"src/launcher/installer.rc", "src/cleanup/cleanup.rc", "src/firstwindow/firstwindow.rc"}) {
        std::string text = readAll(std::string(TAVRIX_SOURCE_DIR) + "/" + rc);
        ASSERT_FALSE(text.empty()) << rc;
        EXPECT_NE(std::string::npos, text.find("VALUE \"FileVersion\", \"" + std::string(ToolkitVersion) + "\""))
            << rc;
    }
}

} // namespace
