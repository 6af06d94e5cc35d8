// The Linux side of tavrix-pack: the package folder's content, files and
// folders on this machine, and the run of makensis.
#ifndef TAVRIX_PACK_TOOL_PACKFOLDER_H
#define TAVRIX_PACK_TOOL_PACKFOLDER_H

#include <string>

#include "pack/PackPlan.h"

// What a symbolic link below the folder is. A link the author made on the
// build machine can point anywhere (a key, a password file): packing its
// target ships that, so the package folder refuses links unless the author
// asks for them.
enum PackLinks {
    PackLinksRefused,      // every link is refused, naming the link and --follow-links
    PackFileLinksFollowed, // a link to a file packs the file it points to
};

// Every file and folder under root (relative paths). Symbolic links to files
// count as files when links says so; anything else that is neither file nor
// folder (a link to a folder, a device, a pipe) is refused with error set.
bool listPackageFolder(const std::string &root, PackLinks links, PackFolderContent *content, std::string *error);

// The folder part of a path ("." for a bare name, "/" for one at the root)
// and its last part.
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

// The full path of a file or folder without links, or "" when it does not exist.
std::string fullPath(const std::string &path);
bool isFolder(const std::string &path);
bool isFile(const std::string &path);
// The folder path and every missing folder above it, as "mkdir -p" makes
// them; true when path is a folder afterwards. A part that exists as
// anything but a folder stops it, with error set.
bool makeFolders(const std::string &path, std::string *error);
// The existing part nearest to path (path itself, or the closest folder
// above it that exists); "" for none.
std::string existingPartOf(const std::string &path);
bool readFileBytes(const std::string &path, std::string *bytes);
bool writeFileBytes(const std::string &path, const std::string &bytes);
// The folder that holds the running program.
std::string programFolder();

// A new, empty folder under the system's temporary folder (removed with
// removeTree).
std::string makeStagingFolder();
void removeTree(const std::string &path);

// A folder of this run that goes, with everything in it, when its owner
// goes: on every way out of the program, failures included. A kept folder
// (the files --nsi-only writes beside the script) stays.
class StagingFolder {
public:
    StagingFolder() = default;
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;
    ~StagingFolder() { removeNow(); }
    // Takes path (already made) into this object's care.
    void own(const std::string &path, bool kept = false);
    // Removes the folder at once, unless kept; the object then owns nothing.
    void removeNow();
    const std::string &path() const { return owned; }

private:
    std::string owned;
    bool kept = false;
};
// True when the folder holds only what --nsi-only writes there ("manifest",
// "f1", "f2", ..., "icon"), nothing else and no folder.
bool isStagingFolder(const std::string &path);

// Runs makensis on the script in its own folder; output: what makensis wrote.
// False when it could not run or failed, or (with the reason in output)
// when it is a makensis whose stub leaves its plug-in folder open to others
// (see pack/MakensisVersion.h).
bool runMakensis(const std::string &script, std::string *output);

#endif
