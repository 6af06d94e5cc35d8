// One run of tavrix-pack: the state its phases fill in turn, and the phases.
// Each phase takes the run and returns false with error set when the run
// must stop; the staging folders in the run remove themselves when it ends.
// The checks (PackChecks.cpp) come before the work (PackBuild.cpp), except
// the plan's, which needs the runtime archive built.
#ifndef TAVRIX_PACK_TOOL_PACKRUN_H
#define TAVRIX_PACK_TOOL_PACKRUN_H

#include <string>
#include <vector>

#include "check/RuntimeCheck.h"
#include "pack/PackOptions.h"
#include "pack/PackPlan.h"
#include "pack/tool/PackFolder.h"
#include "pack/tool/Signing.h"

// The names the output gives the script's files: the folder of the staged
// files (relative to the script) and the setup program makensis builds.
struct ScriptNames {
    std::string filesFolder;
    std::string setupName;
};

// One added program to sign: signed in the signing folder under its own name
// (a signer may go by the name's ending), then moved to its staged place.
struct ProgramToSign {
    SignTarget target;
    std::string stagedPath;
};

// Everything one run learns and makes, phase by phase.
struct PackRun {
    PackOptions options;
    std::string folder;        // the package folder (full path)
    std::string out;           // the setup program or the script (full path once placed)
    ScriptNames names;
    std::string iconBytes;     // the --icon file; "" for none
    std::string identityLines; // Name, Caption, the version block and the Icon line
    SignSettings signing;
    std::string wingetFolder;  // "" when no winget manifest is asked for; made when missing
    std::string runtimeFolder; // "" when no runtime is packed
    RuntimeFacts runtimeFacts = {};
    std::string controlCopy;   // the package's qiv.control when it differs from the author's; "" for the same
    std::string archivePlace;  // the runtime archive's place (jvmSelfExtractor)
    std::string runtimeBelow;  // the folder below it that receives the runtime; "" for none
    bool startsThroughStarter = false;
    bool wizardResult = false; // "wizardResult=exitcode": the wizard's exit code is the install's
    PackFolderContent content;
    PackAddedParts parts;
    StagingFolder runtimeStaging; // where the runtime archive is built
    PackPlan plan;
    StagingFolder staging;     // the files the script reads (kept beside an --nsi-only script)
    std::string filesPath;     // the folder of the staged files
    std::vector<ProgramToSign> toSign;
    std::string setupBytes;    // the setup program as published
};

typedef bool (*PackPhase)(PackRun *run, std::string *error);

// The checks, in the order a run takes them.
bool takeFolder(PackRun *run, std::string *error);             // the package folder; the output's names
bool takeIdentity(PackRun *run, std::string *error);           // --name, --version, --icon, ...
bool takeSigning(PackRun *run, std::string *error);            // the signing options and password
bool takeWinget(PackRun *run, std::string *error);             // --winget-manifest and its options
bool checkControlAndRuntime(PackRun *run, std::string *error); // qiv.control; the --runtime folder
bool checkPackageRules(PackRun *run, std::string *error);      // the package checker's rules
bool listFolder(PackRun *run, std::string *error);             // the package folder's files and folders
bool findAddedParts(PackRun *run, std::string *error);         // installer.exe, cleanup.exe, ... of the machine
// The work.
bool buildRuntime(PackRun *run, std::string *error);           // the runtime archive, when --runtime
// The checks that need the parts.
bool planFiles(PackRun *run, std::string *error);              // the plan and the added classes it needs
bool placeOutput(PackRun *run, std::string *error);            // the output's folder
// The rest of the work.
bool makeStaging(PackRun *run, std::string *error);            // the folder of the script's files
bool stageFiles(PackRun *run, std::string *error);             // the manifest, the icon, every entry
bool signPrograms(PackRun *run, std::string *error);           // the added programs, before packing
bool countPayload(PackRun *run, std::string *error);           // the bytes the unpack writes
bool writeScriptOnly(PackRun *run, std::string *error);        // --nsi-only: the script
bool buildSetup(PackRun *run, std::string *error);             // makensis; the setup program signed
bool publishSetup(PackRun *run, std::string *error);           // the setup program in its place
bool writeWingetManifests(PackRun *run, std::string *error);   // the winget manifest, when asked for

#endif
