#include "FolderSecurity.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

std::string sidOf(const std::string &account)
{
    PSID sid = NULL;
    if (!ConvertStringSidToSidA(account.c_str(), &sid))
        return account;
    std::string result = account;
    char *text = NULL;
    if (ConvertSidToStringSidA(sid, &text)) {
        result = text;
        LocalFree(text);
    }
    LocalFree(sid);
    return result;
}

// The DACL part of an SDDL text: from "D:" up to a following "S:" part.
static std::string daclPart(const std::string &sddl)
{
    size_t start = sddl.find("D:");
    if (start == std::string::npos)
        return "";
    size_t end = sddl.find("S:", start);
    return sddl.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> grantedAccounts(const std::string &sddl)
{
    std::vector<std::string> accounts;
    std::string dacl = daclPart(sddl);
    // each entry: (type;flags;rights;object guid;inherit object guid;account)
    for (size_t open = dacl.find('('); open != std::string::npos; open = dacl.find('(', open + 1)) {
        size_t close = dacl.find(')', open);
        if (close == std::string::npos)
            break;
        std::string entry = dacl.substr(open + 1, close - open - 1);
        std::string type = entry.substr(0, entry.find(';'));
        size_t last = entry.find_last_of(';');
        bool allows = type == "A" || type == "OA" || type == "XA" || type == "ZA";
        if (allows && last != std::string::npos)
            accounts.push_back(sidOf(entry.substr(last + 1)));
    }
    return accounts;
}

static std::string currentUser()
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return "";
    char buffer[512];
    DWORD size = 0;
    std::string user;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
        char *text = NULL;
        if (ConvertSidToStringSidA(((TOKEN_USER *)buffer)->User.Sid, &text)) {
            user = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return user;
}

std::vector<std::string> grantsBeyondSystemAndAdministrators(const std::string &sddl)
{
    std::vector<std::string> beyond;
    std::string system = sidOf("SY"), administrators = sidOf("BA");
    std::string wineOwner = runningUnderWine() ? currentUser() : "";
    for (const std::string &account : grantedAccounts(sddl))
        if (account != system && account != administrators && account != wineOwner)
            beyond.push_back(account);
    return beyond;
}

bool isProtectedDacl(const std::string &sddl)
{
    std::string dacl = daclPart(sddl);
    size_t flagsEnd = dacl.find('(');
    return dacl.substr(0, flagsEnd).find('P') != std::string::npos;
}

bool runningUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != NULL;
}

std::vector<std::string> sharedAccountsThatMayChange(const std::string &path)
{
    PSECURITY_DESCRIPTOR descriptor = NULL;
    PACL dacl = NULL;
    DWORD error = GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL, &dacl,
                                        NULL, &descriptor);
    if (error != ERROR_SUCCESS)
        return {"(error " + std::to_string(error) + ")"};
    const DWORD changes = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER |
                          GENERIC_WRITE | GENERIC_ALL;
    struct Shared {
        const char *name;
        WELL_KNOWN_SID_TYPE type;
    } shared[] = {{"WD", WinWorldSid},
                  {"BU", WinBuiltinUsersSid},
                  {"AU", WinAuthenticatedUserSid},
                  {"IU", WinInteractiveSid}};
    std::vector<std::string> found;
    if (!dacl) {
        for (const Shared &s : shared)
            found.push_back(s.name); // no DACL: everyone may do everything
    }
    for (DWORD i = 0; dacl && i < dacl->AceCount; i++) {
        ACCESS_ALLOWED_ACE *ace = NULL;
        if (!GetAce(dacl, i, (void **)&ace) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            !(ace->Mask & changes))
            continue;
        for (const Shared &s : shared)
            if (IsWellKnownSid((PSID)&ace->SidStart, s.type))
                found.push_back(s.name);
    }
    LocalFree(descriptor);
    return found;
}
