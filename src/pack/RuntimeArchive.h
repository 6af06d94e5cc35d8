// The runtime archive: a silent, windowless program, built with makensis from
// a runtime folder, that writes the runtime's files into its current folder
// (or into a folder below it, for a package whose "jvmHomeDir" is ./jre),
// which is how the bootstrapper runs it. It ends with 0 only when every file
// was written; on any failure (a full disk, a file or folder refused) it
// deletes the files and the new folders it wrote and ends with
// RuntimeArchiveFailedCode. Platform-free.
#ifndef TAVRIX_PACK_RUNTIMEARCHIVE_H
#define TAVRIX_PACK_RUNTIMEARCHIVE_H

#include <string>
#include <vector>

#include "pack/PackPlan.h"
#include "pack/SetupScript.h"

enum { RuntimeArchiveFailedCode = 2 };

// How the archive holds the runtime. A setup program whose stub carries
// the archive as one of its files compresses it with LZMA, so a stored
// runtime is compressed exactly once there. A setup program that carries it
// after the stub's data (its payload) stores it as it is, so the archive
// compresses the runtime itself, with LZMA file by file (RuntimeLzmaFiles:
// each file written as it is decompressed, no copy of the runtime in the
// temporary folder first). RuntimeZlib and RuntimeLzma (solid) are kept to
// measure the choice (see docs/development.md).
enum RuntimeCompression { RuntimeStored, RuntimeZlib, RuntimeLzma, RuntimeLzmaFiles };

struct RuntimeArchiveInput {
    PackFolderContent runtime; // the runtime folder's files and folders ("/" between pieces)
    std::string below;         // folder below the current one, back slashes, "" for the folder itself
    PackArch arch;             // the NSIS stub: the archive runs beside installer.exe
    RuntimeCompression compression;
};

// The archive's script, or false with error set when a name of the runtime
// cannot go to Windows. Each file is read at build time from
// filesFolder/f<N> (N counting from 1 in the order of runtimeArchiveFiles);
// outFile and filesFolder must be plain names (see isPlainName).
bool runtimeArchiveScript(const RuntimeArchiveInput &input, const std::string &filesFolder,
                          const std::string &outFile, std::string *script, std::string *error);

// The runtime's files in the order the script reads them (sorted).
std::vector<std::string> runtimeArchiveFiles(const PackFolderContent &runtime);

// "stored", "zlib", "lzma", "lzma-files" and back; false for any other name.
bool runtimeCompressionOf(const std::string &name, RuntimeCompression *compression);

#endif
