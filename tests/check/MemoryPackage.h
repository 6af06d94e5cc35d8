// A package held in memory for the checker's tests and fuzz target: file
// names with "/" or "\" between folders, found without regard to letter
// case, as Windows finds them. Folders exist when a file lies below them.
// Test code only.
#ifndef TAVRIX_TESTS_MEMORYPACKAGE_H
#define TAVRIX_TESTS_MEMORYPACKAGE_H

#include <map>
#include <string>

#include "check/PackageFiles.h"

// A control file that starts no class reports no-loader-command; the cases
// about other keys get the demo's class on a line after theirs. Texts with a
// Ctrl-Z or CRs that are no line ends stay as they are (the line would not
// read as written).
inline std::string withLoaderCommand(const std::string &control)
{
    if (control.empty() || control.find("loaderJavaCommand") != std::string::npos ||
        control.find('\x1a') != std::string::npos || control.back() != '\n')
        return control;
    for (size_t at = control.find('\r'); at != std::string::npos; at = control.find('\r', at + 1))
        if (at + 1 >= control.size() || control[at + 1] != '\n')
            return control;
    return control + "loaderJavaCommand=tavrix.demo.Wizard\r\n";
}

class MemoryPackage {
public:
    std::map<std::string, std::string> files; // name -> bytes

    void add(const std::string &name, const std::string &bytes = std::string()) { files[name] = bytes; }
    void remove(const std::string &name) { files.erase(name); }

    PackageFiles reader()
    {
        PackageFiles result;
        result.context = this;
        result.probe = probe;
        result.read = read;
        return result;
    }

private:
    static std::string key(const std::string &name)
    {
        std::string result;
        for (char c : name)
            result += c == '\\' ? '/' : (char)tolower((unsigned char)c);
        return result;
    }

    static PackageEntry probe(void *context, const char *name)
    {
        const MemoryPackage *package = (const MemoryPackage *)context;
        if (!isPackageRelativeName(name))
            return PackageMissing;
        std::string wanted = key(name);
        for (const auto &file : package->files) {
            std::string have = key(file.first);
            if (have == wanted)
                return PackageFile;
            if (have.compare(0, wanted.size() + 1, wanted + "/") == 0)
                return PackageFolder;
        }
        return PackageMissing;
    }

    static PackageEntry read(void *context, const char *name, char **bytes, size_t *length)
    {
        *bytes = NULL;
        *length = 0;
        PackageEntry entry = probe(context, name);
        if (entry != PackageFile)
            return entry;
        const MemoryPackage *package = (const MemoryPackage *)context;
        for (const auto &file : package->files) {
            if (key(file.first) == key(name)) {
                *bytes = (char *)malloc(file.second.size() + 1);
                memcpy(*bytes, file.second.data(), file.second.size());
                *length = file.second.size();
            }
        }
        return PackageFile;
    }
};

#endif
