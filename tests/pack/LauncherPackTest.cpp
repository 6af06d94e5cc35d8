// tavrix-pack's launcher mode: its options, the settings file it writes
// (read back by the launcher's own reader), and a run of the program.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "applauncher/AppSettings.h"
#include "pack/LauncherOptions.h"

#include "PackTestFiles.h"

namespace {

bool parse(std::vector<const char *> args, LauncherOptions *options, std::string *error)
{
    args.insert(args.begin(), "tavrix-pack");
    return parseLauncherOptions((int)args.size(), args.data(), options, error);
}

TEST(LauncherPackRules, OptionsAndTheirRefusals)
{
    LauncherOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--launcher", "out", "--name", "jEdit", "--main-class=org.gjt.sp.jedit.jEdit",
                       "--class-path", "lib\\*;jedit.jar", "--java-options", "-Xmx1g \"-Dd=$APPDIR\\a b\"",
                       "--console", "--arch", "x64", "pkg"},
                      &o, &error))
        << error;
    EXPECT_EQ("out", o.dir);
    EXPECT_EQ("jEdit", o.name);
    EXPECT_EQ("org.gjt.sp.jedit.jEdit", o.mainClass);
    EXPECT_EQ("lib\\*;jedit.jar", o.classPath);
    EXPECT_TRUE(o.console);
    EXPECT_EQ(PackX64, o.arch);
    EXPECT_EQ("pkg", o.folder);

    struct {
        std::vector<const char *> args;
        const char *error;
    } const Refused[] = {
        {{"--launcher", "d", "--main-jar", "a.jar"}, "--name is needed"},
        {{"--launcher", "d", "--name", "a/b", "--main-jar", "a.jar"}, "is no file name"},
        {{"--launcher", "d", "--name", "app.", "--main-jar", "a.jar"}, "is no file name"},
        {{"--launcher", "d", "--name", "app"}, "--main-jar or --main-class is needed"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--class-path", "lib\\*"}, "needs --main-class"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--min-java", "17+"}, "--min-java takes"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--min-java", "17", "pkg"}, "not both"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--name", "b"}, "--name given twice"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a\njar"}, "takes one line"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--sign-pkcs12", "k"}, "unknown option"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "--icon", "a.ico"}, "not built yet"},
        {{"--launcher", "d", "--name", "app", "--main-jar", "a.jar", "p1", "p2"}, "one package folder only"},
        {{"--launcher"}, "--launcher needs a value"},
    };
    for (const auto &c : Refused) {
        error.clear();
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.error;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }

    std::vector<const char *> launcherMode = {"tavrix-pack", "--arch", "x86", "--launcher=d"};
    EXPECT_TRUE(isLauncherCommand((int)launcherMode.size(), launcherMode.data()));
    std::vector<const char *> packMode = {"tavrix-pack", "--", "--launcher"};
    EXPECT_FALSE(isLauncherCommand((int)packMode.size(), packMode.data()));
}

TEST(LauncherPackRules, SettingsFileReadsBackWithTheControlFilesRule)
{
    LauncherOptions o;
    o.name = "jEdit";
    o.mainJar = "jedit.jar";
    o.javaOptions = "-Xmx1g";
    std::string text = launcherSettingsText(o, "jvmMinVersion=11\r\njvmMaxVersion 21\r\njvmVersionRule=numeric\r\n"
                                               "jvmSearchKeys=modern\r\nloaderJavaCommand=x.Y\r\njvmVersion=17\r\n"
                                               "jvmRequiredVersion=\r\n");
    AppSettings s;
    ASSERT_EQ(AppSettingsFine, readAppSettings(text.data(), text.size(), &s)) << text;
    EXPECT_STREQ("jEdit", s.name);
    EXPECT_STREQ("jedit.jar", s.mainJar);
    EXPECT_STREQ("-Xmx1g", s.javaOptions);
    EXPECT_STREQ("11", s.minVersion);
    EXPECT_STREQ("21", s.maxVersion);
    EXPECT_TRUE(s.search.numericRule);
    EXPECT_TRUE(s.search.modernKeys);
    EXPECT_EQ(std::string::npos, text.find("loaderJavaCommand")) << text;
    EXPECT_EQ(std::string::npos, text.find("jvmVersion=17")) << "the packaged JVM's version is no rule";

    o.minJava = "17";
    text = launcherSettingsText(o, "");
    ASSERT_EQ(AppSettingsFine, readAppSettings(text.data(), text.size(), &s)) << text;
    EXPECT_STREQ("17", s.minVersion);
    EXPECT_TRUE(s.search.numericRule) << "17 after 9";
}

TEST(LauncherPackRules, ProgramWritesTheLauncherItsSettingsAndTheTestClass)
{
    char pattern[] = "/tmp/tavrix-launcherpack-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::string base = pattern;
    for (const char *folder : {"/x86", "/app", "/pkg"})
        mkdir((base + folder).c_str(), 0755);
    packtest::writeAll(base + "/x86/applauncher.exe", packtest::fakeProgram(0x14c) + "window");
    packtest::writeAll(base + "/x86/applauncher-console.exe", packtest::fakeProgram(0x14c) + "console");
    packtest::writeAll(base + "/pkg/qiv.control", "jvmMinVersion=17\r\njvmVersionRule=numeric\r\n");
    std::string output;
    std::string line = std::string(TAVRIX_PACK_PROGRAM) + " --launcher '" + base + "/app' --name 'My App'" +
                       " --main-jar 'my app.jar' --console --programs '" + base + "/x86' '" + base + "/pkg'";
    EXPECT_EQ(0, packtest::runLogged(line, base + "/pack.log", &output)) << output;
    EXPECT_EQ(packtest::fakeProgram(0x14c) + "console", packtest::readAll(base + "/app/My App.exe"));
    std::string settings = packtest::readAll(base + "/app/My App.cfg");
    EXPECT_NE(std::string::npos, settings.find("appName=My App\r\nmainJar=my app.jar\r\n")) << settings;
    EXPECT_NE(std::string::npos, settings.find("jvmMinVersion=17\r\njvmVersionRule=numeric\r\n")) << settings;
    EXPECT_TRUE(packtest::exists(base + "/app/TestJvm.class"));

    // a 64-bit launcher is refused for the shipped x86 build
    packtest::writeAll(base + "/x86/applauncher.exe", packtest::fakeProgram(0x8664));
    line = std::string(TAVRIX_PACK_PROGRAM) + " --launcher '" + base + "/app' --name App --main-jar a.jar" +
           " --min-java 17 --programs '" + base + "/x86'";
    EXPECT_EQ(1, packtest::runLogged(line, base + "/pack.log", &output));
    EXPECT_NE(std::string::npos, output.find("is not a Windows program for x86")) << output;
    EXPECT_FALSE(packtest::exists(base + "/app/App.exe"));
    system(("rm -rf '" + base + "'").c_str());
}

} // namespace
