// A user whose folders are named beyond the system's code page, as the
// tests build one: the profile "Łukasz ユーザー" with its Temp, a download
// folder "Téléchargements Łódź", TEMP and TMP set where Windows keeps them
// (HKCU\Environment) and the environment a new process then gets; and the
// conversions such tests need for their messages. Test code only.
#ifndef TAVRIX_TESTS_UNICODEFOLDERS_H
#define TAVRIX_TESTS_UNICODEFOLDERS_H

#include <windows.h>

#include <string>
#include <vector>

extern const wchar_t UnicodeProfileName[];  // "Łukasz ユーザー"
extern const wchar_t UnicodeDownloadName[]; // "Téléchargements Łódź"

// The folders of such a user below base (none is made here).
struct UnicodeProfile {
    std::wstring profile;   // base\Łukasz ユーザー
    std::wstring temp;      // profile\Temp
    std::wstring downloads; // profile\Downloads\Téléchargements Łódź
    // every folder of the user, parents first: the order to make them in
    std::vector<std::wstring> folders() const;
};
UnicodeProfile unicodeProfileBelow(const std::wstring &base);

// An ASCII path of the tests, widened.
std::wstring wideOf(const std::string &ascii);
std::string utf8Of(const std::wstring &text);
// The short form of a path in the 8-bit code page, as an 8-bit program
// names the folder; "" when it has none.
std::string ansiShortName(const std::wstring &path);

// One HKCU\Environment value, put back (or removed) when the object goes.
class EnvironmentValueGuard {
public:
    EnvironmentValueGuard(const wchar_t *name, const std::wstring &value);
    ~EnvironmentValueGuard();
    EnvironmentValueGuard(const EnvironmentValueGuard &) = delete;
    EnvironmentValueGuard &operator=(const EnvironmentValueGuard &) = delete;

private:
    const wchar_t *name;
    HKEY key = NULL;
    bool existed = false;
    DWORD type = REG_SZ;
    std::vector<BYTE> old;
};

// An environment block for CreateProcessW (CREATE_UNICODE_ENVIRONMENT):
// this process's settings with TEMP and TMP at temp.
std::vector<wchar_t> environmentWithTemp(const std::wstring &temp);
// The block a new logon would give: TEMP and TMP read back from
// HKCU\Environment.
std::vector<wchar_t> environmentFromRegistry();

#endif
