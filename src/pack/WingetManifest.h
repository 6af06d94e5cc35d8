// The three manifest files of the winget package repository for a setup
// program ("tavrix-pack --winget-manifest DIR --id Publisher.Package --url
// URL"): <id>.yaml (version), <id>.locale.en-US.yaml (defaultLocale) and
// <id>.installer.yaml (installer), ManifestVersion WingetManifestVersion.
// The installer type is "nullsoft" (winget then starts the program with
// "/S", which the setup program reads as a quiet install); the exit codes
// of installer.exe and of the setup program are listed with winget's
// response where one fits, and with the wizard's own result the codes an
// installer jar commonly ends with. Text rules only: the caller reads the setup
// program for its hash and writes the files. Platform-free.
#ifndef TAVRIX_PACK_WINGETMANIFEST_H
#define TAVRIX_PACK_WINGETMANIFEST_H

#include <string>
#include <vector>

#include "pack/SetupIdentity.h"
#include "pack/SetupRights.h"
#include "pack/SetupScript.h"

extern const char WingetManifestVersion[];

// --winget-manifest, --id, --url, --license, --description (each at most
// once, never empty).
struct WingetOptions {
    std::string folder; // --winget-manifest: where the three files go
    std::string id;     // --id: Publisher.Package
    std::string url;    // --url: where the setup program can be downloaded
    std::string license;     // --license (default WingetDefaultLicense)
    std::string description; // --description (default: the package's name)
};

extern const char WingetDefaultLicense[];

bool isWingetOption(const std::string &name);
bool takeWingetOption(const std::string &name, const std::string &value, WingetOptions *options,
                      std::string *error);

// What the manifests are written from.
struct WingetPackage {
    WingetOptions options;
    SetupIdentity identity; // name, version and publisher are required
    PackArch arch;
    PackRunAs runAs;
    std::string sha256; // the setup program's SHA-256, 64 hex digits
    // "wizardResult=exitcode" in the control file: the install ends with the
    // wizard's own exit code, so 3010 is a success (InstallerSuccessCodes),
    // 1641 a reboot begun and TavrixStart's 70 (an uncaught exception) a
    // failed install
    bool wizardResult; // false when the initialiser leaves it out
};

// False, with error naming what is missing or unusable, when --id, --url,
// --version, --publisher or --name is missing, the id is not
// "Publisher.Package" (two or more parts of letters, digits, "-", "_",
// "+" joined by dots, at most 128 characters), the URL is not https:// or
// http://, or a text holds a line break. Checked before anything is built.
bool checkWingetOptions(const WingetOptions &options, const SetupIdentity &identity, std::string *error);

struct WingetFile {
    std::string name; // file name inside the folder
    std::string text; // YAML, UTF-8, LF line ends
};

// The three files.
std::vector<WingetFile> wingetManifests(const WingetPackage &package);

// One YAML scalar in double quotes, with "\" and "\"" escaped.
std::string yamlQuoted(const std::string &text);

// The SHA-256 of bytes as 64 upper-case hex digits.
std::string sha256Hex(const std::string &bytes);

#endif
