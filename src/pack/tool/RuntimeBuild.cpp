#include "pack/tool/RuntimeBuild.h"

#include <sys/stat.h>
#include <unistd.h>

#include "pack/tool/PackFolder.h"

static unsigned long long sizeOf(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (unsigned long long)info.st_size : 0;
}

bool buildRuntimeArchive(const std::string &runtimeFolder, const std::string &below, PackArch arch,
                         RuntimeCompression compression, RuntimeBuild *build, std::string *error)
{
    RuntimeArchiveInput input;
    // a runtime folder keeps taking the files its links point to
    if (!listPackageFolder(runtimeFolder, PackFileLinksFollowed, &input.runtime, error)) {
        *error = "the runtime " + runtimeFolder + ": " + *error;
        return false;
    }
    input.below = below;
    input.arch = arch;
    input.compression = compression;
    std::string script;
    if (!runtimeArchiveScript(input, "files", "runtime.exe", &script, error))
        return false;

    RuntimeBuild result;
    result.staging = makeStagingFolder();
    if (result.staging.empty() || mkdir((result.staging + "/files").c_str(), 0700) != 0) {
        if (!result.staging.empty())
            removeTree(result.staging);
        *error = "no staging folder under the temporary folder";
        return false;
    }
    std::vector<std::string> files = runtimeArchiveFiles(input.runtime);
    for (size_t i = 0; i < files.size(); i++) {
        std::string source = runtimeFolder + "/" + files[i];
        if (symlink(source.c_str(), (result.staging + "/files/f" + std::to_string(i + 1)).c_str()) != 0) {
            removeTree(result.staging);
            *error = source + " cannot be staged";
            return false;
        }
        result.runtimeBytes += sizeOf(source);
    }
    std::string scriptPath = result.staging + "/runtime.nsi";
    std::string output;
    if (!writeFileBytes(scriptPath, "\xEF\xBB\xBF" + script) || !runMakensis(scriptPath, &output)) {
        removeTree(result.staging);
        if (output.find("makensis cannot run") != std::string::npos)
            *error = "makensis cannot run: install Debian's nsis package (apt-get install nsis)";
        else
            *error = output + "makensis failed on the runtime archive";
        return false;
    }
    result.archive = result.staging + "/runtime.exe";
    result.files = files.size();
    *build = result;
    return true;
}
