// The Linux side of tavrix-pack: the package folder's content, files and
// folders on this machine, and the run of makensis.
#ifndef TAVRIX_PACK_TOOL_PACKFOLDER_H
#define TAVRIX_PACK_TOOL_PACKFOLDER_H

#include <string>

#include "pack/PackPlan.h"

// Every file and folder under root (relative paths). Symbolic links to files
// count as files; anything else that is neither file nor folder (a link to
// a folder, a device, a pipe) is refused with error set.
bool listPackageFolder(const std::string &root, PackFolderContent *content, std::string *error);

// The full path of a file or folder without links, or "" when it does not exist.
std::string fullPath(const std::string &path);
bool isFolder(const std::string &path);
bool isFile(const std::string &path);
bool readFileBytes(const std::string &path, std::string *bytes);
bool writeFileBytes(const std::string &path, const std::string &bytes);
// The folder that holds the running program.
std::string programFolder();

// A new, empty folder under the system's temporary folder (removed with
// removeTree).
std::string makeStagingFolder();
void removeTree(const std::string &path);
// True when the folder holds only what --nsi-only writes there ("manifest",
// "f1", "f2", ..., "icon"), nothing else and no folder.
bool isStagingFolder(const std::string &path);

// Runs makensis on the script in its own folder; output: what makensis wrote.
// False when it could not run or failed.
bool runMakensis(const std::string &script, std::string *output);

#endif
