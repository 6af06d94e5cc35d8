#include "pack/RuntimeArchive.h"

#include <algorithm>

#include "pack/NsisText.h"
#include "pack/WindowsName.h"

static_assert(RuntimeArchiveFailedCode == 2, "the script's failure handler sets 2");

static std::string backSlashed(const std::string &path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

// "$home" or "$home\<path>", quoted; path: back-slash separated, checked names
static std::string homePath(const std::string &path)
{
    if (path.empty())
        return "\"$home\"";
    std::string quoted;
    nsisQuote(path, &quoted); // checked names: always quotable
    return "\"$home\\" + quoted.substr(1);
}

std::vector<std::string> runtimeArchiveFiles(const PackFolderContent &runtime)
{
    std::vector<std::string> files(runtime.files);
    std::sort(files.begin(), files.end());
    return files;
}

bool runtimeCompressionOf(const std::string &name, RuntimeCompression *compression)
{
    if (name == "stored")
        *compression = RuntimeStored;
    else if (name == "zlib")
        *compression = RuntimeZlib;
    else if (name == "lzma")
        *compression = RuntimeLzma;
    else if (name == "lzma-files")
        *compression = RuntimeLzmaFiles;
    else
        return false;
    return true;
}

static const char *compressorLines(RuntimeCompression compression)
{
    switch (compression) {
    case RuntimeZlib:
        return "SetCompressor zlib\n";
    case RuntimeLzma:
        return "SetCompressor /SOLID lzma\n";
    case RuntimeLzmaFiles:
        return "SetCompressor lzma\n";
    case RuntimeStored:
        break;
    }
    return "SetCompress off\n";
}

// The fixed part before the folders: settings, the target folder and the
// failure handler's start.
static const char ArchiveHead[] = R"(Unicode true
CRCCheck on
Name "Tavrix Runtime"
SilentInstall silent
RequestExecutionLevel user
AllowSkipFiles off
SetOverwrite on

Var home

Function .onInit
  ; the folder the archive was started in receives the runtime
  GetFullPathName $home "."
FunctionEnd
)";

bool runtimeArchiveScript(const RuntimeArchiveInput &input, const std::string &filesFolder,
                          const std::string &outFile, std::string *script, std::string *error)
{
    std::vector<std::string> files = runtimeArchiveFiles(input.runtime);
    std::vector<std::string> folders(input.runtime.folders);
    std::sort(folders.begin(), folders.end());
    for (const std::vector<std::string> *list : {&folders, &files})
        for (const std::string &path : *list) {
            std::string reason;
            if (!isWindowsPath(path, &reason)) {
                *error = "the runtime's \"" + path + "\" cannot go to Windows: " + reason;
                return false;
            }
        }
    std::string prefix = input.below.empty() ? "" : input.below + "\\";

    // the folders to make, parents first: the pieces of "below", then the runtime's
    std::vector<std::string> made;
    for (size_t at = input.below.find('\\'); at != std::string::npos; at = input.below.find('\\', at + 1))
        made.push_back(input.below.substr(0, at));
    if (!input.below.empty())
        made.push_back(input.below);
    for (const std::string &folder : folders)
        made.push_back(prefix + backSlashed(folder));

    std::string text = "; The runtime archive of an install package, written by tavrix-pack.\n";
    text += "Target " + std::string(nsisTarget(input.arch)) + "\nOutFile \"" + outFile + "\"\n";
    text += compressorLines(input.compression);
    // no file's time goes into the archive: the same runtime builds the same bytes
    text += "SetDateSave off\n";
    text += ArchiveHead;

    // on failure: every file this archive writes, then its folders, deepest
    // first and only when empty (a folder holding anything else stays)
    text += "\nFunction .onInstFailed\n  SetOutPath $home\n";
    for (size_t i = files.size(); i-- > 0;)
        text += "  Delete " + homePath(prefix + backSlashed(files[i])) + "\n";
    for (size_t i = made.size(); i-- > 0;)
        text += "  RMDir " + homePath(made[i]) + "\n";
    text += "  SetErrorLevel " + std::to_string(RuntimeArchiveFailedCode) + "\nFunctionEnd\n";

    text += "\nSection\n  ClearErrors\n";
    for (const std::string &folder : made)
        text += "  CreateDirectory " + homePath(folder) + "\n  IfErrors failed\n";
    std::string current = "\x01";
    for (size_t i = 0; i < files.size(); i++) {
        std::string file = backSlashed(files[i]);
        size_t slash = file.rfind('\\');
        std::string folder = prefix + (slash == std::string::npos ? "" : file.substr(0, slash));
        if (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        if (folder != current) {
            text += "  SetOutPath " + homePath(folder) + "\n  IfErrors failed\n";
            current = folder;
        }
        std::string target;
        nsisQuote("/oname=" + (slash == std::string::npos ? file : file.substr(slash + 1)), &target);
        text += "  File " + target + " \"" + filesFolder + "/f" + std::to_string(i + 1) + "\"\n";
    }
    text += "  SetOutPath $home\n  Return\n\nfailed:\n  Abort\nSectionEnd\n";
    *script = text;
    return true;
}
