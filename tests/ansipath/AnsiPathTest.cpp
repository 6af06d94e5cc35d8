// The 8-bit spelling of paths beyond the code page, against real folders of
// the prefix (Wine's code page here is 1252 and it gives every long name a
// short one), a sandboxed registry, and the program's own start-up step.
// A volume without short names cannot be made under Wine: those cases hand
// the rule a source of short forms that behaves like one.
#include "ErrorBoxWatcher.h"
#include "TestSupport.h"
#include "UnicodeFolders.h"

#include "launcher/UsableFolder.h"
#include "util/FileIdentity.h"
#include "util/RegistryPath.h"
#include "util/ansipath.h"

namespace {

const wchar_t *const Profile = UnicodeProfileName; // "Łukasz ユーザー"

// What a volume without short names answers: the long name itself.
DWORD WINAPI longNameOnly(LPCWSTR path, LPWSTR out, DWORD capacity)
{
    DWORD length = (DWORD)wcslen(path);
    if (!out || capacity <= length)
        return length + 1;
    wcscpy(out, path);
    return length;
}

DWORD WINAPI noShortName(LPCWSTR, LPWSTR, DWORD)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

int shortNameCalls = 0;
DWORD WINAPI countedShortName(LPCWSTR path, LPWSTR out, DWORD capacity)
{
    shortNameCalls++;
    return GetShortPathNameW(path, out, capacity);
}

class AnsiPathTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        base = wideOf(folder->path());
        UnicodeProfile user = unicodeProfileBelow(base);
        profileTemp = user.temp;
        downloads = user.downloads;
        for (const std::wstring &path : user.folders())
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL));
        HANDLE file = CreateFileW((profileTemp + L"\\setup.log").c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }

    std::wstring base, profileTemp, downloads;
};

TEST_F(AnsiPathTest, TheFormOfRealPaths)
{
    struct Case {
        std::wstring path;
        AnsiPathForm form;
        std::string kept; // text the 8-bit form must end with (names that survive stay long)
    } cases[] = {
        {base, AnsiPathLong, folder->path()},
        {base + L"\\" + Profile + L"\\Downloads", AnsiPathShort, "\\Downloads"},
        {profileTemp + L"\\setup.log", AnsiPathShort, "\\Temp\\setup.log"},
        {downloads, AnsiPathShort, ""},
        // "é" is a letter of code page 1252: such a name stays long
        {base + L"\\" + Profile + L"\\Downloads\\..\\Downloads", AnsiPathShort, "\\Downloads\\..\\Downloads"},
    };
    for (const Case &c : cases) {
        char out[1024];
        EXPECT_EQ(c.form, ansiPathOf(c.path.c_str(), out, sizeof out)) << utf8Of(c.path);
        std::string text = out;
        EXPECT_FALSE(hasLostLetter(out)) << text;
        EXPECT_EQ(0u, text.find(folder->path())) << text; // the part that survives is kept as it is
        ASSERT_GE(text.size(), c.kept.size());
        EXPECT_EQ(c.kept, text.substr(text.size() - c.kept.size())) << text;
        // the 8-bit text names the very same file or folder
        HANDLE handle = CreateFileW(c.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        BY_HANDLE_FILE_INFORMATION wide, narrow;
        GetFileInformationByHandle(handle, &wide);
        CloseHandle(handle);
        handle = CreateFileA(out, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle) << text;
        GetFileInformationByHandle(handle, &narrow);
        CloseHandle(handle);
        EXPECT_EQ(wide.nFileIndexLow, narrow.nFileIndexLow) << text;
        EXPECT_EQ(wide.nFileIndexHigh, narrow.nFileIndexHigh) << text;
    }
    // the "é" of the download folder alone survives: only "Łódź" and the profile need short names
    char out[1024];
    ASSERT_EQ(AnsiPathShort, ansiPathOf(downloads.c_str(), out, sizeof out));
    EXPECT_EQ(std::string::npos, std::string(out).find("Downloads\\T\xe9l\xe9")) << out; // the whole name is short
    EXPECT_NE(std::string::npos, std::string(out).find("\\Downloads\\")) << out;
}

TEST_F(AnsiPathTest, NoUsableFormIsSaidSo)
{
    struct Case {
        const char *what;
        std::wstring path;
        ShortPathCall source;
    } cases[] = {
        {"a folder that does not exist", base + L"\\" + Profile + L"\\missing \u30e6", GetShortPathNameW},
        {"a relative name", std::wstring(Profile) + L"\\Temp", GetShortPathNameW},
        {"a volume without short names", profileTemp, longNameOnly},
        {"a short-name call that fails", profileTemp, noShortName},
    };
    for (const Case &c : cases) {
        char out[1024] = "old";
        EXPECT_EQ(AnsiPathUnusable, ansiPathOfWith(c.path.c_str(), out, sizeof out, c.source)) << c.what;
        EXPECT_STREQ("", out) << c.what;
    }
    // a name that fits the code page never asks for a short form
    shortNameCalls = 0;
    char out[1024];
    EXPECT_EQ(AnsiPathLong, ansiPathOfWith(base.c_str(), out, sizeof out, countedShortName));
    EXPECT_EQ(folder->path(), out);
    EXPECT_EQ(0, shortNameCalls);
    // a form that does not fit the buffer is no form
    EXPECT_EQ(AnsiPathUnusable, ansiPathOf(profileTemp.c_str(), out, 8));
}

TEST_F(AnsiPathTest, LongFormOnlyWhereItSurvives)
{
    char shortTemp[1024];
    ASSERT_EQ(AnsiPathShort, ansiPathOf(profileTemp.c_str(), shortTemp, sizeof shortTemp));
    ASSERT_TRUE(CreateDirectoryA((folder->path() + "\\A Long Plain Name").c_str(), NULL));
    char shortPlain[MAX_PATH];
    ASSERT_GT(GetShortPathNameA((folder->path() + "\\A Long Plain Name").c_str(), shortPlain, MAX_PATH), 0u);
    struct Case {
        std::string given, expected;
    } cases[] = {
        {shortTemp, shortTemp},                                   // the long form would lose letters: stays short
        {shortPlain, folder->path() + "\\A Long Plain Name"},    // a plain long name comes back
        {folder->path() + "\\missing", folder->path() + "\\missing"}, // unknown: as given
    };
    for (const Case &c : cases) {
        char out[1024];
        ansiLongPathOf(c.given.c_str(), out, sizeof out);
        EXPECT_EQ(c.expected, out) << c.given;
    }
}

// The program's first step: it moves to the short form of a folder whose
// name the code page cannot write, and stops with its reason where there is
// none, with or without the error box.
TEST_F(AnsiPathTest, TheProgramMovesToTheShortFormOrStopsWithItsReason)
{
    ASSERT_TRUE(SetCurrentDirectoryW(profileTemp.c_str()));
    EXPECT_TRUE(enterUsableFolder(1));
    char current[1024];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_FALSE(hasLostLetter(current)) << current;
    FILE *file = fopen((std::string(current) + "\\setup.log").c_str(), "rb"); // an 8-bit path built from it
    EXPECT_TRUE(file != nullptr) << current;
    if (file)
        fclose(file);
    wchar_t wide[1024];
    GetCurrentDirectoryW(1024, wide);
    wchar_t longWide[1024];
    GetLongPathNameW(wide, longWide, 1024);
    EXPECT_EQ(utf8Of(profileTemp), utf8Of(longWide));

    struct Case {
        Flag hidden;
        size_t boxes;
    } cases[] = {{1, 0}, {0, 1}};
    for (const Case &c : cases) {
        ASSERT_TRUE(SetCurrentDirectoryW(profileTemp.c_str()));
        DeleteFileW((profileTemp + L"\\errors.log").c_str());
        std::vector<std::string> texts;
        {
            ErrorBoxWatcher watcher;
            EXPECT_FALSE(enterUsableFolderWith(c.hidden, longNameOnly));
            texts = watcher.texts();
        }
        GetCurrentDirectoryW(1024, wide);
        EXPECT_EQ(utf8Of(profileTemp), utf8Of(wide)) << "the folder stays as it was";
        char shortTemp[1024];
        ansiPathOf(profileTemp.c_str(), shortTemp, sizeof shortTemp);
        std::string log = readFileText(std::string(shortTemp) + "\\errors.log");
        EXPECT_NE(std::string::npos, log.find("cannot run in the folder")) << log;
        EXPECT_NE(std::string::npos, log.find("code page (1252)")) << log;
        ASSERT_EQ(c.boxes, texts.size());
        if (c.boxes) // the box names the folder as it is, letters beyond the code page included
            EXPECT_NE(std::string::npos, texts[0].find(utf8Of(profileTemp))) << texts[0];
    }
}

// JVM homes and system folders from the registry: the 8-bit form that names
// the folder, or nothing when there is none.
TEST_F(AnsiPathTest, RegistryPaths)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8",
                                             0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
    std::wstring missing = base + L"\\" + Profile + L"\\gone \u30e6";     // no such folder: no short name
    std::wstring missingPlain = base + L"\\" + Profile + L"\\gone"; // spelt with its parent's short name
    std::wstring expandable = L"%NoSuchVariable%\\x";
    DWORD number = 7;
    RegSetValueExW(key, L"Home", 0, REG_SZ, (const BYTE *)profileTemp.c_str(), (DWORD)(profileTemp.size() + 1) * 2);
    RegSetValueExW(key, L"Gone", 0, REG_SZ, (const BYTE *)missing.c_str(), (DWORD)(missing.size() + 1) * 2);
    RegSetValueExW(key, L"GonePlain", 0, REG_SZ, (const BYTE *)missingPlain.c_str(),
                   (DWORD)(missingPlain.size() + 1) * 2);
    RegSetValueExW(key, L"Plain", 0, REG_SZ, (const BYTE *)base.c_str(), (DWORD)(base.size() + 1) * 2);
    RegSetValueExW(key, L"Expand", 0, REG_EXPAND_SZ, (const BYTE *)expandable.c_str(),
                   (DWORD)(expandable.size() + 1) * 2);
    RegSetValueExW(key, L"Number", 0, REG_DWORD, (const BYTE *)&number, sizeof number);
    char shortTemp[1024];
    ASSERT_EQ(AnsiPathShort, ansiPathOf(profileTemp.c_str(), shortTemp, sizeof shortTemp));
    struct Case {
        const char *value;
        size_t capacity;
        LONG status;
        std::string text;
    } cases[] = {
        {"Home", 1024, ERROR_SUCCESS, shortTemp},
        {"Home", strlen(shortTemp), ERROR_MORE_DATA, ""},
        {"Home", strlen(shortTemp) + 1, ERROR_SUCCESS, shortTemp},
        {"Gone", 1024, ERROR_NO_UNICODE_TRANSLATION, ""},
        {"GonePlain", 1024, ERROR_SUCCESS, std::string(shortTemp, strlen(shortTemp) - 4) + "gone"},
        {"Plain", 1024, ERROR_SUCCESS, folder->path()},
        {"Expand", 1024, ERROR_SUCCESS, "%NoSuchVariable%\\x"}, // a text that fits the code page as it is
        {"Number", 1024, ERROR_SUCCESS, std::string("\x07", 1)}, // another type: its bytes, as before
        {"Absent", 1024, ERROR_FILE_NOT_FOUND, ""},
    };
    for (const Case &c : cases) {
        std::vector<char> buffer(c.capacity, 'x');
        EXPECT_EQ(c.status, readRegistryPath(key, c.value, buffer.data(), c.capacity)) << c.value;
        EXPECT_EQ(c.text, std::string(buffer.data())) << c.value;
    }
    RegCloseKey(key);
}

TEST_F(AnsiPathTest, TwoFoldersThatReadAlikeInEightBitsAreTwoFolders)
{
    // "ユ" and "ー" both become "?" in the code page
    std::wstring one = base + L"\\\u30e6", two = base + L"\\\u30fc";
    ASSERT_TRUE(CreateDirectoryW(one.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW(two.c_str(), NULL));
    char a[1024], b[1024];
    ASSERT_EQ(AnsiPathShort, ansiPathOf(one.c_str(), a, sizeof a));
    ASSERT_EQ(AnsiPathShort, ansiPathOf(two.c_str(), b, sizeof b));
    EXPECT_STRNE(a, b);
    EXPECT_FALSE(isSameOnDisk(a, b));
    EXPECT_TRUE(isSameOnDisk(a, (std::string(a) + "\\..\\" + std::string(a).substr(folder->path().size() + 1)).c_str()));
    char longA[1024];
    ansiLongPathOf(a, longA, sizeof longA);
    EXPECT_STREQ(a, longA) << "no long form that reads \"...\\?\"";
}

} // namespace
