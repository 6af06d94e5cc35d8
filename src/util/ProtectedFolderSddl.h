// The security descriptor of the folders whose files a program running
// elevated, or as SYSTEM, will start or read: the setup program's unpack
// folder and the clean-up program's copy. A protected DACL (nothing is
// inherited from the folder above) that gives SYSTEM and the
// Administrators full control, passed on to every file and folder made in
// it, and nobody else anything. Platform-free.
#ifndef TAVRIX_UTIL_PROTECTEDFOLDERSDDL_H
#define TAVRIX_UTIL_PROTECTEDFOLDERSDDL_H

#define TAVRIX_PROTECTED_FOLDER_SDDL "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"

#endif
