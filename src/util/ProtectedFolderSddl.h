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
// The same folder for programs that every user runs (the installed JVM):
// the Users also read and execute (0x1200a9: FILE_GENERIC_READ |
// FILE_GENERIC_EXECUTE), nothing more.
#define TAVRIX_PROTECTED_SHARED_FOLDER_SDDL "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"

#endif
