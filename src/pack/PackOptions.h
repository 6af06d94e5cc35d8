// The command line of tavrix-pack:
//   tavrix-pack [--arch x86|x64] [--out FILE] [--nsi-only] [--follow-links] [--programs FOLDER] [--runtime FOLDER]
//               [--sbom FILE]
//               [--run-as admin|user|highest] [signing options] [naming options]
//               [--winget-manifest FOLDER --id Publisher.Package --url URL] <package folder>
// Platform-free.
#ifndef TAVRIX_PACK_PACKOPTIONS_H
#define TAVRIX_PACK_PACKOPTIONS_H

#include <string>

#include "pack/SetupIdentity.h"
#include "pack/SetupScript.h"
#include "pack/SetupRights.h"
#include "pack/SignOptions.h"
#include "pack/WingetManifest.h"

struct PackOptions {
    PackArch arch = PackX86;
    std::string out;      // empty: <folder name>-setup.exe (.nsi) beside the folder
    bool nsiOnly = false; // write the NSIS script instead of building
    bool followLinks = false; // pack the files that symbolic links in the package folder point to
    std::string programs; // folder with installer.exe and cleanup.exe; empty: the build's own
    std::string runtime;  // a runtime folder to pack as the package's own JVM; empty: none
    std::string sbom;     // --sbom: the bill of materials to write beside the setup program; empty: none
    std::string folder;
    bool help = false;
    SignOptions sign;       // --sign-*, --timestamp
    SetupIdentity identity; // --name, --version, --publisher, --copyright, --icon
    PackRunAs runAs = RunAsAdmin; // --run-as
    WingetOptions winget;         // --winget-manifest, --id, --url, --license, --description
};

extern const char PackUsage[];

// False with error set for an unknown option, a missing or doubled value,
// no folder or more than one.
bool parsePackOptions(int argc, const char *const *argv, PackOptions *options, std::string *error);

// The default output beside the folder: "<parent>/<name>-setup.exe" (or
// ".nsi"); folder is a full path without a trailing slash.
std::string defaultOutput(const std::string &folder, bool nsiOnly);

// The machine of a Windows program from its first bytes: 0x14c (x86),
// 0x8664 (x64), 0 when the bytes are no Windows program.
unsigned peMachine(const std::string &bytes);

#endif
