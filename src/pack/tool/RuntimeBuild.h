// The Linux side of the runtime archive: lists the runtime folder, stages
// its files, runs makensis. One step of tavrix-pack of its own, so that the
// archive is a finished program (ready to be signed like installer.exe and
// cleanup.exe) before the setup program is staged.
#ifndef TAVRIX_PACK_TOOL_RUNTIMEBUILD_H
#define TAVRIX_PACK_TOOL_RUNTIMEBUILD_H

#include <string>

#include "pack/RuntimeArchive.h"

struct RuntimeBuild {
    std::string staging; // the build's own folder under the temporary folder (removeTree when done)
    std::string archive; // the built archive inside it
    size_t files = 0;    // the runtime's files
    unsigned long long runtimeBytes = 0;
};

// Builds the archive from the runtime folder (a full path). below: the
// folder below the archive's current one that receives the runtime (back
// slashes, "" for none). False with error set; nothing is left behind then.
bool buildRuntimeArchive(const std::string &runtimeFolder, const std::string &below, PackArch arch,
                         RuntimeCompression compression, RuntimeBuild *build, std::string *error);

#endif
