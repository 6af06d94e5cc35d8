// The security descriptor of the folders whose files a program running
// elevated, or as SYSTEM, will start or read: the setup program's unpack
// folder and the clean-up program's copy. A protected DACL (nothing is
// inherited from the folder above) that gives SYSTEM and the
// Administrators full control, passed on to every file and folder made in
// it, and nobody else anything. Platform-free.
#ifndef TAVRIX_UTIL_PROTECTEDFOLDERSDDL_H
#define TAVRIX_UTIL_PROTECTEDFOLDERSDDL_H

#define TAVRIX_PROTECTED_FOLDER_SDDL "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
// The same for a single file, given explicitly where a file must not rely
// on inheriting it from its folder.
#define TAVRIX_PROTECTED_FILE_SDDL "D:P(A;;FA;;;SY)(A;;FA;;;BA)"

#endif
