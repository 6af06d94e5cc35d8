#include "JvmInstallSupport.h"

#include <sddl.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "TestSupport.h"

const char ReadOnlyKeySddl[] = "D:P(A;;KR;;;WD)";
const char CreateSubkeysOnlySddl[] = "D:P(A;;KR;;;WD)(A;;0x4;;;WD)";

JvmInstallArgs::JvmInstallArgs()
{
    memset(this, 0, sizeof *this);
    strcpy(requiredVersion, "1.4");
    strcpy(jvmVersion, "1.4.2");
    strcpy(jvmType, "JRE");
    strcpy(jvmCommandName, "javaw.exe");
}

JvmRequest JvmInstallArgs::request()
{
    JvmRequest built =
        jvmSearchRequest(jvmVersionBounds(requiredVersion, minVersion, maxVersion), jvmType, jvmCommandName, nullptr);
    built.packaged.jvmVersion = jvmVersion;
    built.packaged.installJvmFrom = installJvmFrom;
    built.packaged.predefinedJvmInstallDir = predefinedJvmInstallDir;
    built.packaged.jvmHomeDir = jvmHomeDir;
    return built;
}

void createFakeArchive(const std::string &folder, const std::string &archiveName,
                       const std::map<std::string, std::string> &settings)
{
    std::string program = programFolder() + "\\fakesfx.exe";
    CopyFileA(program.c_str(), (folder + "\\" + archiveName).c_str(), FALSE);
    std::map<std::string, std::string> all = settings;
    if (all.find("fakejava") == all.end())
        all["fakejava"] = programFolder() + "\\fakejava.exe";
    std::string text;
    for (const auto &entry : all)
        text += entry.first + "=" + entry.second + "\n";
    writeFileText(folder + "\\fakesfx.ini", text);
}

std::vector<FakeArchiveRun> fakeArchiveRuns(const std::string &folder)
{
    std::vector<FakeArchiveRun> runs;
    FakeArchiveRun current;
    for (const std::string &line : splitLines(readFileText(folder + "\\fakesfx-runs.txt"))) {
        if (line == "run")
            current = FakeArchiveRun();
        else if (line == "end")
            runs.push_back(current);
        else if (line.compare(0, 4, "cwd=") == 0)
            current.cwd = line.substr(4);
        else if (line.compare(0, 5, "argc=") == 0)
            current.argc = atoi(line.substr(5).c_str());
        else if (line.compare(0, 9, "variable=") == 0)
            current.variables.push_back(line.substr(9));
    }
    return runs;
}

void pointProgramsFolder(const std::string &folder)
{
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                               folder);
}

void pointSharedDocumentsFolder(const std::string &folder)
{
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                               "Common Documents", folder);
}

void pointWindowsFolder(const std::string &folder)
{
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot",
                               folder);
}

static void snapshotInto(HKEY root, const std::string &key, const std::string &prefix,
                         std::map<std::string, std::string> *values)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; i++) {
        char name[1024];
        DWORD nameSize = sizeof name;
        BYTE data[16384];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(handle, i, name, &nameSize, NULL, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        std::ostringstream text;
        text << type << ":" << std::string((const char *)data, dataSize);
        (*values)[prefix + "|" + name] = text.str();
    }
    RegCloseKey(handle);
    for (const std::string &sub : RegistrySandbox::subkeys(root, key)) {
        (*values)[prefix + "\\" + sub + "|(key)"] = "";
        snapshotInto(root, key + "\\" + sub, prefix + "\\" + sub, values);
    }
}

std::map<std::string, std::string> registrySnapshot(HKEY root, const std::string &key)
{
    std::map<std::string, std::string> values;
    snapshotInto(root, key, "", &values);
    return values;
}

static void setKeySecurity(HKEY root, const std::string &key, const char *sddl)
{
    PSECURITY_DESCRIPTOR descriptor = NULL;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, NULL));
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(root, key.c_str(), 0, WRITE_DAC, &handle));
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, descriptor));
    RegCloseKey(handle);
    LocalFree(descriptor);
}

KeyLock::KeyLock(HKEY root, const std::string &key, const char *sddl) : root(root), key(key)
{
    RegistrySandbox::createKey(root, key);
    setKeySecurity(root, key, sddl);
}

KeyLock::~KeyLock()
{
    setKeySecurity(root, key, "D:P(A;;KA;;;WD)");
}

ScopedEnvironment::ScopedEnvironment(const std::string &name, const std::string &value) : name(name)
{
    const char *old = getenv(name.c_str());
    hadPrevious = old != NULL;
    previous = old ? old : "";
    _putenv((name + "=" + value).c_str());
    SetEnvironmentVariableA(name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    _putenv((name + "=" + previous).c_str());
    SetEnvironmentVariableA(name.c_str(), hadPrevious ? previous.c_str() : NULL);
}

std::string unusedDrive()
{
    DWORD drives = GetLogicalDrives();
    for (int letter = 'Q'; letter <= 'Y'; letter++)
        if (!(drives & (1u << (letter - 'A'))))
            return std::string(1, (char)letter) + ":";
    return "";
}

std::string fileStamp(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return "missing";
    std::ostringstream text;
    text << data.ftLastWriteTime.dwHighDateTime << "." << data.ftLastWriteTime.dwLowDateTime << ":"
         << readFileText(path);
    return text.str();
}
