#include "pack/PackOptions.h"

#include "check/RuntimeRules.h"
#include "util/ProgramMachine.h"

const char PackUsage[] =
    "usage: tavrix-pack [--arch x86|x64] [--out FILE] [--nsi-only] [--follow-links] [--programs FOLDER]\n"
    "                   [--runtime FOLDER] [--sbom FILE] [signing options] [naming options] <package folder>\n"
    "  --arch       the programs and NSIS stub to use: x86 (default, what ships) or x64 (tests under Wine)\n"
    "  --out        the setup program to write (default: <folder name>-setup.exe beside the folder)\n"
    "  --nsi-only   write the NSIS script and its files instead (default: <folder name>-setup.nsi)\n"
    "  --follow-links  pack the files that symbolic links in the package folder point to (default: a link\n"
    "               is refused; links to folders always are)\n"
    "  --programs   the folder holding installer.exe and cleanup.exe (default: the build's dist/<arch>)\n"
    "  --runtime    a Windows runtime folder (jlink's output, a vendor's JRE or JDK) packed as the archive\n"
    "               that jvmSelfExtractor names, for machines without Java\n"
    "  --sbom       a CycloneDX JSON file naming what the setup program carries, with their hashes\n"
    "signing (Authenticode, SHA-256; installer.exe and cleanup.exe first, then the setup program):\n"
    "  --sign-pkcs12 FILE            a PKCS#12 file; its password from TAVRIX_SIGN_PASSWORD or --sign-password-file\n"
    "  --sign-pkcs11-module LIB --sign-key ID --sign-cert CERT.pem\n"
    "                                a key on a PKCS#11 token; its PIN as the password above\n"
    "  --sign-command 'CMD {}'       any signer: {} becomes the file to sign; a non-zero exit stops the pack\n"
    "  --sign-password-file FILE     the password or PIN in a file (one line)\n"
    "  --timestamp URL               an RFC 3161 time-stamp server for the signatures\n"
    "naming (the version block and icon of the setup program):\n"
    "  --name TEXT  --version 1.2.3  --publisher TEXT  --copyright TEXT  --icon FILE.ico\n"
    "rights:\n"
    "  --run-as admin|user|highest   what the setup program asks Windows for: administrator rights (default),\n"
    "                                none (a package that installs for the user alone), or the most the user has\n"
    "winget (the three manifest files of the winget package repository, for the setup program written):\n"
    "  --winget-manifest FOLDER --id Publisher.Package --url URL [--license TEXT] [--description TEXT]\n"
    "                                (needs --version, --publisher and --name)\n"
    "an application's launcher: tavrix-pack --launcher DIR --name NAME ... (tavrix-pack --launcher alone lists its options)\n";

bool parsePackOptions(int argc, const char *const *argv, PackOptions *options, std::string *error)
{
    PackOptions result;
    bool sawArch = false, sawOut = false, sawPrograms = false, sawRuntime = false, sawSbom = false, sawRunAs = false,
         optionsEnd = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            std::string name = arg, value;
            bool hasValue = false;
            size_t equals = arg.find('=');
            if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
                hasValue = true;
            }
            bool takesValue = name == "--arch" || name == "--out" || name == "--programs" || name == "--runtime" ||
                              name == "--sbom" || name == "--run-as" || isSignOption(name) || isIdentityOption(name) ||
                              isWingetOption(name);
            if (takesValue && !hasValue) {
                if (i + 1 >= argc) {
                    *error = name + " needs a value";
                    return false;
                }
                value = argv[++i];
            } else if (!takesValue && hasValue) {
                *error = name + " takes no value";
                return false;
            }
            if (name == "--") {
                optionsEnd = true;
            } else if (name == "--help" || name == "-h") {
                result.help = true;
            } else if (name == "--nsi-only") {
                result.nsiOnly = true;
            } else if (name == "--follow-links") {
                result.followLinks = true;
            } else if (name == "--arch") {
                if (sawArch) {
                    *error = "--arch given twice";
                    return false;
                }
                sawArch = true;
                if (value == "x86")
                    result.arch = PackX86;
                else if (value == "x64")
                    result.arch = PackX64;
                else {
                    *error = "--arch takes x86 or x64, not \"" + value + "\"";
                    return false;
                }
            } else if (name == "--out" || name == "--programs" || name == "--runtime" || name == "--sbom") {
                bool &seen = name == "--out"        ? sawOut
                             : name == "--programs" ? sawPrograms
                             : name == "--runtime"  ? sawRuntime
                                                    : sawSbom;
                if (seen) {
                    *error = name + " given twice";
                    return false;
                }
                seen = true;
                if (value.empty()) {
                    *error = name + " needs a value";
                    return false;
                }
                (name == "--out"        ? result.out
                 : name == "--programs" ? result.programs
                 : name == "--runtime"  ? result.runtime
                                        : result.sbom) = value;
            } else if (name == "--run-as") {
                if (sawRunAs) {
                    *error = "--run-as given twice";
                    return false;
                }
                sawRunAs = true;
                if (!runAsOf(value, &result.runAs)) {
                    *error = "--run-as takes admin, user or highest, not \"" + value + "\"";
                    return false;
                }
            } else if (isWingetOption(name)) {
                if (!takeWingetOption(name, value, &result.winget, error))
                    return false;
            } else if (isSignOption(name)) {
                if (!takeSignOption(name, value, &result.sign, error))
                    return false;
            } else if (isIdentityOption(name)) {
                if (!takeIdentityOption(name, value, &result.identity, error))
                    return false;
            } else {
                *error = "unknown option " + arg;
                return false;
            }
        } else {
            if (!result.folder.empty()) {
                *error = "one package folder only (\"" + result.folder + "\" and \"" + arg + "\")";
                return false;
            }
            if (arg.empty()) {
                *error = "the package folder is an empty name";
                return false;
            }
            result.folder = arg;
        }
    }
    if (!result.sbom.empty() && result.nsiOnly) {
        *error = "--sbom describes a setup program: --nsi-only builds none";
        return false;
    }
    if (result.folder.empty() && !result.help) {
        *error = "no package folder given";
        return false;
    }
    *options = result;
    return true;
}

std::string defaultOutput(const std::string &folder, bool nsiOnly)
{
    return folder + (nsiOnly ? "-setup.nsi" : "-setup.exe");
}

// the checker's reading of a Windows program's header, so that both tools
// tell one program's machine alike
unsigned peMachine(const std::string &bytes)
{
    return windowsProgramMachine(bytes.data(), bytes.size());
}
