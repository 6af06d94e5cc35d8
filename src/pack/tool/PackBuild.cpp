// The work of one run of tavrix-pack: the runtime archive, the staged
// files, the signing of the programs the plan adds, the script, makensis,
// the setup program in its place and its winget manifest.
#include "pack/tool/PackRun.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "firstwindow/SetupPayload.h"
#include "pack/SetupScript.h"
#include "pack/WindowsName.h"
#include "pack/WingetManifest.h"
#include "pack/tool/RuntimeBuild.h"
#include "util/Sha256.h"

// The runtime archive, built once and then carried like the other programs.
bool buildRuntime(PackRun *run, std::string *error)
{
    if (run->runtimeFolder.empty())
        return true;
    // compressed once: by the stub, or by the archive when the payload carries it
    bool inPayload = run->parts.runtimeInPayload && !run->parts.firstWindow.empty();
    RuntimeCompression compression = inPayload ? RuntimeLzmaFiles : RuntimeStored;
    const char *chosen = getenv("TAVRIX_RUNTIME_COMPRESSION"); // for measuring the choice only
    if (chosen && *chosen && !runtimeCompressionOf(chosen, &compression)) {
        *error = std::string("TAVRIX_RUNTIME_COMPRESSION is stored, zlib, lzma or lzma-files, not ") + chosen;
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
    bool isControl = !entry.added && entry.folder.empty() && foldCase(entry.name) == "qiv.control";
    if (isControl && !run->controlCopy.empty()) {
        staged = writeFileBytes(target, run->controlCopy); // the package's own copy
    } else if (run->options.nsiOnly || toSign) {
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

// A staged file's size and SHA-256, read in pieces (a runtime archive may
// be hundreds of megabytes).
static bool hashFile(const std::string &path, unsigned long long *bytes, std::string *digest)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<char> buffer(1 << 20);
    Sha256 hash;
    *bytes = 0;
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        hash.add(buffer.data(), read);
        *bytes += read;
    }
    bool whole = !ferror(file);
    fclose(file);
    unsigned char sum[Sha256DigestBytes];
    hash.finish(sum);
    digest->assign((const char *)sum, sizeof sum);
    return whole;
}

// What the unpack writes, for the first window's bar; the place, size and
// hash of each file the payload carries, for the script.
bool countPayload(PackRun *run, std::string *error)
{
    PackPlan &plan = run->plan;
    plan.payloadBytes = plan.manifest.size();
    plan.carriedBytes = 0;
    for (size_t i = 0; i < plan.entries.size(); i++) {
        PackEntry &entry = plan.entries[i];
        std::string staged = run->filesPath + "/" + stagedName(i + 1);
        if (entry.inPayload) {
            if (!hashFile(staged, &entry.bytes, &entry.sha256)) {
                *error = entry.name + " cannot be read from the staging folder";
                return false;
            }
            entry.payloadOffset = plan.carriedBytes;
            plan.carriedBytes += entry.bytes;
            plan.payloadBytes += entry.bytes;
            continue;
        }
        struct stat info;
        if (stat(staged.c_str(), &info) == 0)
            plan.payloadBytes += (unsigned long long)info.st_size;
    }
    return true;
}

// The payload after the stub's data: each carried file, the zero bytes up
// to a multiple of 8 and the trailer that finds them (SetupPayload.h).
static bool appendPayload(const PackRun *run, const std::string &setup, std::string *error)
{
    const PackPlan &plan = run->plan;
    if (plan.carriedBytes == 0)
        return true;
    FILE *out = fopen(setup.c_str(), "ab");
    if (!out) {
        *error = setup + " cannot be written";
        return false;
    }
    fseeko(out, 0, SEEK_END);
    unsigned long long start = (unsigned long long)ftello(out), written = 0;
    std::vector<char> buffer(1 << 20);
    bool whole = true;
    for (size_t i = 0; whole && i < plan.entries.size(); i++) {
        const PackEntry &entry = plan.entries[i];
        if (!entry.inPayload)
            continue;
        whole = entry.payloadOffset == written;
        FILE *in = whole ? fopen((run->filesPath + "/" + stagedName(i + 1)).c_str(), "rb") : NULL;
        whole = in != NULL;
        unsigned long long copied = 0;
        size_t read;
        while (whole && (read = fread(buffer.data(), 1, buffer.size(), in)) > 0) {
            whole = fwrite(buffer.data(), 1, read, out) == read;
            copied += read;
        }
        if (in) {
            whole = whole && !ferror(in) && copied == entry.bytes; // unchanged since it was hashed
            fclose(in);
        }
        written += copied;
    }
    std::string tail(setupPayloadPadding(start + written), '\0');
    tail += setupPayloadTrailer(start, written);
    whole = whole && written == plan.carriedBytes && fwrite(tail.data(), 1, tail.size(), out) == tail.size();
    whole = fclose(out) == 0 && whole;
    if (!whole)
        *error = "the payload cannot be added to " + setup;
    return whole;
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

// makensis builds the setup program in the staging folder; the payload goes
// after the stub's data, and the whole is signed last.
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
    std::string setup = run->staging.path() + "/" + run->names.setupName;
    if (!appendPayload(run, setup, error))
        return false;
    if (!signFile(run->signing, setup, error, nameOf(run->out))) {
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
// hash given), each written whole beside its final name first, in the
// folder asked for, made with its parents when missing.
bool writeWingetManifests(PackRun *run, std::string *error)
{
    if (run->wingetFolder.empty())
        return true;
    const PackOptions &options = run->options;
    if (!makeFolders(run->wingetFolder, error))
        return false;
    run->wingetFolder = fullPath(run->wingetFolder);
    WingetPackage package = {options.winget, options.identity, options.arch, options.runAs,
                             sha256Hex(run->setupBytes), run->wizardResult};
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
