// tavrix-pack: turns a package folder into one setup program (or its NSIS
// script) with installer.exe, cleanup.exe, TestJvm.class and the manifest,
// signed and named when the author asks for it.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/PackageCheck.h"
#include "check/CheckReport.h"
#include "pack/ControlFileCheck.h"
#include "pack/PackOptions.h"
#include "pack/PackPlan.h"
#include "pack/SetupIdentity.h"
#include "pack/SetupScript.h"
#include "pack/WingetManifest.h"
#include "pack/tool/PackFolder.h"
#include "pack/tool/RuntimeBuild.h"
#include "pack/tool/Signing.h"
#include "check/RuntimeRules.h"
#include "check/JarCheck.h"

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

// letters, digits, "-", "_" and "." stay; anything else becomes "_"
static void plainOnly(std::string *name)
{
    for (char &c : *name)
        if (!isPlainName(std::string("a") + c))
            c = '_';
}

// The three winget manifest files of the setup program just written (its
// hash given), each written whole beside its final name first.
static bool writeWingetManifests(const PackOptions &options, const std::string &folder, const std::string &hash)
{
    WingetPackage package = {options.winget, options.identity, options.arch, options.runAs, hash};
    for (const WingetFile &file : wingetManifests(package)) {
        std::string path = folder + "/" + file.name, partial = path + ".part";
        if (!writeFileBytes(partial, file.text) || rename(partial.c_str(), path.c_str()) != 0) {
            unlink(partial.c_str());
            fail(path + " cannot be written");
            return false;
        }
        printf("tavrix-pack: wrote %s\n", path.c_str());
    }
    if (options.winget.license.empty())
        fprintf(stderr, "tavrix-pack: note: the winget manifest says License \"%s\": give --license\n",
                WingetDefaultLicense);
    return true;
}

int main(int argc, char **argv)
{
    PackOptions options;
    std::string error;
    if (!parsePackOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "tavrix-pack: %s\n%s", error.c_str(), PackUsage);
        return 2;
    }
    if (options.help) {
        fputs(PackUsage, stdout);
        return 0;
    }

    std::string folder = fullPath(options.folder);
    if (folder.empty() || !isFolder(folder))
        return fail(options.folder + " is no folder");
    if (folder == "/")
        return fail("the root folder is no package folder");

    // the name, version block and icon; the signing (checked before any work)
    std::string identityLines, iconBytes;
    if (!options.identity.icon.empty()) {
        if (!readFileBytes(options.identity.icon, &iconBytes))
            return fail("--icon " + options.identity.icon + " does not read");
        if (!isIconFile(iconBytes, &error))
            return fail("--icon " + options.identity.icon + " " + error);
    }
    std::string shownName = options.identity.name.empty() ? nameOf(folder) : options.identity.name;
    if (!identityScriptLines(options.identity, nameOf(folder), "", &identityLines, &error))
        return fail(error);
    SignSettings signing;
    if (!prepareSigning(options.sign, shownName, &signing, &error))
        return fail(error);
    if (signing.way != SignNone && options.nsiOnly)
        return fail("--nsi-only builds no program to sign: sign the setup program that makensis builds");
    bool winget = !options.winget.folder.empty();
    if (!winget && (!options.winget.id.empty() || !options.winget.url.empty() || !options.winget.license.empty() ||
                    !options.winget.description.empty()))
        return fail("--id, --url, --license and --description belong to --winget-manifest FOLDER");
    if (winget && options.nsiOnly)
        return fail("--nsi-only builds no program for a winget manifest to name");
    if (winget && !checkWingetOptions(options.winget, options.identity, &error))
        return fail(error);
    std::string wingetFolder = winget ? fullPath(options.winget.folder) : "";
    if (winget && (wingetFolder.empty() || !isFolder(wingetFolder)))
        return fail("--winget-manifest " + options.winget.folder + " is no folder");

    // the control file, read as the bootstrapper reads it
    int keys = 0;
    if (!readPackageControl(folder + "/qiv.control", &keys, &error))
        return fail(error);

    // the runtime to pack as the package's own JVM, if any
    std::string runtimeFolder;
    if (!options.runtime.empty()) {
        runtimeFolder = fullPath(options.runtime);
        if (runtimeFolder.empty() || !isFolder(runtimeFolder))
            return fail("the runtime " + options.runtime + " is no folder");
    }
    PackageFiles runtimeFiles;
    RuntimeCheckSetting runtimeSetting = {&runtimeFiles, options.runtime.c_str(), options.arch == PackX64};
    RuntimeFacts runtimeFacts = {};

    // the package checker's rules (with the runtime's): errors stop the
    // packing, warnings are shown
    CheckOptions checkOptions = {};
    checkOptions.packSource = 1;
    checkOptions.standardUser = options.runAs == RunAsUser;
    if (!runtimeFolder.empty()) {
        folderPackageFiles(runtimeFolder.c_str(), &runtimeFiles);
        checkOptions.runtime = &runtimeSetting;
        checkOptions.runtimeFacts = &runtimeFacts;
    }
    PackageCheck check;
    checkPackage(folder.c_str(), &check, &checkOptions);
    bool checkFailed = check.errors > 0;
    if (check.errors > 0 || check.warnings > 0)
        writeCheckText(stderr, &check);
    char archivePlace[5001], runtimeBelow[5001];
    runtimeArchiveRule(keyValueOf(&check, "jvmSelfExtractor"), archivePlace, sizeof archivePlace);
    runtimeHomeRule(keyValueOf(&check, "jvmHomeDir"), runtimeBelow, sizeof runtimeBelow);
    bool startsThroughStarter = namesStarterClass(keyValueOf(&check, "loaderJavaCommand"));
    releasePackageCheck(&check);
    if (checkFailed)
        return fail("the package check found errors (above); nothing was built");

    PackFolderContent content;
    if (!listPackageFolder(folder, &content, &error))
        return fail(error);

    // the added parts of the chosen machine
    std::string dist = folderOf(programFolder());
    std::string programs = options.programs.empty() ? dist + "/" + (options.arch == PackX64 ? "x64" : "x86")
                                                    : fullPath(options.programs);
    if (programs.empty())
        return fail(options.programs + " does not exist (--programs names the folder of installer.exe and cleanup.exe)");
    PackAddedParts parts;
    if (!findProgram(programs, "installer.exe", options.arch, &parts.installer, &error) ||
        !findProgram(programs, "cleanup.exe", options.arch, &parts.cleanup, &error))
        return fail(error);
    parts.testClass = dist + "/java/TestJvm.class";
    if (startsThroughStarter)
        parts.starterClass = dist + "/java/" + StarterClassFilename;
    // the first window: always beside the built programs; a --programs
    // folder without one makes a setup program that shows none
    if (options.programs.empty() || isFile(programs + "/" + FirstWindowName)) {
        if (!findProgram(programs, FirstWindowName, options.arch, &parts.firstWindow, &error))
            return fail(error);
    }

    // the runtime archive, built once and then carried like the other programs
    RuntimeBuild runtime;
    struct RuntimeStaging {
        std::string *folder;
        ~RuntimeStaging()
        {
            if (!folder->empty())
                removeTree(*folder);
        }
    } runtimeStaging = {&runtime.staging};
    if (!runtimeFolder.empty()) {
        RuntimeCompression compression = RuntimeStored;
        const char *chosen = getenv("TAVRIX_RUNTIME_COMPRESSION"); // for measuring the choice only
        if (chosen && *chosen && !runtimeCompressionOf(chosen, &compression))
            return fail(std::string("TAVRIX_RUNTIME_COMPRESSION is stored, zlib or lzma, not ") + chosen);
        if (!buildRuntimeArchive(runtimeFolder, runtimeBelow, options.arch, compression, &runtime, &error))
            return fail(error);
        parts.runtimeArchive = runtime.archive;
        parts.runtimeArchivePlace = archivePlace;
        parts.runtimeBytes = runtime.runtimeBytes;
        printf("tavrix-pack: runtime %s: version %s, launchers for %s, %zu files, %llu bytes, as %s%s%s\n",
               runtimeFolder.c_str(), runtimeFacts.version, runtimeFacts.machineName, runtime.files,
               runtime.runtimeBytes, archivePlace, runtimeBelow[0] ? " writing into .\\" : "", runtimeBelow);
    }

    PackPlan plan;
    if (!planPackage(content, parts, &plan, &error))
        return fail(error);
    bool addsTestClass = false;
    for (const PackEntry &entry : plan.entries)
        if (entry.added && entry.name == "TestJvm.class")
            addsTestClass = true;
    if (addsTestClass && !isFile(parts.testClass))
        return fail(parts.testClass + " is missing: build it first (scripts/build)");
    if (!parts.starterClass.empty() && !isFile(parts.starterClass))
        return fail(parts.starterClass + " is missing: build it first (scripts/build)");

    std::string out = options.out.empty() ? defaultOutput(folder, options.nsiOnly) : options.out;
    std::string outFolder = fullPath(folderOf(out));
    if (outFolder.empty() || !isFolder(outFolder))
        return fail("the folder of " + out + " does not exist");
    out = outFolder + "/" + nameOf(out);
    if (out.compare(0, folder.size() + 1, folder + "/") == 0)
        return fail(out + " lies inside the package folder");

    // the files the script reads: copies beside the script (--nsi-only) or
    // links in a staging folder that goes afterwards
    std::string staging, filesFolder;
    if (options.nsiOnly) {
        std::string stem = nameOf(out);
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".nsi") == 0)
            stem.resize(stem.size() - 4);
        plainOnly(&stem);
        filesFolder = stem + ".files";
        staging = outFolder + "/" + filesFolder;
        if (isFolder(staging)) {
            // an earlier run's files go; a folder holding anything else stays
            if (!isStagingFolder(staging))
                return fail(staging + " exists and holds other files; remove it or choose another --out");
            removeTree(staging);
        }
        if (mkdir(staging.c_str(), 0755) != 0)
            return fail(staging + " cannot be made");
    } else {
        staging = makeStagingFolder();
        if (staging.empty())
            return fail("no staging folder under the temporary folder");
        filesFolder = "files";
        if (mkdir((staging + "/files").c_str(), 0700) != 0) {
            removeTree(staging);
            return fail("no staging folder under the temporary folder");
        }
    }
    // the icon is staged beside the package's files
    identityScriptLines(options.identity, nameOf(folder), iconBytes.empty() ? "" : filesFolder + "/icon",
                        &identityLines, &error); // checked above
    std::string filesPath = options.nsiOnly ? staging : staging + "/files";
    bool staged = writeFileBytes(filesPath + "/manifest", plan.manifest);
    if (staged && !iconBytes.empty())
        staged = writeFileBytes(filesPath + "/icon", iconBytes);
    // the added programs are signed before they are packed, under their own
    // names (a signer may go by the name's ending) in a folder of their own
    std::vector<SignTarget> toSign;
    std::vector<std::string> signedTargets;
    std::string signFolder = staging + "/programs";
    if (staged && signing.way != SignNone)
        staged = mkdir(signFolder.c_str(), 0700) == 0;
    for (size_t i = 0; staged && i < plan.entries.size(); i++) {
        const PackEntry &entry = plan.entries[i];
        std::string source = entry.added ? entry.source : folder + "/" + entry.source;
        std::string target = filesPath + "/" + stagedName(i + 1);
        bool program = entry.added && (entry.name == "installer.exe" || entry.name == "cleanup.exe" ||
                                       entry.name == FirstWindowName ||
                                       (!parts.runtimeArchive.empty() && entry.source == parts.runtimeArchive));
        if (program && signing.way != SignNone) {
            signedTargets.push_back(target);
            target = signFolder + "/" + entry.name;
        }
        if (options.nsiOnly || (program && signing.way != SignNone)) {
            std::string bytes;
            staged = readFileBytes(source, &bytes) && writeFileBytes(target, bytes);
        } else {
            staged = symlink(source.c_str(), target.c_str()) == 0;
        }
        if (!staged)
            error = source + " cannot be staged";
        else if (program && signing.way != SignNone)
            toSign.push_back({target, entry.name});
    }
    if (!staged) {
        if (!options.nsiOnly)
            removeTree(staging);
        return fail(error.empty() ? "the manifest cannot be written" : error);
    }
    // firstwindow.exe, first in the plan, is signed after the others: a
    // signer's refusal names installer.exe first, as it always has
    if (!toSign.empty() && toSign[0].label == FirstWindowName) {
        std::rotate(toSign.begin(), toSign.begin() + 1, toSign.end());
        std::rotate(signedTargets.begin(), signedTargets.begin() + 1, signedTargets.end());
    }
    if (signing.way != SignNone && signing.options.timestamp.empty())
        fprintf(stderr, "tavrix-pack: note: no --timestamp: the signatures carry no time stamp, so Windows stops "
                        "trusting them when the certificate expires\n");
    bool signedAll = signFiles(signing, toSign, &error);
    for (size_t i = 0; signedAll && i < toSign.size(); i++) {
        signedAll = rename(toSign[i].path.c_str(), signedTargets[i].c_str()) == 0;
        if (!signedAll)
            error = "the signed " + toSign[i].label + " cannot be staged";
    }
    if (!signedAll) {
        removeTree(staging);
        return fail(error + "\nnothing was built");
    }

    // what the unpack writes, for the first window's bar
    plan.payloadBytes = plan.manifest.size();
    for (size_t i = 0; i < plan.entries.size(); i++) {
        struct stat staged;
        if (stat((filesPath + "/" + stagedName(i + 1)).c_str(), &staged) == 0)
            plan.payloadBytes += (unsigned long long)staged.st_size;
    }

    std::string arch = options.arch == PackX64 ? "x64" : "x86";
    if (options.nsiOnly) {
        std::string setupName = nameOf(out);
        if (setupName.size() > 4 && setupName.compare(setupName.size() - 4, 4, ".nsi") == 0)
            setupName.resize(setupName.size() - 4);
        setupName += ".exe";
        plainOnly(&setupName);
        if (!writeFileBytes(out, "\xEF\xBB\xBF" + setupScript(plan, options.arch, filesFolder, setupName,
                                                                   identityLines, options.runAs)))
            return fail(out + " cannot be written");
        printf("tavrix-pack: wrote %s and %s/ (%s, %zu files); makensis %s builds %s\n", out.c_str(),
               staging.c_str(), arch.c_str(), plan.entries.size() + 1, nameOf(out).c_str(), setupName.c_str());
        return 0;
    }

    std::string script = staging + "/setup.nsi";
    if (!writeFileBytes(script, "\xEF\xBB\xBF" + setupScript(plan, options.arch, filesFolder, "setup.exe", identityLines, options.runAs))) {
        removeTree(staging);
        return fail(script + " cannot be written");
    }
    std::string output;
    if (!runMakensis(script, &output)) {
        removeTree(staging);
        if (output.find("makensis cannot run") != std::string::npos)
            return fail("makensis cannot run: install Debian's nsis package (apt-get install nsis)");
        fprintf(stderr, "%s", output.c_str());
        return fail("makensis failed");
    }
    std::string built = staging + "/setup.exe";
    // the setup program last, once it holds everything
    if (!signFile(signing, built, &error, nameOf(out))) {
        removeTree(staging);
        return fail(error + "\nnothing was built");
    }
    std::string partial = out + ".part";
    std::string bytes;
    bool copied = readFileBytes(built, &bytes) && writeFileBytes(partial, bytes);
    removeTree(staging);
    if (!copied || chmod(partial.c_str(), 0755) != 0 || rename(partial.c_str(), out.c_str()) != 0) {
        unlink(partial.c_str());
        return fail(out + " cannot be written");
    }
    printf("tavrix-pack: wrote %s (%s, %zu files, %zu bytes%s%s)\n", out.c_str(), arch.c_str(), plan.entries.size() + 1,
           bytes.size(),
           signing.way == SignNone          ? ""
           : parts.runtimeArchive.empty() ? ", signed with installer.exe and cleanup.exe"
                                            : ", signed with installer.exe, cleanup.exe and the runtime archive",
           parts.firstWindow.empty()      ? ""
           : signing.way == SignNone      ? "; shows its first window at once"
                                          : "; shows its first window at once (firstwindow.exe signed too)");
    if (winget)
        return writeWingetManifests(options, wingetFolder, sha256Hex(bytes)) ? 0 : 1;
    return 0;
}
