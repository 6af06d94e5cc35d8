// The setup program's command line: handed on whole, or refused.
//
// NSIS strings hold NsisStringChars characters (1,024 with the closing
// NUL). The stub's own copy of the command line ($CMDLINE, from which it
// also takes "/D=") is cut beyond that, and so is the command line the
// setup program hands installer.exe ('"<unpack folder>\installer.exe"
// <arguments>'). A cut line is no error to either program: a cut
// "-s <answers file>" names another file, and the install of other answers
// (or of none) ended with 0. So the script function commandLineCheck,
// called in .onInit once $arguments holds what installer.exe is to get,
// refuses a line that does not fit whole (commandLineFits):
//  - the whole command line as the system holds it (GetCommandLineW) is
//    longer than NsisStringChars, or
//  - installer.exe's command line would be, with the longest unpack
//    folder name the setup program may take (UnpackNameMostChars after
//    $TEMP).
// A refused line unpacks nothing and starts nothing, and the setup program
// ends with SetupCommandLineTooLongCode; unless the run is quiet it first
// shows a box that names the limit. Whether a refused line is quiet is read
// from the whole line (beyond what $arguments holds): "-q", "-s" or "/S" as
// a token of its own anywhere, quoted or not, so that a deployment tool's
// quiet run never waits on a box that nobody sees.
// Platform-free.
#ifndef TAVRIX_PACK_SETUPCOMMANDLINE_H
#define TAVRIX_PACK_SETUPCOMMANDLINE_H

#include <stddef.h>

#include <string>

// The characters an NSIS string holds, its closing NUL aside.
enum { NsisStringChars = 1023 };
// The longest unpack folder name after $TEMP: "\tavrix-<process id>-<n>-<tick
// count>", the process id of up to 10 digits, n below UnpackNameTries, the
// tick count as NSIS writes a 32-bit signed number (up to 11 characters).
enum { UnpackNameMostChars = 8 + 10 + 1 + 2 + 1 + 11 };
// installer.exe's command line beside $TEMP and the arguments: the quotes,
// the unpack folder name, "\installer.exe" and the blank before the arguments.
enum { InstallerLineOverhead = 1 + UnpackNameMostChars + 14 + 1 + 1 };

// installer.exe's command line in characters at most, for a temporary
// folder ($TEMP) of tempChars and arguments of argumentChars.
size_t installerLineChars(size_t tempChars, size_t argumentChars);

// True when a command line of wholeChars (the program's name included), in
// a run whose $TEMP has tempChars and whose arguments for installer.exe
// have argumentChars, reaches installer.exe whole.
bool commandLineFits(size_t wholeChars, size_t tempChars, size_t argumentChars);

// The script functions commandLineCheck and quietInWholeLine.
std::string commandLineCheckScript();

#endif
