#include "UnicodeFolders.h"

#include <wchar.h>

const wchar_t UnicodeProfileName[] = L"\u0141ukasz \u30e6\u30fc\u30b6\u30fc";
const wchar_t UnicodeDownloadName[] = L"T\u00e9l\u00e9chargements \u0141\u00f3d\u017a";

std::vector<std::wstring> UnicodeProfile::folders() const
{
    return {profile, temp, profile + L"\\Downloads", downloads};
}

UnicodeProfile unicodeProfileBelow(const std::wstring &base)
{
    UnicodeProfile user;
    user.profile = base + L"\\" + UnicodeProfileName;
    user.temp = user.profile + L"\\Temp";
    user.downloads = user.profile + L"\\Downloads\\" + UnicodeDownloadName;
    return user;
}

std::wstring wideOf(const std::string &ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

std::string utf8Of(const std::wstring &text)
{
    std::vector<char> buffer(text.size() * 4 + 1);
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer.data(), (int)buffer.size(), NULL, NULL);
    return n > 0 ? buffer.data() : "";
}

std::string ansiShortName(const std::wstring &path)
{
    wchar_t buffer[MAX_PATH];
    DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    char ansi[MAX_PATH * 2] = "";
    if (length > 0 && length < MAX_PATH)
        WideCharToMultiByte(CP_ACP, 0, buffer, -1, ansi, sizeof ansi, NULL, NULL);
    return ansi;
}

EnvironmentValueGuard::EnvironmentValueGuard(const wchar_t *name, const std::wstring &value) : name(name)
{
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    DWORD size = 0;
    existed = RegQueryValueExW(key, name, NULL, &type, NULL, &size) == ERROR_SUCCESS;
    if (existed) {
        old.resize(size);
        RegQueryValueExW(key, name, NULL, &type, old.data(), &size);
    }
    RegSetValueExW(key, name, 0, REG_SZ, (const BYTE *)value.c_str(), (DWORD)(value.size() + 1) * 2);
}

EnvironmentValueGuard::~EnvironmentValueGuard()
{
    if (existed)
        RegSetValueExW(key, name, 0, type, old.data(), (DWORD)old.size());
    else
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}

std::vector<wchar_t> environmentWithTemp(const std::wstring &temp)
{
    std::vector<wchar_t> block;
    auto add = [&block](const std::wstring &line) {
        block.insert(block.end(), line.begin(), line.end());
        block.push_back(L'\0');
    };
    add(L"TEMP=" + temp);
    add(L"TMP=" + temp);
    wchar_t *current = GetEnvironmentStringsW();
    for (const wchar_t *p = current; *p; p += wcslen(p) + 1)
        if (_wcsnicmp(p, L"TEMP=", 5) != 0 && _wcsnicmp(p, L"TMP=", 4) != 0)
            add(p);
    FreeEnvironmentStringsW(current);
    block.push_back(L'\0');
    return block;
}

std::vector<wchar_t> environmentFromRegistry()
{
    std::wstring temp;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t value[1024];
        DWORD size = sizeof value - sizeof(wchar_t);
        if (RegQueryValueExW(key, L"TEMP", NULL, NULL, (BYTE *)value, &size) == ERROR_SUCCESS) {
            value[size / sizeof(wchar_t)] = L'\0';
            temp = value;
        }
        RegCloseKey(key);
    }
    return environmentWithTemp(temp);
}
