#include "util/platform.h"

#include "security/LogonName.h"

static const char WinNtLogonEntry[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
static const char Win95LogonEntry[] = "Network\\Logon";
enum { LogonNameCapacity = 5001 };

// One text value, terminated inside the buffer whatever the registry holds.
static Flag readText(const char *key, const char *value, char *text, size_t capacity)
{
    text[0] = '\0';
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0;
    DWORD size = (DWORD)(capacity - 1);
    LONG rc = RegQueryValueExA(handle, value, NULL, &type, (LPBYTE)text, &size);
    RegCloseKey(handle);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        text[0] = '\0';
        return 0;
    }
    text[size < capacity ? size : capacity - 1] = '\0';
    return text[0] != '\0';
}

Flag readLogonName(Flag winNT, char *name, size_t capacity)
{
    if (!name || capacity < 2)
        return 0;
    if (capacity > LogonNameCapacity)
        capacity = LogonNameCapacity;
    if (winNT)
        return readText(WinNtLogonEntry, "UserName", name, capacity) ||
               readText(WinNtLogonEntry, "DefaultUserName", name, capacity);
    return readText(Win95LogonEntry, "username", name, capacity);
}
