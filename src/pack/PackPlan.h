// What goes into a setup program: the author's files from the package
// folder, the programs tavrix-pack adds, and the manifest that tells the
// bootstrapper's clean-up which unpacked files to delete. Platform-free.
#ifndef TAVRIX_PACK_PACKPLAN_H
#define TAVRIX_PACK_PACKPLAN_H

#include <string>
#include <vector>

// The package folder as found: relative paths with "/" between pieces.
struct PackFolderContent {
    std::vector<std::string> files;
    std::vector<std::string> folders; // every folder, empty ones included
};

// Where the added parts come from on this machine.
struct PackAddedParts {
    std::string installer; // installer.exe of the chosen architecture
    std::string cleanup;   // cleanup.exe of the same
    std::string testClass; // TestJvm.class, added when the folder has none
    std::string starterClass; // TavrixStart.class, added when loaderJavaCommand names it and the folder has none; "" for none
    std::string firstWindow; // firstwindow.exe of the same machine; "" for none (no window while unpacking)
    std::string runtimeArchive;      // the archive built from a runtime folder; "" for none
    std::string runtimeArchivePlace; // its place in the package ("jvmSelfExtractor"), back slashes
    unsigned long long runtimeBytes = 0; // the bytes the archive writes when it runs
    unsigned long long runtimeFiles = 0; // the files it writes
    // The archive goes into the setup program's payload, after the stub's own
    // data (see firstwindow/SetupPayload.h), when the package has a first
    // window to take it out; otherwise it is one of the stub's files.
    bool runtimeInPayload = false;
};

// One file of the setup program.
struct PackEntry {
    std::string source; // the file on this machine (folder-relative for the author's files)
    bool added;         // one of the added parts (source is then a full path)
    bool program = false; // an added Windows program (installer.exe, cleanup.exe, firstwindow.exe, the
                          // runtime archive): signed, when the author signs, before it is packed
    std::string folder; // folder in the unpack folder, back-slash separated, "" for the top
    std::string name;   // its name there
    // Carried in the payload after the stub's data, and taken out by
    // firstwindow.exe; the rest are set by the packer once the file is staged.
    bool inPayload = false;
    unsigned long long payloadOffset = 0; // from the payload's start
    unsigned long long bytes = 0;
    std::string sha256; // the 32-byte digest
};

struct PackPlan {
    std::vector<std::string> folders; // back-slash separated, parents first
    std::vector<PackEntry> entries;
    std::string manifest;             // the text of META-INF\MANIFEST.MF
    // The bytes that the unpack writes (every entry and the manifest), for the
    // first window's bar; set by the packer once the files are staged.
    unsigned long long payloadBytes = 0;
    // The bytes of the entries carried after the stub's data, together.
    unsigned long long carriedBytes = 0;
};

// The first window's program in the unpack folder, always the plan's first
// entry when the package has one.
extern const char FirstWindowName[]; // "firstwindow.exe"

// The manifest's file: written by tavrix-pack, never taken from the folder.
extern const char PackManifestPath[]; // "META-INF/MANIFEST.MF"

// Builds the plan, or says in error why the folder cannot be packed: a name
// Windows cannot carry, two names that differ only in letter case, a file
// that tavrix-pack or the setup program writes itself (installer.exe,
// cleanup.exe, firstwindow.exe, startdir.txt, META-INF/MANIFEST.MF), no qiv.control, a file
// of the folder where the runtime archive goes.
bool planPackage(const PackFolderContent &content, const PackAddedParts &parts, PackPlan *plan,
                 std::string *error);

// The manifest's text for the unpacked files (back-slash separated): a
// "Name: " entry for each, except the files the bootstrapper needs until its
// clean-up program takes the whole folder (qiv.control, installer.exe), the
// top folder's *.log files (logs and trace switches that the bootstrapper
// copies to the start folder) and names with characters beyond ASCII (the
// bootstrapper reads the manifest in the machine's 8-bit code page, where such
// a name may turn into another file's name; the folder's removal takes them).
// With a packed runtime, its bytes go into the main section
// ("Tavrix-Runtime-Bytes"), for the status window's bar while it is installed,
// and its file count ("Tavrix-Runtime-Files", written when not 0): with both
// the installer checks the unpacked runtime whole before it takes it.
std::string packManifest(const std::vector<std::string> &unpackedFiles, unsigned long long runtimeBytes = 0,
                         unsigned long long runtimeFiles = 0);

#endif
