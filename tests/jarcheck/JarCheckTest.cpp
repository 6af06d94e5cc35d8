// The checker's look inside install.jar (Native only: the Windows
// qivcheck.exe reads no jars): jars made here with libzip, held in memory
// with the rest of a package, and the findings and facts each must give.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "../check/CheckedPackage.h"
#include "../check/MemoryPackage.h"
#include "check/CheckReport.h"
#include "check/JarCheck.h"
#include "check/JarFacts.h"
#include "check/PackageCheck.h"

namespace {

// The bytes of a zip archive with these entries, written by libzip.
std::string makeJar(const std::map<std::string, std::string> &entries)
{
    char path[] = "/tmp/jarcheck-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    int error = 0;
    zip_t *zip = zip_open(path, ZIP_TRUNCATE | ZIP_CREATE, &error);
    if (!zip)
        return "";
    for (const auto &entry : entries) {
        zip_source_t *source = zip_source_buffer(zip, entry.second.data(), entry.second.size(), 0);
        zip_file_add(zip, entry.first.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
    std::string bytes;
    FILE *file = fopen(path, "rb");
    char buffer[4096];
    size_t got;
    while (file && (got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    if (file)
        fclose(file);
    unlink(path);
    return bytes;
}

// A class file's first bytes with this major version, and text that its
// constant pool would hold.
std::string classFile(unsigned major, const std::string &text = "")
{
    std::string bytes = "\xCA\xFE\xBA\xBE";
    bytes += '\0';
    bytes += '\0';
    bytes += (char)(major >> 8);
    bytes += (char)(major & 0xff);
    return bytes + "\x01\x00\x10" + text + "rest of the class";
}

const std::string PlainManifest = "Manifest-Version: 1.0\r\nCreated-By: 17 (Debian)\r\n\r\n";
const std::string MainManifest = "Manifest-Version: 1.0\r\nMain-Class: acme.PlainSetup\r\n\r\n";

std::string plainJar(unsigned major = 52, const std::string &manifest = PlainManifest)
{
    return makeJar({{"META-INF/MANIFEST.MF", manifest}, {"acme/PlainSetup.class", classFile(major)},
                    {"acme/Util.class", classFile(52, "java/io/File")}});
}

std::string provingJar()
{
    return makeJar({{"META-INF/MANIFEST.MF", MainManifest}, {"acme/PlainSetup.class", classFile(52)},
                    {"acme/Contract.class", classFile(52, "__qivwizard.sem")}});
}

struct Checked {
    PackageCheck check;
    Checked(MemoryPackage &package, Flag packSource = 0)
    {
        initPackageCheck(&check, "pkg");
        PackageFiles files = package.reader();
        CheckOptions options = {packSource, NULL, NULL};
        checkPackageFiles(&files, &check, &options);
    }
    ~Checked() { releasePackageCheck(&check); }
    std::vector<std::string> kinds() const { return findingKinds(check); }
    std::string texts() const { return findingTexts(check); }
};

struct JarCase {
    const char *name;
    std::string control;
    std::string jar;
    std::vector<std::pair<std::string, std::string>> add;
    Flag packSource;
    std::vector<std::string> findings;
    const char *textHas; // a part of the findings' texts; "" for none
};

TEST(JarCheck, FindingsTable)
{
    const std::string plain = "jvmMinVersion=1.8\r\nloaderJavaCommand=acme.PlainSetup hello\r\n";
    const std::string started = "jvmMinVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup hello\r\n";
    const JarCase cases[] = {
        {"a plain jar started directly never proves its start", plain, plainJar(), {}, 1, {"start-not-proved@2"},
         "write loaderJavaCommand=TavrixStart acme.PlainSetup hello"},
        {"a jar that names the semaphore proves it", "jvmMinVersion=1.8\r\nloaderJavaCommand=acme.PlainSetup\r\n", provingJar(), {}, 1, {},
         ""},
        {"through TavrixStart in an author's folder: tavrix-pack adds it", started, plainJar(), {}, 1, {}, ""},
        {"through TavrixStart in an unpacked package without it", started, plainJar(), {}, 0,
         {"no-starter-class@0"}, "TavrixStart.class is not in the package"},
        {"through TavrixStart in an unpacked package with it", started, plainJar(),
         {{"TavrixStart.class", "class"}}, 0, {}, ""},
        {"TavrixStart and no class after it", "loaderJavaCommand=TavrixStart\r\n", plainJar(52, MainManifest), {}, 1,
         {"no-loader-command@1"}, "write loaderJavaCommand=TavrixStart acme.PlainSetup"},
        {"empty loaderJavaCommand, the jar's Main-Class proves nothing", "jvmMinVersion=1.8\r\n",
         plainJar(52, MainManifest), {}, 1, {"no-loader-command@0"},
         "Main-Class is acme.PlainSetup: write loaderJavaCommand=TavrixStart acme.PlainSetup"},
        {"empty loaderJavaCommand, the jar's Main-Class proves its start", "loaderJavaCommand=\r\n", provingJar(), {},
         1, {"no-loader-command@1"}, "write loaderJavaCommand=acme.PlainSetup"},
        {"empty loaderJavaCommand, no Main-Class", "jvmMinVersion=1.8\r\n", plainJar(), {}, 1,
         {"no-loader-command@0"}, "write loaderJavaCommand=<main class>"},
        {"a class install.jar does not hold", "loaderJavaCommand=acme.Setup\r\n", plainJar(52, MainManifest), {}, 1,
         {"class-not-in-jar@1"}, "starts acme.Setup, which install.jar does not hold (its Main-Class is acme.PlainSetup)"},
        {"a class in the package folder, not in the jar", "loaderJavaCommand=acme.Setup\r\n", plainJar(),
         {{"acme/Setup.class", classFile(52)}}, 1, {}, ""},
        {"a class path the check cannot follow", "loaderClasspath=.;lib/app.jar\r\nloaderJavaCommand=acme.Setup\r\n",
         plainJar(), {}, 1, {}, ""},
        {"Java 17 class, jvmRequiredVersion=1.8", "jvmRequiredVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n",
         plainJar(61), {}, 1, {"class-too-new@1"},
         "acme.PlainSetup is class file 61 (Java 17), and jvmRequiredVersion=1.8 accepts no JVM newer than Java 8"},
        {"Java 17 class, jvmMaxVersion=11", "jvmMinVersion=10\r\njvmMaxVersion=11\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n",
         plainJar(61), {}, 1, {"class-too-new@2", "classic-search@1"}, "write jvmMinVersion=17 in place of jvmMaxVersion"},
        {"Java 17 class, jvmMaxVersion=17.0.9, jvmMinVersion=11.0.1: Java 11 to 16 fail",
         "jvmMinVersion=11.0.1\r\njvmMaxVersion=17.0.9\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n"
         "jvmSearchKeys=modern\r\n",
         plainJar(61), {}, 1, {"class-too-new@1"},
         "jvmMinVersion=11.0.1 also accepts Java 11 to 16, which fail to load it: compile with --release 11"},
        {"Java 17 class, only a minimum of 1.8", "jvmMinVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n",
         plainJar(61), {}, 1, {"class-too-new@1"},
         "acme.PlainSetup is class file 61 (Java 17), and jvmMinVersion=1.8 also accepts Java 8 to 16, which fail to "
         "load it: compile with --release 8 (javac, or Maven's maven.compiler.release), or write jvmMinVersion=17"},
        {"Java 11 class, a minimum of 10: one release short",
         "jvmMinVersion=10\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\njvmSearchKeys=modern\r\n", plainJar(55),
         {}, 1, {"class-too-new@1"}, "also accepts Java 10, which fail to load it: compile with --release 10"},
        {"Java 17 class, a minimum of 17",
         "jvmMinVersion=17\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\njvmSearchKeys=modern\r\n",
         plainJar(61), {}, 1, {}, ""},
        {"Java 8 class, a minimum of 1.8", "jvmMinVersion=1.8\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n",
         plainJar(52), {}, 1, {}, ""},
        {"Java 17 class, a required version stands in for the minimum",
         "jvmMinVersion=1.8\r\njvmRequiredVersion=17\r\nloaderJavaCommand=TavrixStart acme.PlainSetup\r\n"
         "jvmSearchKeys=modern\r\n",
         plainJar(61), {}, 1, {}, ""},
        {"Java 8 class and no version key: only 1.4 is taken", "loaderJavaCommand=TavrixStart acme.PlainSetup\r\n",
         plainJar(52), {}, 1, {"class-too-new@0"}, "jvmRequiredVersion=1.4 (the default without jvmMinVersion)"},
        {"-jar names no class: nothing to say", "jvmMinVersion=1.8\r\nloaderJavaCommand=-jar install.jar\r\n",
         plainJar(), {}, 1, {}, ""},
        {"an install.jar that is no zip says nothing", plain, "jar", {}, 1, {}, ""},
        {"a jar with a manifest alone holds no class", plain, makeJar({{"META-INF/MANIFEST.MF", PlainManifest}}), {}, 1, {"class-not-in-jar@2"}, ""},
    };
    for (const JarCase &c : cases) {
        MemoryPackage package = controlAndJar(c.control, c.jar);
        for (const auto &file : c.add)
            package.add(file.first, file.second);
        if (!c.packSource) // what an unpacked package holds besides
            for (const char *name : {"installer.exe", "TestJvm.class", "cleanup.exe", "startdir.txt"})
                package.add(name, "x");
        Checked checked(package, c.packSource);
        std::vector<std::string> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked.kinds()) << c.name << "\n" << checked.texts();
        EXPECT_NE(std::string::npos, checked.texts().find(c.textHas)) << c.name << "\n" << checked.texts();
    }
}

// jvmClasspathSwitch=-jar: the JVM starts install.jar's Main-Class, and the
// loader words are its arguments; no loaderJavaCommand is needed.
TEST(JarCheck, JarSwitchTable)
{
    const std::string jarStart = "jvmMinVersion=1.8\r\njvmClasspathSwitch=-jar\r\nloaderClasspath=install.jar\r\n";
    const std::string gone = makeJar({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: acme.Gone\r\n\r\n"},
                                      {"acme/PlainSetup.class", classFile(52)}});
    const std::string newProving = makeJar({{"META-INF/MANIFEST.MF", MainManifest}, {"acme/PlainSetup.class", classFile(61)},
                                            {"acme/Contract.class", classFile(52, "__qivwizard.sem")}});
    const JarCase cases[] = {
        {"a Main-Class that proves its start, no loaderJavaCommand", jarStart, provingJar(), {}, 1, {}, ""},
        {"the same in an unpacked package: no TavrixStart.class wanted", jarStart, provingJar(), {}, 0, {}, ""},
        {"the jar named .\\install.jar", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-jar\r\nloaderClasspath=.\\INSTALL.JAR\r\n",
         provingJar(), {}, 1, {}, ""},
        {"a Main-Class that proves nothing: the lines that add TavrixStart", jarStart, plainJar(52, MainManifest), {}, 1,
         {"start-not-proved@2"},
         "write jvmClasspathSwitch=-classpath, loaderClasspath=.;install.jar and loaderJavaCommand=TavrixStart "
         "acme.PlainSetup"},
        {"its arguments stay after the class", jarStart + "loaderJavaCommand=--mode install\r\n",
         plainJar(52, MainManifest), {}, 1, {"start-not-proved@2"},
         "loaderJavaCommand=TavrixStart acme.PlainSetup --mode install"},
        {"arguments are not read as a class", jarStart + "loaderJavaCommand=acme.Missing\r\n", provingJar(), {}, 1, {}, ""},
        {"no Main-Class", jarStart, plainJar(), {}, 1, {"no-loader-command@2"}, "no main manifest attribute"},
        {"a Main-Class the jar does not hold", jarStart, gone, {}, 1, {"class-not-in-jar@2"},
         "install.jar's Main-Class acme.Gone, which install.jar does not hold"},
        {"a Main-Class newer than the rule accepts", "jvmRequiredVersion=1.8\r\njvmClasspathSwitch=-jar\r\nloaderClasspath=install.jar\r\n",
         newProving, {}, 1, {"class-too-new@1"}, "acme.PlainSetup is class file 61 (Java 17)"},
        {"another jar than install.jar: not read", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-jar\r\nloaderClasspath=lib/app.jar\r\n",
         plainJar(), {}, 1, {}, ""},
        {"-classpath still needs a class", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-classpath\r\nloaderClasspath=install.jar\r\n",
         provingJar(), {}, 1, {"no-loader-command@0"}, "write loaderJavaCommand=acme.PlainSetup"},
    };
    for (const JarCase &c : cases) {
        MemoryPackage package = controlAndJar(c.control, c.jar);
        if (!c.packSource)
            for (const char *name : {"installer.exe", "TestJvm.class", "cleanup.exe", "startdir.txt"})
                package.add(name, "x");
        Checked checked(package, c.packSource);
        std::vector<std::string> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, checked.kinds()) << c.name << "\n" << checked.texts();
        EXPECT_NE(std::string::npos, checked.texts().find(c.textHas)) << c.name << "\n" << checked.texts();
    }
    MemoryPackage package = controlAndJar(jarStart, provingJar());
    Checked checked(package, 1);
    char *text = NULL;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    writeCheckText(out, &checked.check);
    fclose(out);
    std::string people(text, size);
    free(text);
    EXPECT_NE(std::string::npos, people.find("  Main-Class          acme.PlainSetup\n")) << people;
    EXPECT_NE(std::string::npos, people.find("  started by          -jar: the JVM starts the Main-Class\n"
                                             "  started class       acme.PlainSetup, class file 52.0 (Java 8)\n"))
        << people;
    out = open_memstream(&text, &size);
    writeCheckJson(out, &checked.check);
    fclose(out);
    std::string json(text, size);
    free(text);
    EXPECT_NE(std::string::npos, json.find("\"startedClass\":\"acme.PlainSetup\",\"startedFound\":true,"
                                           "\"classFileMajor\":52,\"classFileMinor\":0,\"startedByJarSwitch\":true}"))
        << json;
}

TEST(JarCheck, FactsOfTheJar)
{
    std::string jar = makeJar({{"META-INF/MANIFEST.MF", MainManifest},
                               {"acme/PlainSetup.class", classFile(61)},
                               {"acme/a/Contract.class", classFile(52, "__qivwizard.sem")}});
    JarFacts facts;
    readJarFacts(jar.data(), jar.size(), "acme.PlainSetup", &facts);
    EXPECT_EQ(JarRead, facts.state);
    EXPECT_STREQ("acme.PlainSetup", facts.mainClass);
    EXPECT_STREQ("acme/a/Contract.class", facts.provingClass);
    EXPECT_TRUE(facts.startedFound);
    EXPECT_EQ(61u, facts.startedMajor);
    EXPECT_EQ(17u, javaReleaseOfClassFile(facts.startedMajor));

    std::string cut = jar.substr(0, jar.size() / 2);
    readJarFacts(cut.data(), cut.size(), "acme.PlainSetup", &facts);
    EXPECT_EQ(JarNotZip, facts.state) << "half an archive";
    readJarFacts("", 0, "", &facts);
    EXPECT_EQ(JarNotZip, facts.state) << "an empty file";
}

TEST(JarCheck, MainClassOfTheManifest)
{
    struct {
        std::string manifest;
        const char *mainClass; // "" for none
    } cases[] = {
        {"Manifest-Version: 1.0\r\nMain-Class: a.B\r\n", "a.B"},
        {"Manifest-Version: 1.0\nmain-class:   a.B  \n", "a.B"},
        {"Manifest-Version: 1.0\rMAIN-CLASS: a.B\r", "a.B"},
        {"Main-Class: com.acme.installer.very.long.pack\r\n age.Setup\r\nX: y\r\n", "com.acme.installer.very.long.package.Setup"},
        {"Manifest-Version: 1.0\r\n\r\nName: x\r\nMain-Class: a.B\r\n", ""}, // not in the main section
        {"Main-Class-Path: a.B\r\n", ""},
        {"Main-Class:\r\n", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        char mainClass[JarNameCapacity];
        bool found = manifestMainClass(c.manifest.data(), c.manifest.size(), mainClass, sizeof mainClass);
        EXPECT_EQ(c.mainClass[0] != 0, found) << c.manifest;
        EXPECT_STREQ(c.mainClass, mainClass) << c.manifest;
    }
}

TEST(JarCheck, RulesNewestJava)
{
    EXPECT_EQ(8u, newestJavaOfRule("1.8", ""));
    EXPECT_EQ(8u, newestJavaOfRule("1.8.0_401", "21"));
    EXPECT_EQ(11u, newestJavaOfRule("", "11"));
    EXPECT_EQ(17u, newestJavaOfRule("", "17.0.2"));
    EXPECT_EQ(0u, newestJavaOfRule("", ""));
    char started[64];
    Flag through = 0;
    startedClassOf("  TavrixStart\tacme.Setup -q x", started, sizeof started, &through);
    EXPECT_STREQ("acme.Setup", started);
    EXPECT_TRUE(through);
    startedClassOf("acme.Setup TavrixStart", started, sizeof started, &through);
    EXPECT_STREQ("acme.Setup", started);
    EXPECT_FALSE(through);
    startedClassOf("-Dx=1 -cp lib/a.jar TavrixStart acme.Setup", started, sizeof started, &through);
    EXPECT_STREQ("acme.Setup", started);
    EXPECT_TRUE(through);
    startedClassOf("-jar install.jar", started, sizeof started, &through);
    EXPECT_STREQ("", started);
    EXPECT_FALSE(through);
}

TEST(JarCheck, ReportsForPeopleAndTools)
{
    MemoryPackage package = controlAndJar("jvmRequiredVersion=1.8\r\nloaderJavaCommand=acme.PlainSetup\r\n", plainJar(61));
    Checked checked(package, 1);
    char *text = NULL;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    writeCheckText(out, &checked.check);
    fclose(out);
    std::string people(text, size);
    free(text);
    EXPECT_NE(std::string::npos, people.find("install.jar  read\n  Main-Class          none\n"
                                             "  proves its start    no: no class names __qivwizard.sem\n"
                                             "  started class       acme.PlainSetup, class file 61.0 (Java 17)\n"))
        << people;
    out = open_memstream(&text, &size);
    writeCheckJson(out, &checked.check);
    fclose(out);
    std::string json(text, size);
    free(text);
    EXPECT_NE(std::string::npos, json.find("\"kind\":\"start-not-proved\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"kind\":\"class-too-new\"")) << json;
    EXPECT_NE(std::string::npos, json.find(",\"installJar\":{\"state\":\"read\",\"mainClass\":\"\",\"provingClass\":\"\","
                                           "\"startedClass\":\"acme.PlainSetup\",\"startedFound\":true,"
                                           "\"classFileMajor\":61,\"classFileMinor\":0},\"errors\":0,\"warnings\":2,"))
        << json;
}

} // namespace
