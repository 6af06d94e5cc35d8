// What Windows shows of a setup program before it runs: its name, version,
// publisher, copyright (the version block) and its icon. The rules for the
// values and the lines of the NSIS script that carry them. Platform-free.
#ifndef TAVRIX_PACK_SETUPIDENTITY_H
#define TAVRIX_PACK_SETUPIDENTITY_H

#include <string>

struct SetupIdentity {
    std::string name;      // --name (default: the package folder's name)
    std::string version;   // --version: one to four numbers with dots between
    std::string publisher; // --publisher
    std::string copyright; // --copyright
    std::string icon;      // --icon: the .ico file on this machine
};

// True when name is one of the naming options (all take a value).
bool isIdentityOption(const std::string &name);

// Takes one naming option; false with error set for a doubled or empty value.
bool takeIdentityOption(const std::string &name, const std::string &value, SetupIdentity *identity,
                        std::string *error);

// The version as the version block's numbers need it: "1.2.3" gives
// "1.2.3.0". False with error set for anything but one to four numbers of
// 0 to 65535 with single dots between them.
bool versionNumbers(const std::string &version, std::string *four, std::string *error);

// A text of the version block or the program's name: no control character
// (the block carries one line), UTF-8, at most 200 characters. False with
// error naming the option otherwise.
bool checkIdentityText(const char *option, const std::string &text, std::string *error);

// True when bytes are an icon file: the .ico header (reserved 0, type 1, at
// least one image), and every image of its directory inside the file.
bool isIconFile(const std::string &bytes, std::string *error);

// text as a double-quoted string of the version block: read when the script
// is compiled, so "$" is written ${U+24} (no symbol of the script compiler
// can start there) and a double quote $\".
std::string versionBlockQuote(const std::string &text);

// Checks every value and writes the script lines: Name and Caption (the
// title of the setup program's own message boxes: the --name, else "Tavrix
// Installer" as ever), the version block (ProductName and FileDescription:
// the --name, else folderName; CompanyName, ProductVersion, FileVersion,
// LegalCopyright when given) and, with iconFile (the staged copy, relative
// to the script), the Icon line. False with error set for a bad value.
bool identityScriptLines(const SetupIdentity &identity, const std::string &folderName, const std::string &iconFile,
                         std::string *lines, std::string *error);

#endif
