// The work of one run of tavrix-pack: the runtime archive, the staged
// files, the signing of the programs the plan adds, the script, makensis,
// the setup program in its place and its winget manifest.
#include "pack/tool/PackRun.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "pack/SetupScript.h"
#include "pack/WingetManifest.h"
#include "pack/tool/RuntimeBuild.h"

// The runtime archive, built once and then carried like the other programs.
bool buildRuntime(PackRun *run, std::string *error)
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
    run->parts.runtimeBytes = runtime.runtimeBytes;
    printf("tavrix-pack: runtime %s: version %s, launchers for %s, %zu files, %llu bytes, as %s%s%s\n",
           run->runtimeFolder.c_str(), run->runtimeFacts.version, run->runtimeFacts.machineName, runtime.files,
           runtime.runtimeBytes, run->archivePlace.c_str(), run->runtimeBelow.empty() ? "" : " writing into .\\",
           run->runtimeBelow.c_str());
    return true;
}

// The folder of the files the script reads: beside the script (--nsi-only,
// kept) or in a staging folder under the temporary folder that goes
// afterwards.
bool makeStaging(PackRun *run, std::string *error)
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
bool stageFiles(PackRun *run, std::string *error)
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
bool signPrograms(PackRun *run, std::string *error)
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
bool countPayload(PackRun *run, std::string *)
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
bool writeScriptOnly(PackRun *run, std::string *error)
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
bool buildSetup(PackRun *run, std::string *error)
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
bool publishSetup(PackRun *run, std::string *error)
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
bool writeWingetManifests(PackRun *run, std::string *error)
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
