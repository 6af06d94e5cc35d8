// The system calls of the removal by handle, looked up at run time: which
// ones this system has, and one small wrapper each. From Vista on, kernel32
// lists a folder from its handle (GetFileInformationByHandleEx) and deletes
// through a handle (SetFileInformationByHandle); before Vista, ntdll's calls
// of the same kind do it (NtQueryDirectoryFile, NtSetInformationFile), with
// the same records. Every entry is opened by its name inside its folder's
// handle (NtCreateFile with that handle as the root, not following a link),
// never by a full path looked up again. (Every Windows NT has ntdll's; the
// clean-up needs one anyway.)
#ifndef TAVRIX_CLEANUP_REMOVALCALLS_H
#define TAVRIX_CLEANUP_REMOVALCALLS_H

#include "util/platform.h"

enum RemovalCallSet {
    RemovalCallsKernel32 = 0, // Vista on: kernel32 lists and deletes, ntdll opens
    RemovalCallsNtdll,        // ntdll alone
};

// The call set of this system, looked up once.
RemovalCallSet removalCallSet();

// For tests only: the removal uses set (where this system has its calls)
// until restoreRemovalCallsFromSystem. Product code never calls either.
void overrideRemovalCallsForTest(RemovalCallSet set);
void restoreRemovalCallsFromSystem();

// A line for a log or a trace when the removal does not take the usual
// kernel32 calls ("removal by handle through ntdll: ..."); null otherwise.
const char *removalCallsNote();

// The entries of folder (a handle with FILE_LIST_DIRECTORY), in the records
// of FILE_ID_BOTH_DIR_INFO, into buffer; restart starts from the first.
// False at the end (*error ERROR_NO_MORE_FILES) or on a failure.
Flag listFolderEntries(HANDLE folder, void *buffer, DWORD size, Flag restart, DWORD *error);

// Opens the entry name (nameBytes bytes of UTF-16, no NUL needed) inside
// folder, without following a link at its end; an empty name opens folder
// itself once more. INVALID_HANDLE_VALUE with *error otherwise.
HANDLE openInFolder(HANDLE folder, const wchar_t *name, DWORD nameBytes, ACCESS_MASK access, DWORD *error);

// Marks what handle names for deletion (a folder only when empty): its name
// goes at once where the system can (Windows 10 on), else when its last
// handle closes. False with *error otherwise.
Flag deleteByHandle(HANDLE handle, DWORD *error);

// Sets the attributes (FILE_ATTRIBUTE_NORMAL for none) through handle.
Flag setAttributesByHandle(HANDLE handle, DWORD attributes);

// The full path the handle reached (malloc'd, UTF-16, with the system's
// "\\?\" prefix); null where the system cannot tell (before Vista).
wchar_t *finalPathOf(HANDLE handle);

#endif
