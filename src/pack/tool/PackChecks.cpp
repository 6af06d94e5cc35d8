// The checks of one run of tavrix-pack: the options, the package folder,
// the control file, the package checker's rules, the parts tavrix-pack adds,
// the plan and the output's place. None of them writes anything.
#include "pack/tool/PackRun.h"

#include "check/CheckReport.h"
#include "check/JarCheck.h"
#include "check/PackageCheck.h"
#include "check/RuntimeRules.h"
#include "control/ControlGrammar.h"
#include "pack/ControlFileCheck.h"
#include "pack/RuntimeRelease.h"
#include "pack/SetupIdentity.h"
#include "pack/SetupScript.h"
#include "pack/WingetManifest.h"
#include "package/PackageFileNames.h"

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
bool takeFolder(PackRun *run, std::string *error)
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
bool takeIdentity(PackRun *run, std::string *error)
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
bool takeSigning(PackRun *run, std::string *error)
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
bool takeWinget(PackRun *run, std::string *error)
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
    // A folder that is not there yet is made (with its parents) once the
    // setup program is written; what exists of the path must be folders.
    std::string existing = existingPartOf(options.winget.folder);
    if (existing.empty() || !isFolder(existing)) {
        *error = "--winget-manifest " + options.winget.folder + " is no folder" +
                 (existing.empty() || existing == options.winget.folder ? "" : ": " + existing + " is a file");
        return false;
    }
    run->wingetFolder = options.winget.folder;
    return true;
}

// The control file, read as the bootstrapper reads it; the runtime folder.
bool checkControlAndRuntime(PackRun *run, std::string *error)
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

// The runtime's release file, and the package's copy of the control file:
// one that names no jvmVersion gets the runtime's, so that the installer
// names the runtime's folder and registry key for its version (from an
// empty one it would make C:\jvm\jre\jre and the key ".0").
static bool nameRuntimeVersion(PackRun *run, std::string *error)
{
    if (run->runtimeFolder.empty())
        return true;
    std::string release;
    RuntimeRelease facts = {};
    if (!readFileBytes(run->runtimeFolder + "/" + RuntimeReleaseName, &release) ||
        !readRuntimeRelease(release.data(), release.size(), &facts))
        return true; // the check has said so already
    printf("tavrix-pack: runtime release: JAVA_VERSION %s, IMPLEMENTOR %s, OS_ARCH %s\n", facts.javaVersion,
           facts.implementor[0] ? facts.implementor : "(none)", facts.osArch[0] ? facts.osArch : "(none)");
    std::string control, copy;
    if (!readFileBytes(run->folder + "/qiv.control", &control)) {
        *error = run->folder + "/qiv.control cannot be read";
        return false;
    }
    if (controlWithJvmVersion(control, facts.javaVersion, &copy)) {
        run->controlCopy = copy;
        printf("tavrix-pack: qiv.control names no jvmVersion: the package's copy gets jvmVersion=%s, the "
               "runtime's (your file stays as it is)\n",
               facts.javaVersion);
    }
    return true;
}

// The package checker's rules (with the runtime's): errors stop the
// packing, warnings are shown.
bool checkPackageRules(PackRun *run, std::string *error)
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
    run->wizardResult = wizardResultAnswer(keyValueOf(&check, ControlKeys[ControlWizardResult]));
    releasePackageCheck(&check);
    if (checkFailed) {
        *error = "the package check found errors (above); nothing was built";
        return false;
    }
    return nameRuntimeVersion(run, error);
}

bool listFolder(PackRun *run, std::string *error)
{
    return listPackageFolder(run->folder, run->options.followLinks ? PackFileLinksFollowed : PackLinksRefused,
                             &run->content, error);
}

// The added parts of the chosen machine.
bool findAddedParts(PackRun *run, std::string *error)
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
    if (!findProgram(programs, InstallerFilename, options.arch, &parts.installer, error) ||
        !findProgram(programs, CleanupProgramFilename, options.arch, &parts.cleanup, error))
        return false;
    parts.testClass = dist + "/java/TestJvm.class";
    if (run->startsThroughStarter)
        parts.starterClass = dist + "/java/" + StarterClassFilename;
    // a setup program of makensis's (not an --nsi-only script) carries the
    // runtime archive after the stub's data, for the first window to take out
    parts.runtimeInPayload = !options.nsiOnly;
    // the first window: always beside the built programs; a --programs
    // folder without one makes a setup program that shows none
    if (options.programs.empty() || isFile(programs + "/" + FirstWindowName))
        return findProgram(programs, FirstWindowName, options.arch, &parts.firstWindow, error);
    return true;
}

// The plan, and the added classes it needs on this machine.
bool planFiles(PackRun *run, std::string *error)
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
bool placeOutput(PackRun *run, std::string *error)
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
