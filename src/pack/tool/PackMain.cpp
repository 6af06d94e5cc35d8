// tavrix-pack: turns a package folder into one setup program (or its NSIS
// script) with installer.exe, cleanup.exe, TestJvm.class and the manifest,
// signed and named when the author asks for it.
//
// One run is a row of phases over one PackRun: the package folder and the
// output's names, the identity and the signing (checked before any work),
// the control file, the checker's rules, the added parts, the runtime
// archive, the plan, the output's place, the staging, the signing of the
// added programs, then the script alone (--nsi-only) or makensis, the setup
// program's own signature and its publication. A phase that fails says why
// in error and the run stops there; the staging folders go by themselves.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/CheckReport.h"
#include "check/JarCheck.h"
#include "check/PackageCheck.h"
#include "check/RuntimeRules.h"
#include "pack/ControlFileCheck.h"
#include "pack/PackOptions.h"
#include "pack/PackPlan.h"
#include "pack/SetupIdentity.h"
#include "pack/SetupScript.h"
#include "pack/WingetManifest.h"
#include "pack/tool/PackFolder.h"
#include "pack/tool/RuntimeBuild.h"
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
    std::string wingetFolder;  // "" when no winget manifest is asked for
    std::string runtimeFolder; // "" when no runtime is packed
    RuntimeFacts runtimeFacts = {};
    std::string archivePlace;  // the runtime archive's place (jvmSelfExtractor)
    std::string runtimeBelow;  // the folder below it that receives the runtime; "" for none
    bool startsThroughStarter = false;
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

static int fail(const std::string &message)
{
    fprintf(stderr, "tavrix-pack: %s\n", message.c_str());
    return 1;
}

static std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

static std::string nameOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// letters, digits, "-", "_" and "." stay; anything else becomes "_"
static void plainOnly(std::string *name)
{
    for (char &c : *name)
        if (!isPlainName(std::string("a") + c))
            c = '_';
}

// A setup program's script reads its files from "files" beside it in the
// staging folder; an --nsi-only script "x.nsi" from "x.files" and builds
// "x.exe", in plain letters.
static ScriptNames scriptNames(const std::string &outName, bool nsiOnly)
{
    if (!nsiOnly)
        return {"files", "setup.exe"};
    std::string stem = outName;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".nsi") == 0)
        stem.resize(stem.size() - 4);
    plainOnly(&stem);
    return {stem + ".files", stem + ".exe"};
}

// installer.exe or cleanup.exe for the chosen machine
static bool findProgram(const std::string &folder, const char *name, PackArch arch, std::string *path,
                        std::string *error)
{
    *path = folder + "/" + name;
    std::string bytes;
    if (!isFile(*path) || !readFileBytes(*path, &bytes)) {
        *error = *path + " is missing: build it first (scripts/build) or name its folder with --programs";
        return false;
    }
    unsigned wanted = arch == PackX64 ? 0x8664 : 0x14c;
    unsigned machine = peMachine(bytes);
    if (machine != wanted) {
        *error = *path + " is " + (machine == 0x14c ? "a 32-bit (x86) program" : machine == 0x8664 ? "a 64-bit (x64) program" : "no Windows program") +
                 ", not one for --arch " + (arch == PackX64 ? "x64" : "x86");
        return false;
    }
    return true;
}

// The package folder, and the names of what the run writes.
static bool takeFolder(PackRun *run, std::string *error)
{
    run->folder = fullPath(run->options.folder);
    if (run->folder.empty() || !isFolder(run->folder)) {
        *error = run->options.folder + " is no folder";
        return false;
    }
    if (run->folder == "/") {
        *error = "the root folder is no package folder";
        return false;
    }
    run->out = run->options.out.empty() ? defaultOutput(run->folder, run->options.nsiOnly) : run->options.out;
    run->names = scriptNames(nameOf(run->out), run->options.nsiOnly);
    return true;
}

// The name, version block and icon; the icon is staged beside the package's files.
static bool takeIdentity(PackRun *run, std::string *error)
{
    const SetupIdentity &identity = run->options.identity;
    if (!identity.icon.empty()) {
        if (!readFileBytes(identity.icon, &run->iconBytes)) {
            *error = "--icon " + identity.icon + " does not read";
            return false;
        }
        if (!isIconFile(run->iconBytes, error)) {
            *error = "--icon " + identity.icon + " " + *error;
            return false;
        }
    }
    std::string iconFile = run->iconBytes.empty() ? "" : run->names.filesFolder + "/icon";
    return identityScriptLines(identity, nameOf(run->folder), iconFile, &run->identityLines, error);
}

// The signing, checked (and its password taken) before any work.
static bool takeSigning(PackRun *run, std::string *error)
{
    const PackOptions &options = run->options;
    std::string shownName = options.identity.name.empty() ? nameOf(run->folder) : options.identity.name;
    if (!prepareSigning(options.sign, shownName, &run->signing, error))
        return false;
    if (run->signing.way != SignNone && options.nsiOnly) {
        *error = "--nsi-only builds no program to sign: sign the setup program that makensis builds";
        return false;
    }
    return true;
}

// The winget manifest's options and folder.
static bool takeWinget(PackRun *run, std::string *error)
{
    const PackOptions &options = run->options;
    bool winget = !options.winget.folder.empty();
    if (!winget && (!options.winget.id.empty() || !options.winget.url.empty() || !options.winget.license.empty() ||
                    !options.winget.description.empty())) {
        *error = "--id, --url, --license and --description belong to --winget-manifest FOLDER";
        return false;
    }
    if (!winget)
        return true;
    if (options.nsiOnly) {
        *error = "--nsi-only builds no program for a winget manifest to name";
        return false;
    }
    if (!checkWingetOptions(options.winget, options.identity, error))
        return false;
    run->wingetFolder = fullPath(options.winget.folder);
    if (run->wingetFolder.empty() || !isFolder(run->wingetFolder)) {
        *error = "--winget-manifest " + options.winget.folder + " is no folder";
        return false;
    }
    return true;
}

// The control file, read as the bootstrapper reads it; the runtime folder.
static bool checkControlAndRuntime(PackRun *run, std::string *error)
{
    int keys = 0;
    if (!readPackageControl(run->folder + "/qiv.control", &keys, error))
        return false;
    if (run->options.runtime.empty())
        return true;
    run->runtimeFolder = fullPath(run->options.runtime);
    if (run->runtimeFolder.empty() || !isFolder(run->runtimeFolder)) {
        *error = "the runtime " + run->options.runtime + " is no folder";
        return false;
    }
    return true;
}

// The package checker's rules (with the runtime's): errors stop the
// packing, warnings are shown.
static bool checkPackageRules(PackRun *run, std::string *error)
{
    PackageFiles runtimeFiles;
    RuntimeCheckSetting runtimeSetting = {&runtimeFiles, run->options.runtime.c_str(), run->options.arch == PackX64};
    CheckOptions checkOptions = {};
    checkOptions.packSource = 1;
    checkOptions.standardUser = run->options.runAs == RunAsUser;
    if (!run->runtimeFolder.empty()) {
        folderPackageFiles(run->runtimeFolder.c_str(), &runtimeFiles);
        checkOptions.runtime = &runtimeSetting;
        checkOptions.runtimeFacts = &run->runtimeFacts;
    }
    PackageCheck check;
    checkPackage(run->folder.c_str(), &check, &checkOptions);
    bool checkFailed = check.errors > 0;
    if (check.errors > 0 || check.warnings > 0)
        writeCheckText(stderr, &check);
    char archivePlace[5001], runtimeBelow[5001];
    runtimeArchiveRule(keyValueOf(&check, "jvmSelfExtractor"), archivePlace, sizeof archivePlace);
    runtimeHomeRule(keyValueOf(&check, "jvmHomeDir"), runtimeBelow, sizeof runtimeBelow);
    run->archivePlace = archivePlace;
    run->runtimeBelow = runtimeBelow;
    run->startsThroughStarter = namesStarterClass(keyValueOf(&check, "loaderJavaCommand"));
    releasePackageCheck(&check);
    if (checkFailed)
        *error = "the package check found errors (above); nothing was built";
    return !checkFailed;
}

static bool listFolder(PackRun *run, std::string *error)
{
    return listPackageFolder(run->folder, &run->content, error);
}

// The added parts of the chosen machine.
static bool findAddedParts(PackRun *run, std::string *error)
{
    const PackOptions &options = run->options;
    PackAddedParts &parts = run->parts;
    std::string dist = folderOf(programFolder());
    std::string programs = options.programs.empty() ? dist + "/" + (options.arch == PackX64 ? "x64" : "x86")
                                                    : fullPath(options.programs);
    if (programs.empty()) {
        *error = options.programs + " does not exist (--programs names the folder of installer.exe and cleanup.exe)";
        return false;
    }
    if (!findProgram(programs, "installer.exe", options.arch, &parts.installer, error) ||
        !findProgram(programs, "cleanup.exe", options.arch, &parts.cleanup, error))
        return false;
    parts.testClass = dist + "/java/TestJvm.class";
    if (run->startsThroughStarter)
        parts.starterClass = dist + "/java/" + StarterClassFilename;
    // the first window: always beside the built programs; a --programs
    // folder without one makes a setup program that shows none
    if (options.programs.empty() || isFile(programs + "/" + FirstWindowName))
        return findProgram(programs, FirstWindowName, options.arch, &parts.firstWindow, error);
    return true;
}

// The runtime archive, built once and then carried like the other programs.
static bool buildRuntime(PackRun *run, std::string *error)
{
    if (run->runtimeFolder.empty())
        return true;
    RuntimeCompression compression = RuntimeStored;
    const char *chosen = getenv("TAVRIX_RUNTIME_COMPRESSION"); // for measuring the choice only
    if (chosen && *chosen && !runtimeCompressionOf(chosen, &compression)) {
        *error = std::string("TAVRIX_RUNTIME_COMPRESSION is stored, zlib or lzma, not ") + chosen;
        return false;
    }
    RuntimeBuild runtime;
    bool built =
        buildRuntimeArchive(run->runtimeFolder, run->runtimeBelow, run->options.arch, compression, &runtime, error);
    run->runtimeStaging.own(runtime.staging); // "" after a failure, which leaves nothing behind
    if (!built)
        return false;
    run->parts.runtimeArchive = runtime.archive;
    run->parts.runtimeArchivePlace = run->archivePlace;
    printf("tavrix-pack: runtime %s: version %s, launchers for %s, %zu files, %llu bytes, as %s%s%s\n",
           run->runtimeFolder.c_str(), run->runtimeFacts.version, run->runtimeFacts.machineName, runtime.files,
           runtime.runtimeBytes, run->archivePlace.c_str(), run->runtimeBelow.empty() ? "" : " writing into .\\",
           run->runtimeBelow.c_str());
    return true;
}

// The plan, and the added classes it needs on this machine.
static bool planFiles(PackRun *run, std::string *error)
{
    if (!planPackage(run->content, run->parts, &run->plan, error))
        return false;
    const PackAddedParts &parts = run->parts;
    bool addsTestClass = false;
    for (const PackEntry &entry : run->plan.entries)
        if (entry.added && entry.source == parts.testClass)
            addsTestClass = true;
    if (addsTestClass && !isFile(parts.testClass)) {
        *error = parts.testClass + " is missing: build it first (scripts/build)";
        return false;
    }
    if (!parts.starterClass.empty() && !isFile(parts.starterClass)) {
        *error = parts.starterClass + " is missing: build it first (scripts/build)";
        return false;
    }
    return true;
}

// The output's full path: in an existing folder, outside the package folder.
static bool placeOutput(PackRun *run, std::string *error)
{
    std::string outFolder = fullPath(folderOf(run->out));
    if (outFolder.empty() || !isFolder(outFolder)) {
        *error = "the folder of " + run->out + " does not exist";
        return false;
    }
    run->out = outFolder + "/" + nameOf(run->out);
    if (run->out.compare(0, run->folder.size() + 1, run->folder + "/") == 0) {
        *error = run->out + " lies inside the package folder";
        return false;
    }
    return true;
}

// The folder of the files the script reads: beside the script (--nsi-only,
// kept) or in a staging folder under the temporary folder that goes
// afterwards.
static bool makeStaging(PackRun *run, std::string *error)
{
    if (run->options.nsiOnly) {
        std::string staging = folderOf(run->out) + "/" + run->names.filesFolder;
        if (isFolder(staging)) {
            // an earlier run's files go; a folder holding anything else stays
            if (!isStagingFolder(staging)) {
                *error = staging + " exists and holds other files; remove it or choose another --out";
                return false;
            }
            removeTree(staging);
        }
        if (mkdir(staging.c_str(), 0755) != 0) {
            *error = staging + " cannot be made";
            return false;
        }
        run->staging.own(staging, true);
        run->filesPath = staging;
        return true;
    }
    std::string staging = makeStagingFolder();
    if (staging.empty()) {
        *error = "no staging folder under the temporary folder";
        return false;
    }
    run->staging.own(staging);
    run->filesPath = staging + "/" + run->names.filesFolder;
    if (mkdir(run->filesPath.c_str(), 0700) != 0) {
        *error = "no staging folder under the temporary folder";
        return false;
    }
    return true;
}

// One entry of the plan in its staged place: a copy beside an --nsi-only
// script and of each program to sign, a link otherwise.
static bool stageEntry(PackRun *run, size_t index, const std::string &signFolder, std::string *error)
{
    const PackEntry &entry = run->plan.entries[index];
    std::string source = entry.added ? entry.source : run->folder + "/" + entry.source;
    std::string target = run->filesPath + "/" + stagedName(index + 1);
    bool toSign = entry.program && run->signing.way != SignNone;
    if (toSign) {
        run->toSign.push_back({{signFolder + "/" + entry.name, entry.name}, target});
        target = run->toSign.back().target.path;
    }
    bool staged;
    if (run->options.nsiOnly || toSign) {
        std::string bytes;
        staged = readFileBytes(source, &bytes) && writeFileBytes(target, bytes);
    } else {
        staged = symlink(source.c_str(), target.c_str()) == 0;
    }
    if (!staged)
        *error = source + " cannot be staged";
    return staged;
}

// The manifest, the icon and every entry of the plan; the added programs to
// sign go to a folder of their own.
static bool stageFiles(PackRun *run, std::string *error)
{
    std::string signFolder = run->staging.path() + "/programs";
    if (!writeFileBytes(run->filesPath + "/manifest", run->plan.manifest) ||
        (!run->iconBytes.empty() && !writeFileBytes(run->filesPath + "/icon", run->iconBytes)) ||
        (run->signing.way != SignNone && mkdir(signFolder.c_str(), 0700) != 0)) {
        *error = "the manifest cannot be written";
        return false;
    }
    for (size_t i = 0; i < run->plan.entries.size(); i++)
        if (!stageEntry(run, i, signFolder, error))
            return false;
    return true;
}

// The added programs are signed before they are packed.
static bool signPrograms(PackRun *run, std::string *error)
{
    std::vector<ProgramToSign> &programs = run->toSign;
    // firstwindow.exe, first in the plan, is signed after the others: a
    // signer's refusal names installer.exe first, as it always has
    if (!programs.empty() && programs[0].target.label == FirstWindowName)
        std::rotate(programs.begin(), programs.begin() + 1, programs.end());
    if (run->signing.way != SignNone && run->signing.options.timestamp.empty())
        fprintf(stderr, "tavrix-pack: note: no --timestamp: the signatures carry no time stamp, so Windows stops "
                        "trusting them when the certificate expires\n");
    std::vector<SignTarget> targets;
    for (const ProgramToSign &program : programs)
        targets.push_back(program.target);
    bool signedAll = signFiles(run->signing, targets, error);
    for (size_t i = 0; signedAll && i < programs.size(); i++) {
        signedAll = rename(programs[i].target.path.c_str(), programs[i].stagedPath.c_str()) == 0;
        if (!signedAll)
            *error = "the signed " + programs[i].target.label + " cannot be staged";
    }
    if (!signedAll)
        *error += "\nnothing was built";
    return signedAll;
}

// What the unpack writes, for the first window's bar.
static bool countPayload(PackRun *run, std::string *)
{
    PackPlan &plan = run->plan;
    plan.payloadBytes = plan.manifest.size();
    for (size_t i = 0; i < plan.entries.size(); i++) {
        struct stat staged;
        if (stat((run->filesPath + "/" + stagedName(i + 1)).c_str(), &staged) == 0)
            plan.payloadBytes += (unsigned long long)staged.st_size;
    }
    return true;
}

static std::string scriptText(const PackRun *run)
{
    return "\xEF\xBB\xBF" + setupScript(run->plan, run->options.arch, run->names.filesFolder, run->names.setupName,
                                        run->identityLines, run->options.runAs);
}

static const char *archName(const PackRun *run)
{
    return run->options.arch == PackX64 ? "x64" : "x86";
}

// --nsi-only: the script beside its files, for the author's own makensis.
static bool writeScriptOnly(PackRun *run, std::string *error)
{
    if (!writeFileBytes(run->out, scriptText(run))) {
        *error = run->out + " cannot be written";
        return false;
    }
    printf("tavrix-pack: wrote %s and %s/ (%s, %zu files); makensis %s builds %s\n", run->out.c_str(),
           run->staging.path().c_str(), archName(run), run->plan.entries.size() + 1, nameOf(run->out).c_str(),
           run->names.setupName.c_str());
    return true;
}

// makensis builds the setup program in the staging folder; it is signed
// last, once it holds everything.
static bool buildSetup(PackRun *run, std::string *error)
{
    std::string script = run->staging.path() + "/setup.nsi";
    if (!writeFileBytes(script, scriptText(run))) {
        *error = script + " cannot be written";
        return false;
    }
    std::string output;
    if (!runMakensis(script, &output)) {
        if (output.find("makensis cannot run") != std::string::npos) {
            *error = "makensis cannot run: install Debian's nsis package (apt-get install nsis)";
            return false;
        }
        fprintf(stderr, "%s", output.c_str());
        *error = "makensis failed";
        return false;
    }
    if (!signFile(run->signing, run->staging.path() + "/" + run->names.setupName, error, nameOf(run->out))) {
        *error += "\nnothing was built";
        return false;
    }
    return true;
}

// The setup program in its place, written whole beside it first.
static bool publishSetup(PackRun *run, std::string *error)
{
    std::string partial = run->out + ".part";
    bool copied = readFileBytes(run->staging.path() + "/" + run->names.setupName, &run->setupBytes) &&
                  writeFileBytes(partial, run->setupBytes);
    run->staging.removeNow();
    if (!copied || chmod(partial.c_str(), 0755) != 0 || rename(partial.c_str(), run->out.c_str()) != 0) {
        unlink(partial.c_str());
        *error = run->out + " cannot be written";
        return false;
    }
    bool signs = run->signing.way != SignNone;
    printf("tavrix-pack: wrote %s (%s, %zu files, %zu bytes%s%s)\n", run->out.c_str(), archName(run),
           run->plan.entries.size() + 1, run->setupBytes.size(),
           !signs                           ? ""
           : run->parts.runtimeArchive.empty() ? ", signed with installer.exe and cleanup.exe"
                                               : ", signed with installer.exe, cleanup.exe and the runtime archive",
           run->parts.firstWindow.empty() ? ""
           : !signs                        ? "; shows its first window at once"
                                           : "; shows its first window at once (firstwindow.exe signed too)");
    return true;
}

// The three winget manifest files of the setup program just written (its
// hash given), each written whole beside its final name first.
static bool writeWingetManifests(PackRun *run, std::string *error)
{
    if (run->wingetFolder.empty())
        return true;
    const PackOptions &options = run->options;
    WingetPackage package = {options.winget, options.identity, options.arch, options.runAs,
                             sha256Hex(run->setupBytes)};
    for (const WingetFile &file : wingetManifests(package)) {
        std::string path = run->wingetFolder + "/" + file.name, partial = path + ".part";
        if (!writeFileBytes(partial, file.text) || rename(partial.c_str(), path.c_str()) != 0) {
            unlink(partial.c_str());
            *error = path + " cannot be written";
            return false;
        }
        printf("tavrix-pack: wrote %s\n", path.c_str());
    }
    if (options.winget.license.empty())
        fprintf(stderr, "tavrix-pack: note: the winget manifest says License \"%s\": give --license\n",
                WingetDefaultLicense);
    return true;
}

static bool runPhases(PackRun *run, const PackPhase *phases, size_t count, std::string *error)
{
    for (size_t i = 0; i < count; i++)
        if (!phases[i](run, error))
            return false;
    return true;
}

int main(int argc, char **argv)
{
    PackRun run;
    std::string error;
    if (!parsePackOptions(argc, argv, &run.options, &error)) {
        fprintf(stderr, "tavrix-pack: %s\n%s", error.c_str(), PackUsage);
        return 2;
    }
    if (run.options.help) {
        fputs(PackUsage, stdout);
        return 0;
    }
    static const PackPhase Staged[] = {
        takeFolder,     takeIdentity,      takeSigning, takeWinget, // the options, checked before any work
        checkControlAndRuntime, checkPackageRules, listFolder,      // the package
        findAddedParts, buildRuntime,      planFiles,   placeOutput, // what goes in, and where
        makeStaging,    stageFiles,        signPrograms, countPayload, // the files the script reads
    };
    static const PackPhase ScriptOnly[] = {writeScriptOnly};
    static const PackPhase Setup[] = {buildSetup, publishSetup, writeWingetManifests};
    bool done = runPhases(&run, Staged, sizeof Staged / sizeof Staged[0], &error) &&
                (run.options.nsiOnly ? runPhases(&run, ScriptOnly, 1, &error)
                                     : runPhases(&run, Setup, sizeof Setup / sizeof Setup[0], &error));
    return done ? 0 : fail(error);
}
