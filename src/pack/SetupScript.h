// The NSIS script of a setup program. Unless the run is quiet, the setup
// program first unpacks and starts firstwindow.exe (when the plan holds it):
// the window shown while it unpacks the rest. It unpacks the package into a
// new folder under the user's temporary folder (made for it alone: see
// UnpackFolderSddl), writes "startdir.txt" naming the folder that holds the
// setup program, runs installer.exe there with the setup program's own
// arguments, waits for it and ends with its exit code. An unpack that fails
// leaves nothing behind and ends with SetupUnpackFailedCode after a message
// (no message in a quiet install: "/S", or "-q" or "-s" as a token of their
// own; see SetupSwitches.h for what installer.exe then receives).
// Platform-free.
#ifndef TAVRIX_PACK_SETUPSCRIPT_H
#define TAVRIX_PACK_SETUPSCRIPT_H

#include <string>

#include "pack/PackPlan.h"
#include "pack/SetupRights.h"

enum PackArch { PackX86, PackX64 };

// Exit codes of the setup program's own, apart from installer.exe's (0 to 7).
// The NSIS stub itself ends with 2 when its integrity check fails (a damaged
// file); so does the script when a file of the payload after the stub's data
// is damaged, or the payload is cut short.
enum {
    SetupDamagedCode = 2,       // the setup program is damaged
    SetupUnpackFailedCode = 20, // the package could not be unpacked
    SetupStartFailedCode = 21,  // installer.exe could not be started
    SetupCommandLineTooLongCode = 22, // the command line would reach installer.exe cut (SetupCommandLine.h)
};

// The unpack folder's security descriptor: a protected DACL that gives
// SYSTEM and the Administrators full control, inherited by everything in
// it, and nobody else anything (a user or highest program run without
// elevation adds its owner: unpackFolderSddlFor).
extern const char UnpackFolderSddl[];
// Names the setup program tries for its unpack folder before it gives up
// (SetupUnpackFailedCode); the first UnpackPlainNames of them are
// "%TEMP%\tavrix-<process id>-<n>" with n = 0, 1, ..., the later ones add
// the tick count.
enum { UnpackNameTries = 100, UnpackPlainNames = 4 };
// How long installer.exe's start waits at most for the first window to be up.
enum { FirstWindowStartWaitMs = 10000 };

// The stub that matches the architecture: "x86-unicode" or "amd64-unicode".
const char *nsisTarget(PackArch arch);

// The script. Each file of the plan is read at build time from
// filesFolder/f<N> (N counting from 1 in the plan's order; the manifest is
// filesFolder/manifest), so no name from the package folder is ever part of
// a path the script compiler opens. outFile: the setup program's name,
// relative to the script's folder. filesFolder and outFile must be plain
// names (letters, digits, "-", "_", "."). identityLines: the Name, Caption,
// version block and Icon lines (identityScriptLines); empty: the name
// "Tavrix Installer" and no version block.
// runAs: the rights the program asks for (RequestExecutionLevel, the
// unpack folder's descriptor, the rights installer.exe is started with).
// Whether it runs elevated is decided as it runs (elevationScript), before
// its command line is checked (SetupCommandLine.h) and its children's
// environment set (SetupEnvironment.h).
std::string setupScript(const PackPlan &plan, PackArch arch, const std::string &filesFolder,
                        const std::string &outFile, const std::string &identityLines = "",
                        PackRunAs runAs = RunAsAdmin);

// The staging name of the plan's n-th file (1-based): "f<n>".
std::string stagedName(size_t n);

// True for a plain name as setupScript needs them.
bool isPlainName(const std::string &name);

#endif
