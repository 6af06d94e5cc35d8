#include "pack/SetupSbom.h"

#include "util/text.h"

const char ToolkitVersion[] = "1.0.0.1";

static std::string trimmed(const std::string &text)
{
    size_t start = text.find_first_not_of(" \t\f\r");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t\f\r");
    return text.substr(start, end + 1 - start);
}

bool readPomProperties(const std::string &text, MavenCoordinates *coordinates)
{
    MavenCoordinates found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == '!')
            continue;
        size_t separator = line.find_first_of("=:");
        if (separator == std::string::npos)
            continue;
        std::string key = trimmed(line.substr(0, separator)), value = trimmed(line.substr(separator + 1));
        if (key == "groupId")
            found.group = value;
        else if (key == "artifactId")
            found.artifact = value;
        else if (key == "version")
            found.version = value;
    }
    if (found.group.empty() || found.artifact.empty() || found.version.empty())
        return false;
    *coordinates = found;
    return true;
}

// a package URL's segment: letters, digits and ".-_~" as they are, the
// rest as %XX
static std::string purlSegment(const std::string &text)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_' || c == '~';
        if (plain) {
            result += (char)c;
        } else {
            result += '%';
            result += Digits[c >> 4];
            result += Digits[c & 15];
        }
    }
    return result;
}

std::string mavenPurl(const MavenCoordinates &coordinates)
{
    return "pkg:maven/" + purlSegment(coordinates.group) + "/" + purlSegment(coordinates.artifact) + "@" +
           purlSegment(coordinates.version);
}

std::string sbomHex(const std::string &digest)
{
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : digest) {
        hex += Digits[c >> 4];
        hex += Digits[c & 15];
    }
    return hex;
}

std::string sbomSerial(const std::string &digest)
{
    std::string bytes = digest.substr(0, 16);
    bytes.resize(16, '\0');
    bytes[6] = (char)(((unsigned char)bytes[6] & 0x0f) | 0x50); // version 5: derived from a name
    bytes[8] = (char)(((unsigned char)bytes[8] & 0x3f) | 0x80); // the RFC 4122 variant
    std::string hex = sbomHex(bytes);
    return "urn:uuid:" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

std::string sbomTime(long long epoch)
{
    long long days = epoch / 86400, seconds = epoch % 86400;
    // the civil date of a day count (days from 1970-01-01)
    long long z = days + 719468, era = z / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long monthIndex = (5 * dayOfYear + 2) / 153;
    long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[32];
    textFormat(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", year, month, day, seconds / 3600,
             seconds / 60 % 60, seconds % 60);
    return text;
}

bool sourceDateEpochOf(const char *value, long long *epoch)
{
    if (!value || !*value)
        return false;
    long long result = 0;
    for (const char *p = value; *p; p++) {
        if (*p < '0' || *p > '9' || p - value >= 12)
            return false;
        result = result * 10 + (*p - '0');
    }
    if (result > 253402300799LL)
        return false;
    *epoch = result;
    return true;
}

// A JSON string: quotes, back slashes and control characters escaped; the
// rest (UTF-8) as it is.
static std::string quoted(const std::string &text)
{
    std::string result = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
            result += (char)c;
        } else if (c < 0x20) {
            char escape[8];
            textFormat(escape, sizeof escape, "\\u%04x", c);
            result += escape;
        } else {
            result += (char)c;
        }
    }
    return result + "\"";
}

static std::string member(const char *name, const std::string &value)
{
    return quoted(name) + ": " + quoted(value);
}

static std::string hashes(const std::string &digest)
{
    return "\"hashes\": [{\"alg\": \"SHA-256\", \"content\": " + quoted(sbomHex(digest)) + "}]";
}

// "properties" of the pairs whose value is not empty; "" when none is
static std::string properties(const std::vector<std::pair<const char *, std::string>> &pairs)
{
    std::string list;
    for (const auto &pair : pairs)
        if (!pair.second.empty())
            list += std::string(list.empty() ? "" : ", ") + "{" + member("name", pair.first) + ", " +
                    member("value", pair.second) + "}";
    return list.empty() ? "" : ", \"properties\": [" + list + "]";
}

static bool isProgram(const std::string &name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
}

static std::string componentJson(const SbomComponent &component, size_t index)
{
    std::string text = "    {";
    std::string ref = "component-" + std::to_string(index + 1);
    switch (component.kind) {
    case SbomToolkit:
        text += "\"type\": \"" + std::string(isProgram(component.name) ? "application" : "file") + "\", " +
                member("bom-ref", ref) + ", " + member("name", component.name) + ", " +
                member("version", ToolkitVersion) + ", \"supplier\": {\"name\": \"Tavrix\"}, ";
        break;
    case SbomRuntime:
        text += "\"type\": \"platform\", " + member("bom-ref", ref) + ", \"name\": \"java-runtime\", ";
        if (!component.version.empty())
            text += member("version", component.version) + ", ";
        if (!component.vendor.empty())
            text += "\"supplier\": {" + member("name", component.vendor) + "}, ";
        break;
    case SbomFile:
        text += "\"type\": \"file\", " + member("bom-ref", ref) + ", " + member("name", component.name) + ", ";
        break;
    case SbomJar:
        text += "\"type\": \"library\", " + member("bom-ref", ref) + ", ";
        if (component.maven.artifact.empty()) {
            text += member("name", component.name) + ", ";
        } else {
            text += member("group", component.maven.group) + ", " + member("name", component.maven.artifact) + ", " +
                    member("version", component.maven.version) + ", " + member("purl", mavenPurl(component.maven)) +
                    ", ";
        }
        break;
    }
    text += hashes(component.sha256);
    text += properties({{"tavrix:path", component.path}, {"tavrix:machine", component.machine}});
    return text + "}";
}

std::string sbomJson(const SetupSbom &sbom)
{
    std::string subject = "\"type\": \"application\", \"bom-ref\": \"setup\", " +
                          member("name", sbom.name.empty() ? sbom.fileName : sbom.name) + ", ";
    if (!sbom.version.empty())
        subject += member("version", sbom.version) + ", ";
    if (!sbom.publisher.empty())
        subject += "\"supplier\": {" + member("name", sbom.publisher) + "}, ";
    subject += hashes(sbom.sha256) + properties({{"tavrix:file", sbom.fileName}});

    std::string text = "{\n  \"bomFormat\": \"CycloneDX\",\n  \"specVersion\": \"1.5\",\n";
    text += "  " + member("serialNumber", sbomSerial(sbom.sha256)) + ",\n  \"version\": 1,\n";
    text += "  \"metadata\": {\n    " + member("timestamp", sbomTime(sbom.epoch)) + ",\n";
    text += "    \"tools\": {\"components\": [{\"type\": \"application\", \"name\": \"tavrix-pack\", " +
            member("version", ToolkitVersion) + "}]},\n";
    text += "    \"component\": {" + subject + "}\n  },\n  \"components\": [\n";
    for (size_t i = 0; i < sbom.components.size(); i++)
        text += componentJson(sbom.components[i], i) + (i + 1 < sbom.components.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}
