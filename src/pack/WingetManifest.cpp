#include "pack/WingetManifest.h"

#include "package/InstallResult.h"
#include "pack/OptionFields.h"
#include "util/Sha256.h"

const char WingetManifestVersion[] = "1.10.0";

static const char DefaultLocale[] = "en-US";
const char WingetDefaultLicense[] = "Proprietary";

static const OptionField<WingetOptions> WingetOptionFields[] = {
    {"--winget-manifest", &WingetOptions::folder},
    {"--id", &WingetOptions::id},
    {"--url", &WingetOptions::url},
    {"--license", &WingetOptions::license},
    {"--description", &WingetOptions::description},
};

bool isWingetOption(const std::string &name)
{
    return isFieldOption(WingetOptionFields, name);
}

bool takeWingetOption(const std::string &name, const std::string &value, WingetOptions *options,
                      std::string *error)
{
    return takeFieldOption(WingetOptionFields, name, value, options, error);
}

// The exit codes a deployment tool may see, with winget's response where
// one fits; every other failure asks the user to contact the publisher.
struct WingetReturnCode {
    int code;
    const char *response;
};

static const WingetReturnCode ReturnCodes[] = {
    {InstallControlFileFailed, "contactSupport"},
    {SetupDamagedCode, "contactSupport"}, // the stub's own code: a damaged download
    {InstallNoSuitableJvm, "missingDependency"},
    {InstallPackagedJvmMissing, "contactSupport"},
    {InstallPackagedJvmFailed, "contactSupport"},
    {InstallSecurityFailed, "contactSupport"},
    {InstallWizardNotStarted, "contactSupport"},
    {InstallOtherFailure, "contactSupport"},
    {InstallFolderNameUnusable, "systemNotSupported"},
    {InstallNeedsAdministrator, "contactSupport"},
    {SetupUnpackFailedCode, "diskFull"},
    {SetupStartFailedCode, "contactSupport"},
    {SetupCommandLineTooLongCode, "invalidParameter"},
};

// With the wizard's own result: the reboot codes deployment tools know, and
// TavrixStart's code for an installer whose main threw (70). 3010 (a reboot is
// wanted to finish) is a success and goes to InstallerSuccessCodes.
enum { WizardRebootWanted = 3010, WizardRebootBegun = 1641, StarterUncaughtException = 70 };
static const WingetReturnCode WizardReturnCodes[] = {
    {WizardRebootBegun, "rebootInitiated"},
    {StarterUncaughtException, "contactSupport"},
};

// A part of an identifier: 1 to 32 characters, none of them a blank, a
// control character or one of \ / : * ? " < > | or the dot.
static bool identifierPart(const std::string &part)
{
    if (part.empty() || part.size() > 32)
        return false;
    for (unsigned char c : part)
        if (c <= 0x20 || c == 0x7f || std::string("\\/:*?\"<>|").find((char)c) != std::string::npos)
            return false;
    return true;
}

static bool validIdentifier(const std::string &id)
{
    if (id.size() > 128)
        return false;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = id.find('.', start);
        if (!identifierPart(id.substr(start, dot == std::string::npos ? std::string::npos : dot - start)))
            return false;
        parts++;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts >= 2 && parts <= 8;
}

static bool oneLine(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool checkWingetOptions(const WingetOptions &options, const SetupIdentity &identity, std::string *error)
{
    struct Required {
        const char *option;
        const std::string &value;
    } required[] = {{"--id", options.id},
                    {"--url", options.url},
                    {"--version", identity.version},
                    {"--publisher", identity.publisher},
                    {"--name", identity.name},
                    {"--license", options.license.empty() ? WingetDefaultLicense : options.license},
                    {"--description", options.description.empty() ? identity.name : options.description}};
    for (const Required &r : required) {
        if (r.value.empty()) {
            *error = std::string("--winget-manifest needs ") + r.option +
                     ": a winget manifest names the package's identifier, download address, version, publisher "
                     "and name";
            return false;
        }
        if (!oneLine(r.value)) {
            *error = std::string(r.option) + " holds a line break or a control character";
            return false;
        }
    }
    if (!validIdentifier(options.id)) {
        *error = "--id takes Publisher.Package: two to eight parts joined by dots, each 1 to 32 characters without "
                 "blanks or any of \\ / : * ? \" < > |, not \"" + options.id + "\"";
        return false;
    }
    if (options.url.compare(0, 8, "https://") != 0 && options.url.compare(0, 7, "http://") != 0) {
        *error = "--url takes the setup program's download address (https://...), not \"" + options.url + "\"";
        return false;
    }
    return true;
}

std::string yamlQuoted(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string sha256Hex(const std::string &bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : sha256(bytes)) {
        hex += Digits[c >> 4];
        hex += Digits[c & 15];
    }
    return hex;
}

static std::string header(const char *type, const WingetPackage &package)
{
    return std::string("# Written by tavrix-pack.\n# yaml-language-server: $schema=https://aka.ms/winget-manifest.") +
           type + "." + WingetManifestVersion + ".schema.json\n\n" +
           "PackageIdentifier: " + yamlQuoted(package.options.id) + "\n" +
           "PackageVersion: " + yamlQuoted(package.identity.version) + "\n";
}

static std::string footer(const char *type)
{
    return std::string("ManifestType: ") + type + "\nManifestVersion: " + WingetManifestVersion + "\n";
}

static std::string versionManifest(const WingetPackage &package)
{
    return header("version", package) + "DefaultLocale: " + DefaultLocale + "\n" + footer("version");
}

static std::string localeManifest(const WingetPackage &package)
{
    const SetupIdentity &identity = package.identity;
    std::string text = header("defaultLocale", package) + "PackageLocale: " + DefaultLocale + "\n";
    text += "Publisher: " + yamlQuoted(identity.publisher) + "\n";
    text += "PackageName: " + yamlQuoted(identity.name) + "\n";
    const WingetOptions &options = package.options;
    text += "License: " + yamlQuoted(options.license.empty() ? WingetDefaultLicense : options.license) + "\n";
    if (!identity.copyright.empty())
        text += "Copyright: " + yamlQuoted(identity.copyright) + "\n";
    text += "ShortDescription: " + yamlQuoted(options.description.empty() ? identity.name : options.description) + "\n";
    return text + footer("defaultLocale");
}

static std::string installerManifest(const WingetPackage &package)
{
    std::string text = header("installer", package);
    text += "InstallerType: nullsoft\n";
    // admin: the program asks for elevation itself; user: none; highest:
    // either, by the user who runs it, so neither scope nor elevation is said
    if (package.runAs == RunAsAdmin)
        text += "Scope: machine\nElevationRequirement: elevatesSelf\n";
    else if (package.runAs == RunAsUser)
        text += "Scope: user\n";
    text += "InstallModes:\n- interactive\n- silent\n- silentWithProgress\n";
    if (package.wizardResult)
        text += "InstallerSuccessCodes:\n- " + std::to_string(WizardRebootWanted) + "\n";
    text += "ExpectedReturnCodes:\n";
    for (const WingetReturnCode &entry : ReturnCodes)
        text += "- InstallerReturnCode: " + std::to_string(entry.code) + "\n  ReturnResponse: " + entry.response + "\n";
    if (package.wizardResult)
        for (const WingetReturnCode &entry : WizardReturnCodes)
            text += "- InstallerReturnCode: " + std::to_string(entry.code) + "\n  ReturnResponse: " + entry.response +
                    "\n";
    text += "Installers:\n";
    text += std::string("- Architecture: ") + (package.arch == PackX64 ? "x64" : "x86") + "\n";
    text += "  InstallerUrl: " + yamlQuoted(package.options.url) + "\n";
    text += "  InstallerSha256: " + package.sha256 + "\n";
    return text + footer("installer");
}

std::vector<WingetFile> wingetManifests(const WingetPackage &package)
{
    const std::string &id = package.options.id;
    return {
        {id + ".yaml", versionManifest(package)},
        {id + ".locale." + DefaultLocale + ".yaml", localeManifest(package)},
        {id + ".installer.yaml", installerManifest(package)},
    };
}
