// How an install ended: the step that failed, or success. The value is the
// exit code of installer.exe, so deployment tools and the outer package can
// tell a failed install from a good one and see which step failed. The codes
// are small and positive: nothing between here and the caller of the
// process (a 32-bit int, a DWORD, an 8-bit shell status) changes them.
// With "wizardResult=exitcode" in the control file, an install whose wizard
// proved its start ends with the wizard JVM's own exit code instead of
// InstallSucceeded (any int: hence the fixed underlying type).
//
// Free of <windows.h>.
#ifndef TAVRIX_PACKAGE_INSTALLRESULT_H
#define TAVRIX_PACKAGE_INSTALLRESULT_H

enum InstallResult : int {
    InstallSucceeded = 0,          // the wizard was started and proved its start
    InstallControlFileFailed = 1,  // "qiv.control" missing, locked, unreadable or not text
    // 2 is the setup stub's own code for a damaged download (and its payload
    // check's): no code of installer.exe takes it, so the two never meet
    InstallNoSuitableJvm = 10,     // no installed JVM fits and the package carries none
    InstallPackagedJvmMissing = 3, // the packaged JVM's archive is not in the package
    InstallPackagedJvmFailed = 4,  // the packaged JVM could not be installed
    InstallSecurityFailed = 5,     // the Java Plug-in's security files could not be installed
    InstallWizardNotStarted = 6,   // the wizard did not prove its start (also after the retry)
    InstallOtherFailure = 7,       // environment set-up, or the install could not run at all
    InstallFolderNameUnusable = 8, // the unpack folder has no name the 8-bit program can use
    InstallNeedsAdministrator = 9, // the packaged JVM's install needs administrator rights this run has not
};

#endif
