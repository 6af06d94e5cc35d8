// The logon name of the user, as Windows keeps it in the registry.
#ifndef TAVRIX_SECURITY_LOGONNAME_H
#define TAVRIX_SECURITY_LOGONNAME_H

#include "util/text.h"

// Up to 5000 characters of logon name into name (capacity bytes). On the NT
// family "UserName", or "DefaultUserName" when that is empty, of the key
// "SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon" under
// HKEY_LOCAL_MACHINE; on the 95 family "username" of "Network\Logon" there.
// Only text values count; one longer than the buffer counts as none. True
// when a name was found.
Flag readLogonName(Flag winNT, char *name, size_t capacity);

#endif
