// A file's or folder's owner and DACL as the system reports them, in SDDL.
// Header only: the unpack probe, a fixture program of its own, reads the
// unpack folder with it, and the tests read theirs the same way.
#ifndef TAVRIX_TESTS_SECURITYTEXT_H
#define TAVRIX_TESTS_SECURITYTEXT_H

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

// Owner and DACL (GetNamedSecurityInfo) in SDDL, or "(error N)", or
// "(not convertible)".
inline std::string securityText(const std::string &path)
{
    PSECURITY_DESCRIPTOR descriptor = NULL;
    SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD error = GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, parts, NULL, NULL, NULL, NULL, &descriptor);
    if (error != ERROR_SUCCESS)
        return "(error " + std::to_string(error) + ")";
    char *text = NULL;
    std::string result = "(not convertible)";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, parts, &text, NULL)) {
        result = text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return result;
}

#endif
