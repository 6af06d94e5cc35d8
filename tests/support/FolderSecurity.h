// Reading back who may do what to a folder: its security descriptor as the
// system reports it, and the accounts its DACL grants access to. Test code.
#ifndef TAVRIX_TESTS_FOLDERSECURITY_H
#define TAVRIX_TESTS_FOLDERSECURITY_H

#include <string>
#include <vector>

#include "SecurityText.h" // securityText: owner and DACL in SDDL

// An account of SDDL ("SY", "WD", "S-1-5-18") in S-1-... form.
std::string sidOf(const std::string &account);

// The accounts (S-1-... form) that the DACL of an SDDL text grants any
// access to, in order.
std::vector<std::string> grantedAccounts(const std::string &sddl);

// The accounts that a folder made for SYSTEM and the Administrators alone
// grants beyond those two: Everyone, Users, Authenticated Users, the
// interactive user and any other group all count. Under Wine the entry of
// the current user, which Wine reports for the owner's mode bits of every
// file, does not count (Wine keeps a DACL only as mode bits).
std::vector<std::string> grantsBeyondSystemAndAdministrators(const std::string &sddl);

// True when the DACL of an SDDL text is protected ("D:P..."): nothing
// inherited from the folder above.
bool isProtectedDacl(const std::string &sddl);

// Which of Everyone ("WD"), Users ("BU"), Authenticated Users ("AU") and
// Interactive ("IU") an allow entry of the folder's DACL, as the system
// reports it, gives a right to change the folder or what it holds (write or
// append data, delete, delete a child, rewrite the DACL, take ownership,
// generic write or all). "(error N)" when the descriptor cannot be read.
std::vector<std::string> sharedAccountsThatMayChange(const std::string &path);

// True when the tests run under Wine.
bool runningUnderWine();

#endif
