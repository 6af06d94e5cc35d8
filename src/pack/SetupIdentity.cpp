#include "pack/SetupIdentity.h"

#include "pack/NsisText.h"
#include "pack/OptionFields.h"

static const OptionField<SetupIdentity> IdentityOptionFields[] = {
    {"--name", &SetupIdentity::name},           {"--version", &SetupIdentity::version},
    {"--publisher", &SetupIdentity::publisher}, {"--copyright", &SetupIdentity::copyright},
    {"--icon", &SetupIdentity::icon},
};

bool isIdentityOption(const std::string &name)
{
    return isFieldOption(IdentityOptionFields, name);
}

bool takeIdentityOption(const std::string &name, const std::string &value, SetupIdentity *identity,
                        std::string *error)
{
    return takeFieldOption(IdentityOptionFields, name, value, identity, error);
}

bool versionNumbers(const std::string &version, std::string *four, std::string *error)
{
    *error = "--version takes one to four numbers (0 to 65535) with dots between them, such as 1.2.3, not \"" +
             version + "\"";
    int parts = 0;
    size_t at = 0;
    std::string result;
    while (true) {
        size_t digits = 0;
        unsigned long value = 0;
        while (at + digits < version.size() && version[at + digits] >= '0' && version[at + digits] <= '9') {
            value = value * 10 + (unsigned long)(version[at + digits] - '0');
            if (value > 65535)
                return false;
            digits++;
        }
        if (digits == 0 || ++parts > 4)
            return false;
        result += (result.empty() ? "" : ".") + std::to_string(value);
        at += digits;
        if (at == version.size())
            break;
        if (version[at] != '.')
            return false;
        at++;
    }
    while (parts++ < 4)
        result += ".0";
    *four = result;
    error->clear();
    return true;
}

// the length in characters of UTF-8 text; -1 when it is not UTF-8
static long utf8Length(const std::string &text)
{
    long count = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        size_t more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (more == 9 || (more == 1 && c < 0xC2) || i + more >= text.size() + (more ? 0 : 1))
            return -1;
        unsigned long point = more == 0 ? c : c & (0x3F >> more);
        for (size_t k = 1; k <= more; k++) {
            unsigned char next = (unsigned char)text[i + k];
            if ((next & 0xC0) != 0x80)
                return -1;
            point = (point << 6) | (next & 0x3F);
        }
        if ((more == 2 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (more == 3 && (point < 0x10000 || point > 0x10FFFF)))
            return -1;
        i += more + 1;
        count++;
    }
    return count;
}

bool checkIdentityText(const char *option, const std::string &text, std::string *error)
{
    for (char c : text) {
        if ((unsigned char)c < 32 || c == 127) {
            *error = std::string(option) + " cannot hold a control character (a line end, a tab, ...)";
            return false;
        }
    }
    long length = utf8Length(text);
    if (length < 0) {
        *error = std::string(option) + " is not UTF-8 text";
        return false;
    }
    if (length > 200) {
        *error = std::string(option) + " is longer than 200 characters";
        return false;
    }
    return true;
}

static unsigned littleEndian(const std::string &bytes, size_t at, size_t count)
{
    unsigned value = 0;
    for (size_t i = 0; i < count; i++)
        value |= (unsigned)(unsigned char)bytes[at + i] << (8 * i);
    return value;
}

bool isIconFile(const std::string &bytes, std::string *error)
{
    if (bytes.size() < 6 || littleEndian(bytes, 0, 2) != 0 || littleEndian(bytes, 2, 2) != 1) {
        *error = "is not an icon file (.ico): its first bytes are no icon header";
        return false;
    }
    size_t count = littleEndian(bytes, 4, 2);
    if (count == 0) {
        *error = "is an icon file without any image";
        return false;
    }
    if (bytes.size() < 6 + 16 * count) {
        *error = "is a damaged icon file: its directory of " + std::to_string(count) + " images is cut off";
        return false;
    }
    for (size_t i = 0; i < count; i++) {
        size_t entry = 6 + 16 * i;
        unsigned long size = littleEndian(bytes, entry + 8, 4), offset = littleEndian(bytes, entry + 12, 4);
        if (size == 0 || offset < 6 + 16 * count || offset > bytes.size() || size > bytes.size() - offset) {
            *error = "is a damaged icon file: image " + std::to_string(i + 1) + " lies outside the file";
            return false;
        }
    }
    return true;
}

std::string versionBlockQuote(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '$')
            quoted += "${U+24}";
        else if (c == '"')
            quoted += "$\\\"";
        else
            quoted += c;
    }
    return quoted + "\"";
}

bool identityScriptLines(const SetupIdentity &identity, const std::string &folderName, const std::string &iconFile,
                         std::string *lines, std::string *error)
{
    struct Text {
        const char *option;
        const std::string &value;
    } texts[] = {{"--name", identity.name},
                 {"--publisher", identity.publisher},
                 {"--copyright", identity.copyright}};
    for (const Text &text : texts)
        if (!checkIdentityText(text.option, text.value, error))
            return false;
    std::string shownName = identity.name.empty() ? folderName : identity.name;
    if (!checkIdentityText("the package folder's name", shownName, error))
        return false;
    std::string four = "0.0.0.0";
    if (!identity.version.empty() && !versionNumbers(identity.version, &four, error))
        return false;

    // Name and Caption are read while the program runs: their "$" is the
    // one in $R9, as with every other run-time text
    std::string name = "\"Tavrix Installer\"";
    if (!identity.name.empty())
        nsisQuote(identity.name, &name); // checked above: no control character
    std::string result = "Name " + name + "\nCaption " + name + "\n";
    result += "VIProductVersion " + four + "\nVIFileVersion " + four + "\n";
    struct Key {
        const char *key;
        const std::string &value;
    } keys[] = {{"ProductName", shownName},             {"FileDescription", shownName},
                {"CompanyName", identity.publisher},    {"ProductVersion", identity.version},
                {"FileVersion", identity.version},      {"LegalCopyright", identity.copyright}};
    for (const Key &key : keys)
        if (!key.value.empty())
            result += std::string("VIAddVersionKey /LANG=0 ") + key.key + " " + versionBlockQuote(key.value) + "\n";
    if (!iconFile.empty())
        result += "Icon \"" + iconFile + "\"\n";
    *lines = result;
    return true;
}
