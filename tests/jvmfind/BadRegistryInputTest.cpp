// Registry contents no installer should have written: the search gives a
// defined answer and reads nothing past its buffers.
#include "util/platform.h"

#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

class BadRegistryInputTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        enableTrace();
        java = folder->file("jre");
        FakeJvm::createHome(java, {"java.exe"}, {{"version", "1.4.2_05"}});
        memset(command, 0, sizeof command);
        snprintf(command, sizeof command, "java.exe");
        memset(path, 0, sizeof path);
    }
    Flag search(const char *required = "")
    {
        JvmWin jvmWin;
        JvmRequest request = jvmSearchRequest(jvmVersionBounds(required, "", ""), "JRE", command, nullptr);
        return jvmWin.searchWindowsForJvm(&request, path);
    }
    static std::string entry(const std::string &version) { return std::string(JreEntry) + "\\" + version; }
    std::string java;
    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

TEST_F(BadRegistryInputTest, TheLongestSubkeyNameTheRegistryHoldsIsRead)
{
    // Windows holds key names of up to 255 characters and this Wine fewer;
    // a name of 5,000 characters cannot be created at all.
    HKEY key;
    std::string tooLong = entry("1." + std::string(5001, '4'));
    ASSERT_NE(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, tooLong.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                             &key, NULL));
    std::string longest;
    for (size_t length = 300; length > 2 && longest.empty(); length--) {
        std::string name = "1." + std::string(length - 2, '4');
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, entry(name).c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) ==
            ERROR_SUCCESS) {
            RegCloseKey(key);
            longest = name;
        }
    }
    ASSERT_FALSE(longest.empty());
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry(longest), "JavaHome", java);
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry(longest), "MicroVersion", std::string(4000, '7'));
    EXPECT_TRUE(search("1.4"));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "                 version " + longest));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "found jvm version: " + longest + "." + std::string(4000, '7')));
    RecordProperty("longest_key_name", (int)longest.size());
}

TEST_F(BadRegistryInputTest, TwoThousandVersionsAreAllListedAndTriedInOrder)
{
    for (int i = 0; i < 2000; i++) {
        char name[32];
        snprintf(name, sizeof name, "1.5.%04d", i);
        RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, entry(name));
    }
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4.2"), "JavaHome", java);
    EXPECT_TRUE(search(""));
    EXPECT_EQ(java + "\\bin\\java.exe", std::string(path));
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "available versions: 2001"));
    std::vector<std::string> tried = logLineTextsStartingWith("jinstall.log", "                 version ");
    ASSERT_EQ(2001u, tried.size());
    EXPECT_EQ("                 version 1.5.1999", tried.front());
    EXPECT_EQ("                 version 1.4.2", tried.back());
    EXPECT_EQ(2000, countLinesContaining("jinstall.log", "no home directory for jvm"));
    EXPECT_EQ(1u, FakeJvm::runs(java).size());
}

// "JavaHome" values of every odd shape under one version each, tried from
// the top; only a readable home with the launcher is accepted.
TEST_F(BadRegistryInputTest, JavaHomeIsReadAsTextWhateverItsShape)
{
    struct {
        const char *what;
        DWORD type;
        std::string data;
        bool accepted;
    } cases[] = {
        {"text without terminator", REG_SZ, java, true},
        {"binary bytes of the path", REG_BINARY, java, true},
        {"expandable text", REG_EXPAND_SZ, java + std::string(1, '\0'), true},
        {"a number", REG_DWORD, std::string("\x02\x00\x00\x00", 4), false},
        {"binary junk", REG_BINARY, std::string("\xff\x00\x01\xfe junk", 9), false},
        {"empty", REG_SZ, std::string(), false},
        {"6,000 bytes", REG_SZ, std::string(6000, 'a') + std::string(1, '\0'), false},
    };
    for (const auto &c : cases) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft");
        RegistrySandbox::setValue(HKEY_LOCAL_MACHINE, entry("1.4"), "JavaHome", c.type, c.data.data(),
                                  (DWORD)c.data.size());
        FakeJvm::clearRuns(java);
        EXPECT_EQ(c.accepted, search("") != 0) << c.what;
        EXPECT_EQ(c.accepted ? 1u : 0u, FakeJvm::runs(java).size()) << c.what;
        if (c.accepted)
            EXPECT_EQ(java + "\\bin\\java.exe", std::string(path)) << c.what;
    }
}

TEST_F(BadRegistryInputTest, AValueLongerThan5000CharactersCountsAsAbsent)
{
    struct {
        size_t length;
        bool read;
    } cases[] = {{5000, true}, {5001, false}, {20000, false}};
    for (const auto &c : cases) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft");
        writeFileText("jinstall.log", "");
        RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4"), "JavaHome", std::string(c.length, 'h'));
        EXPECT_FALSE(search(""));
        EXPECT_EQ(c.read ? 0 : 1, countLinesContaining("jinstall.log", "no home directory for jvm")) << c.length;
        EXPECT_LT(strlen(path), sizeof path);
    }

    // an oversized "JavaHome" gives way to "Home"
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4"), "Home", java);
    EXPECT_TRUE(search(""));
    EXPECT_EQ(java + "\\bin\\java.exe", std::string(path));

    // an oversized "MicroVersion" is no micro version
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft");
    writeFileText("jinstall.log", "");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4"), "MicroVersion", std::string(6000, '2'));
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4"), "Home", java);
    EXPECT_TRUE(search("1.4"));
    std::vector<std::string> seen = logLineTextsStartingWith("jinstall.log", "found jvm version: ");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("found jvm version: 1.4", seen.back());
}

TEST_F(BadRegistryInputTest, AMicroVersionWithoutTerminatorEndsAtItsData)
{
    RegistrySandbox::setValue(HKEY_LOCAL_MACHINE, entry("1.4"), "MicroVersion", REG_SZ, "2xyz", 1);
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, entry("1.4"), "JavaHome", java);
    EXPECT_TRUE(search("1.4.2"));
    std::vector<std::string> seen = logLineTextsStartingWith("jinstall.log", "found jvm version: ");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("found jvm version: 1.4.2", seen.back());
}

} // namespace
