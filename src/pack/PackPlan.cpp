#include "pack/PackPlan.h"

#include <algorithm>
#include <map>

#include "launch/ManifestEntry.h"
#include "package/PackageFileNames.h"
#include "pack/WindowsName.h"

const char PackManifestPath[] = "META-INF/MANIFEST.MF";
const char FirstWindowName[] = "firstwindow.exe";

static std::string backSlashed(const std::string &path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

static bool isAscii(const std::string &text)
{
    for (char c : text)
        if ((unsigned char)c >= 128)
            return false;
    return true;
}

static bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string packManifest(const std::vector<std::string> &unpackedFiles, unsigned long long runtimeBytes)
{
    std::string text = "Manifest-Version: 1.0\r\n";
    if (runtimeBytes > 0)
        text += std::string(ManifestRuntimeBytesAttribute) + ": " + std::to_string(runtimeBytes) + "\r\n";
    text += "\r\n";
    for (const std::string &file : unpackedFiles) {
        std::string folded = foldCase(file);
        if (folded == QivControlFilename || folded == InstallerFilename)
            continue;
        if (folded.find('\\') == std::string::npos && endsWith(folded, ".log"))
            continue;
        if (!isAscii(file))
            continue;
        text += "Name: " + file + "\r\n\r\n";
    }
    return text;
}

static void splitPath(const std::string &path, std::string *folder, std::string *name)
{
    size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? "" : backSlashed(path.substr(0, slash));
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool planPackage(const PackFolderContent &content, const PackAddedParts &parts, PackPlan *plan,
                 std::string *error)
{
    // names the setup program or tavrix-pack write themselves
    static const char *const Reserved[] = {InstallerFilename, CleanupProgramFilename, FirstWindowName, StartDirFilename,
                                           "meta-inf/manifest.mf"};
    std::map<std::string, std::string> seen; // folded path -> path as found
    PackPlan result;
    std::vector<std::string> unpacked;
    if (!parts.firstWindow.empty()) {
        // first of all: the setup program unpacks and starts it before the rest
        PackEntry entry;
        entry.source = parts.firstWindow;
        entry.added = true;
        entry.program = true;
        entry.name = FirstWindowName;
        result.entries.push_back(entry);
        unpacked.push_back(FirstWindowName);
    }
    bool hasControl = false, hasTestClass = false, hasStarterClass = false;

    std::vector<std::string> folders(content.folders);
    std::sort(folders.begin(), folders.end());
    for (const std::string &folder : folders) {
        std::string reason;
        if (!isWindowsPath(folder, &reason)) {
            *error = "the folder \"" + folder + "\" cannot go to Windows: " + reason;
            return false;
        }
        std::string folded = foldCase(folder);
        if (seen.count(folded)) {
            *error = "\"" + seen[folded] + "\" and \"" + folder + "\" differ only in letter case; Windows keeps one";
            return false;
        }
        seen[folded] = folder;
        result.folders.push_back(backSlashed(folder));
    }

    std::vector<std::string> files(content.files);
    std::sort(files.begin(), files.end());
    for (const std::string &file : files) {
        std::string reason;
        if (!isWindowsPath(file, &reason)) {
            *error = "the file \"" + file + "\" cannot go to Windows: " + reason;
            return false;
        }
        std::string folded = foldCase(file);
        for (const char *reserved : Reserved)
            if (folded == reserved) {
                *error = "the package folder holds \"" + file +
                         "\", which tavrix-pack or the setup program writes itself; remove it from the folder";
                return false;
            }
        if (seen.count(folded)) {
            *error = "\"" + seen[folded] + "\" and \"" + file + "\" differ only in letter case; Windows keeps one";
            return false;
        }
        seen[folded] = file;
        if (folded == "qiv.control")
            hasControl = true;
        if (folded == "testjvm.class")
            hasTestClass = true;
        if (folded == "tavrixstart.class")
            hasStarterClass = true;
        PackEntry entry;
        entry.source = file;
        entry.added = false;
        splitPath(file, &entry.folder, &entry.name);
        result.entries.push_back(entry);
        unpacked.push_back(backSlashed(file));
    }
    if (!hasControl) {
        *error = "the package folder holds no qiv.control";
        return false;
    }

    struct Added {
        const std::string *source;
        const char *name;
        bool program;
    } added[] = {{&parts.installer, InstallerFilename, true}, {&parts.cleanup, CleanupProgramFilename, true},
                 {&parts.testClass, TestJvmFilename, false}, {&parts.starterClass, StarterClassFilename, false}};
    for (const Added &part : added) {
        if (std::string(part.name) == TestJvmFilename && hasTestClass)
            continue;
        if (std::string(part.name) == StarterClassFilename && (hasStarterClass || part.source->empty()))
            continue;
        PackEntry entry;
        entry.source = *part.source;
        entry.added = true;
        entry.program = part.program;
        entry.name = part.name;
        result.entries.push_back(entry);
        unpacked.push_back(part.name);
    }

    if (!parts.runtimeArchive.empty()) {
        const std::string &place = parts.runtimeArchivePlace;
        std::string path = place;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::string reason;
        if (!isWindowsPath(path, &reason)) {
            *error = "the runtime archive's name \"" + place + "\" cannot go to Windows: " + reason;
            return false;
        }
        for (const Added &part : added)
            if (foldCase(path) == foldCase(part.name) || foldCase(path) == FirstWindowName) {
                *error = "the runtime archive cannot be named \"" + place + "\": tavrix-pack adds a file of that name";
                return false;
            }
        if (seen.count(foldCase(path))) {
            *error = "the package folder already holds \"" + seen[foldCase(path)] +
                     "\", where the runtime archive goes; remove it or name the archive otherwise";
            return false;
        }
        // its folders, parents first, where the package has none
        for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1))
            if (!seen.count(foldCase(path.substr(0, at)))) {
                seen[foldCase(path.substr(0, at))] = path.substr(0, at);
                result.folders.push_back(backSlashed(path.substr(0, at)));
            }
        PackEntry entry;
        entry.source = parts.runtimeArchive;
        entry.added = true;
        entry.program = true;
        entry.inPayload = parts.runtimeInPayload && !parts.firstWindow.empty();
        splitPath(path, &entry.folder, &entry.name);
        result.entries.push_back(entry);
        unpacked.push_back(backSlashed(path));
    }

    result.manifest = packManifest(unpacked, parts.runtimeArchive.empty() ? 0 : parts.runtimeBytes);
    if (!seen.count("meta-inf"))
        result.folders.push_back("META-INF");
    *plan = result;
    return true;
}
