// The Windows folders the JVM installation builds on: the Windows folder
// and the programs folder, which is the Program Files folder up to Windows
// XP; from Windows Vista on it is the real Program Files folder for an
// elevated run (administrator or SYSTEM) and the user's own
// "%LOCALAPPDATA%\Programs" for a standard user's run. Never the shared
// Documents folder: every interactive user may change what lies there. Every result
// buffer holds WinFolderCapacity bytes and is emptied first; every failure
// is an answer of false with an empty buffer. The trace object (may be
// null) receives the lines of the version check and of the Program Files
// lookup.
#ifndef TAVRIX_JVM_INSTALL_WINFOLDERS_H
#define TAVRIX_JVM_INSTALL_WINFOLDERS_H

#include "util/platform.h"

#include "report/Trace.h"

enum { WinFolderCapacity = 5001 };

// The Windows NT family (the top bit of the platform's version word clear).
Flag isWinNT();
// Windows Vista or any later version (major version 6 or more).
Flag isVistaOrWindows7(Trace *trace);
// "SystemRoot", "PathName", "WinDir" of "...\Windows NT\CurrentVersion" and
// "WinDir" of its "SETUP" key (NT family only), then "WinDir" of
// "...\Windows\CurrentVersion\SETUP"; the first non-empty text wins.
Flag getWindowsDirectory(char *buffer);
// "ProgramFilesDir" of "...\Windows\CurrentVersion", else of
// "...\Windows NT\CurrentVersion"; "C:\Program Files" only when neither key
// opens and that folder exists.
Flag getProgramFilesDirectory(char *buffer, Trace *trace);
// The Documents folder shared by all users, else the user's own.
Flag getDocumentsDirectory(char *buffer);
// The Documents folder shared by all users alone (CSIDL_COMMON_DOCUMENTS):
// every interactive user may change what lies there.
Flag getSharedDocumentsDirectory(char *buffer);
// The Program Files folder of the shell (CSIDL_PROGRAM_FILES); the
// registry's, as getProgramFilesDirectory reads it, only where the shell's
// folder service cannot be loaded.
Flag getSystemProgramFilesDirectory(char *buffer, Trace *trace);
// The user's own programs folder, "%LOCALAPPDATA%\Programs" (made when
// missing).
Flag getUserProgramsDirectory(char *buffer);
// The Program Files folder before Windows Vista; from Vista on, by the
// run's rights: getSystemProgramFilesDirectory for an elevated run,
// getUserProgramsDirectory for a standard user's.
Flag getProgramsDirectory(char *buffer, Trace *trace);

#endif
