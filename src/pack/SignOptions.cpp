#include "pack/SignOptions.h"

#include "pack/OptionFields.h"

const char SignPasswordVariable[] = "TAVRIX_SIGN_PASSWORD";

static const OptionField<SignOptions> SignOptionFields[] = {
    {"--sign-pkcs12", &SignOptions::pkcs12},
    {"--sign-password-file", &SignOptions::passwordFile},
    {"--sign-pkcs11-module", &SignOptions::pkcs11Module},
    {"--sign-key", &SignOptions::key},
    {"--sign-cert", &SignOptions::cert},
    {"--sign-command", &SignOptions::command},
    {"--timestamp", &SignOptions::timestamp},
};

bool isSignOption(const std::string &name)
{
    return isFieldOption(SignOptionFields, name);
}

bool takeSignOption(const std::string &name, const std::string &value, SignOptions *sign, std::string *error)
{
    return takeFieldOption(SignOptionFields, name, value, sign, error);
}

static bool startsWith(const std::string &text, const char *start)
{
    return text.compare(0, std::string(start).size(), start) == 0;
}

bool checkSignOptions(const SignOptions &sign, SignWay *way, std::string *error)
{
    int ways = !sign.pkcs12.empty() + !sign.pkcs11Module.empty() + !sign.command.empty();
    if (ways > 1) {
        *error = "sign one way only: --sign-pkcs12, --sign-pkcs11-module or --sign-command";
        return false;
    }
    *way = !sign.pkcs12.empty() ? SignPkcs12 : !sign.pkcs11Module.empty() ? SignPkcs11
                                                : !sign.command.empty()   ? SignCommand
                                                                          : SignNone;
    if (*way == SignPkcs11 && (sign.key.empty() || sign.cert.empty())) {
        *error = "--sign-pkcs11-module needs --sign-key (the key on the token) and --sign-cert (its certificate)";
        return false;
    }
    if (*way != SignPkcs11 && (!sign.key.empty() || !sign.cert.empty())) {
        *error = std::string(sign.key.empty() ? "--sign-cert" : "--sign-key") +
                 " belongs to a key on a token: give --sign-pkcs11-module too";
        return false;
    }
    if (!sign.passwordFile.empty() && *way != SignPkcs12 && *way != SignPkcs11) {
        *error = "--sign-password-file belongs to --sign-pkcs12 or --sign-pkcs11-module";
        return false;
    }
    if (*way == SignCommand && sign.command.find("{}") == std::string::npos) {
        *error = "--sign-command needs {} where the file to sign goes, as in --sign-command 'signtool-wrapper {}'";
        return false;
    }
    if (!sign.timestamp.empty()) {
        if (*way == SignNone) {
            *error = "--timestamp needs a way to sign (--sign-pkcs12, --sign-pkcs11-module or --sign-command)";
            return false;
        }
        bool web = (startsWith(sign.timestamp, "http://") && sign.timestamp.size() > 7) ||
                   (startsWith(sign.timestamp, "https://") && sign.timestamp.size() > 8);
        for (char c : sign.timestamp)
            if ((unsigned char)c <= ' ' || c == 127)
                web = false;
        if (!web) {
            *error = "--timestamp takes the http:// or https:// address of an RFC 3161 time-stamp server, not \"" +
                     sign.timestamp + "\"";
            return false;
        }
    }
    return true;
}

std::string shellQuote(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string signCommandLine(const std::string &command, const std::string &file)
{
    std::string line, quoted = shellQuote(file);
    for (size_t i = 0; i < command.size(); i++) {
        if (command.compare(i, 2, "{}") == 0) {
            line += quoted;
            i++;
        } else {
            line += command[i];
        }
    }
    return line;
}

std::vector<std::string> osslsigncodeSignArguments(const SignOptions &sign, SignWay way, bool withPassword,
                                                   const std::string &description, const std::string &in,
                                                   const std::string &out)
{
    std::vector<std::string> arguments = {"sign"};
    if (way == SignPkcs12) {
        arguments.insert(arguments.end(), {"-pkcs12", sign.pkcs12});
    } else {
        arguments.insert(arguments.end(),
                         {"-pkcs11module", sign.pkcs11Module, "-certs", sign.cert, "-key", sign.key});
    }
    if (withPassword)
        arguments.insert(arguments.end(), {"-readpass", "-"});
    arguments.insert(arguments.end(), {"-h", "sha256"});
    if (!description.empty())
        arguments.insert(arguments.end(), {"-n", description});
    if (!sign.signingTime.empty())
        arguments.insert(arguments.end(), {"-time", sign.signingTime});
    if (!sign.timestamp.empty())
        arguments.insert(arguments.end(), {"-ts", sign.timestamp});
    arguments.insert(arguments.end(), {"-in", in, "-out", out});
    return arguments;
}

std::vector<std::string> osslsigncodeTimestampArguments(const SignOptions &sign, const std::string &in,
                                                        const std::string &out)
{
    return {"add", "-ts", sign.timestamp, "-h", "sha256", "-in", in, "-out", out};
}

std::string passwordFromFile(const std::string &bytes)
{
    std::string password = bytes;
    if (!password.empty() && password.back() == '\n')
        password.pop_back();
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

static unsigned long littleEndian(const std::string &bytes, size_t at, size_t count)
{
    unsigned long value = 0;
    for (size_t i = 0; i < count; i++)
        value |= (unsigned long)(unsigned char)bytes[at + i] << (8 * i);
    return value;
}

unsigned long peCertificateTableSize(const std::string &bytes)
{
    if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z')
        return 0;
    size_t header = littleEndian(bytes, 0x3c, 4);
    if (header > bytes.size() || bytes.size() - header < 24 + 2 || bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0)
        return 0;
    size_t optional = header + 24;
    unsigned magic = (unsigned)littleEndian(bytes, optional, 2);
    // the data directories: at 96 (PE32) or 112 (PE32+); the certificate table is the fifth
    size_t directories = optional + (magic == 0x20b ? 112 : magic == 0x10b ? 96 : 0);
    if (directories == optional || bytes.size() < directories + 5 * 8 ||
        littleEndian(bytes, directories - 4, 4) < 5) // NumberOfRvaAndSizes
        return 0;
    unsigned long offset = littleEndian(bytes, directories + 4 * 8, 4), size = littleEndian(bytes, directories + 4 * 8 + 4, 4);
    if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
        return 0;
    return size;
}
