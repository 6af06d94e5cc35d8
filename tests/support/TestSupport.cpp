#include "TestSupport.h"

#include <direct.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

static const char ScratchRoot[] = "Software\\TavrixTests";

RegistrySandbox::RegistrySandbox(const std::string &name)
    : scratchPath(std::string(ScratchRoot) + "\\" + name), machineKey(NULL), userKey(NULL)
{
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, NULL);
    RegOverridePredefKey(HKEY_CURRENT_USER, NULL);
    RegDeleteTreeA(HKEY_CURRENT_USER, scratchPath.c_str());
    RegCreateKeyExA(HKEY_CURRENT_USER, (scratchPath + "\\HKLM").c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                    &machineKey, NULL);
    RegCreateKeyExA(HKEY_CURRENT_USER, (scratchPath + "\\HKCU").c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                    &userKey, NULL);
    EXPECT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, machineKey));
    EXPECT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CURRENT_USER, userKey));
}

RegistrySandbox::~RegistrySandbox()
{
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, NULL);
    RegOverridePredefKey(HKEY_CURRENT_USER, NULL);
    RegCloseKey(machineKey);
    RegCloseKey(userKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, scratchPath.c_str());
}

void RegistrySandbox::setValue(HKEY root, const std::string &key, const std::string &value, DWORD type,
                               const void *data, DWORD size)
{
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(handle, value.c_str(), 0, type, (const BYTE *)data, size));
    RegCloseKey(handle);
}

void RegistrySandbox::setString(HKEY root, const std::string &key, const std::string &value,
                                const std::string &data)
{
    setValue(root, key, value, REG_SZ, data.c_str(), (DWORD)data.size() + 1);
}

void RegistrySandbox::createKey(HKEY root, const std::string &key)
{
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL));
    RegCloseKey(handle);
}

bool RegistrySandbox::readString(HKEY root, const std::string &key, const std::string &value, std::string *data)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    char buffer[8192];
    DWORD size = sizeof buffer - 1;
    LONG rc = RegQueryValueExA(handle, value.c_str(), NULL, NULL, (BYTE *)buffer, &size);
    RegCloseKey(handle);
    if (rc != ERROR_SUCCESS)
        return false;
    buffer[size] = '\0';
    if (data)
        *data = buffer;
    return true;
}

bool RegistrySandbox::keyExists(HKEY root, const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

std::vector<std::string> RegistrySandbox::subkeys(HKEY root, const std::string &key)
{
    std::vector<std::string> names;
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; i++) {
        char name[1024];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(handle, i, name, &size, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(handle);
    return names;
}

static int tempCounter = 0;

TempFolder::TempFolder(const std::string &hint)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::string base(temp, length);
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    for (;;) {
        std::ostringstream name;
        name << base << "\\tavrix-" << hint << "-" << GetCurrentProcessId() << "-" << ++tempCounter;
        if (CreateDirectoryA(name.str().c_str(), NULL)) {
            folder = name.str();
            break;
        }
    }
    previous = currentFolder();
    _chdir(folder.c_str());
}

TempFolder::~TempFolder()
{
    _chdir(previous.c_str());
    removeTree(folder);
}

void SandboxTest::SetUp()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
        if (c == '/' || c == '\\')
            c = '_';
    registry = new RegistrySandbox(name);
    folder = new TempFolder("case");
}

void SandboxTest::TearDown()
{
    delete folder;
    delete registry;
    folder = nullptr;
    registry = nullptr;
}

std::string readFileText(const std::string &path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFileText(const std::string &path, const std::string &text)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text;
    return (bool)out;
}

bool fileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void makeFolders(const std::string &path)
{
    for (size_t i = 0; i <= path.size(); i++)
        if (i == path.size() || path[i] == '\\' || path[i] == '/')
            if (i > 2)
                CreateDirectoryA(path.substr(0, i).c_str(), NULL);
}

void removeTree(const std::string &path)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = path + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(path.c_str());
}

std::string currentFolder()
{
    char buffer[MAX_PATH * 4];
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    return std::string(buffer, length);
}

std::string programFolder()
{
    char buffer[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(NULL, buffer, sizeof buffer);
    std::string path(buffer, length);
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string productProgram(const std::string &name)
{
    const char *folder = getenv("TAVRIX_PRODUCT_DIR");
    return (folder && *folder ? std::string(folder) : programFolder()) + "\\" + name;
}

static bool productIs32Bit()
{
    const char *bits = getenv("TAVRIX_PRODUCT_BITS");
    return bits && strcmp(bits, "32") == 0;
}

// A 32-bit test program (the lane's own 32-bit test build) already reads and
// writes the 32-bit view, and so does the reg.exe it starts: only a 64-bit
// test program has to ask for the other view.
static bool productInOtherView()
{
    return productIs32Bit() && sizeof(void *) == 8;
}

REGSAM productRegistryView()
{
    return productInOtherView() ? KEY_WOW64_32KEY : 0;
}

std::string productRegSwitch()
{
    return productInOtherView() ? "/reg:32" : "";
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

int countLinesContaining(const std::string &path, const std::string &text)
{
    int count = 0;
    for (const std::string &line : splitLines(readFileText(path)))
        if (line.find(text) != std::string::npos)
            count++;
    return count;
}
