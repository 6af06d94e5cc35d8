// --sbom: the parts of the setup program hashed as they are staged (signed,
// when the author signs), their versions and the jars' Maven coordinates;
// written once the setup program is in its place.
#include "pack/tool/PackRun.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check/JarArchive.h"
#include "check/RuntimeRules.h"
#include "pack/RuntimeRelease.h"
#include "pack/WindowsName.h"
#include "util/Sha256.h"

// Only the tail of text is folded, so ending must be given already folded, as ".jar" is.
static bool endsWithNoCase(const std::string &text, const char *ending)
{
    size_t length = std::string(ending).size();
    return text.size() >= length && foldCase(text.substr(text.size() - length)) == ending;
}

// The coordinates of META-INF/maven/<group>/<artifact>/pom.properties, when
// the jar holds exactly one (a jar that bundles others' holds several, and
// none of them is surely its own).
static bool jarCoordinates(const std::string &path, MavenCoordinates *coordinates)
{
    std::string bytes;
    if (!readFileBytes(path, &bytes))
        return false;
    JarArchive *jar = jarOpen(bytes.data(), bytes.size());
    if (!jar)
        return false;
    int found = 0;
    MavenCoordinates one;
    // The scan stops at the second pom.properties that can be read, because the answer is then
    // already no.
    for (long i = 0; i < jarEntryCount(jar) && found < 2; i++) {
        const char *name = jarEntryName(jar, i);
        if (!name)
            continue;
        std::string entry = name;
        size_t slashes = 0;
        for (char c : entry)
            slashes += c == '/';
        // Four slashes pin the depth: META-INF/maven/g/a/pom.properties has exactly four, so a
        // file one folder higher or deeper is passed over. The comparison is case-sensitive.
        if (entry.compare(0, 15, "META-INF/maven/") != 0 || slashes != 4 ||
            entry.size() < 15 || entry.compare(entry.size() - 15, 15, "/pom.properties") != 0)
            continue;
        char *text = NULL;
        size_t length = 0;
        // An entry that cannot be read is passed over and does not count towards found.
        if (!jarReadEntry(jar, i, 64 * 1024, &text, &length))
            continue;
        if (readPomProperties(std::string(text, length), &one))
            found++;
        free(text);
    }
    jarClose(jar);
    if (found != 1)
        return false;
    *coordinates = one;
    return true;
}

// The newest modification time of the files the setup program is made of:
// the package's, the added parts', the runtime's and the icon.
static long long newestInputTime(const PackRun *run)
{
    std::vector<std::string> inputs;
    // An added part's source is a path as it stands, while a package file's source is relative to
    // the package folder.
    for (const PackEntry &entry : run->plan.entries)
        if (entry.source != run->parts.runtimeArchive) // built by this run; its files count instead
            inputs.push_back(entry.added ? entry.source : run->folder + "/" + entry.source);
    if (!run->runtimeFolder.empty()) {
        PackFolderContent runtime;
        std::string ignored;
        // A runtime folder that cannot be listed adds no inputs and raises no error; the time then
        // comes from the other files.
        if (listPackageFolder(run->runtimeFolder, PackFileLinksFollowed, &runtime, &ignored))
            for (const std::string &file : runtime.files)
                inputs.push_back(run->runtimeFolder + "/" + file);
    }
    if (!run->options.identity.icon.empty())
        inputs.push_back(run->options.identity.icon);
    // Inputs whose time cannot be read are skipped, so the result is 0 when none can be read.
    long long newest = 0;
    for (const std::string &input : inputs) {
        struct stat info;
        if (stat(input.c_str(), &info) == 0 && (long long)info.st_mtime > newest)
            newest = (long long)info.st_mtime;
    }
    return newest;
}

// Fills run->sbom from the plan; writeSbom later adds the hash of the setup program and writes it
// out. The files under filesPath must be staged by now, because entries outside the payload are
// hashed from there.
bool collectSbom(PackRun *run, std::string *error)
{
    if (run->options.sbom.empty())
        return true;
    SetupSbom &sbom = run->sbom;
    // A sourceDate of 0 is a given date too; only a negative one means that none was set and lets
    // the newest input time stand in.
    sbom.epoch = run->sourceDate >= 0 ? run->sourceDate : newestInputTime(run);
    const SetupIdentity &identity = run->options.identity;
    sbom.fileName = nameOf(run->out);
    sbom.name = identity.name;
    sbom.version = identity.version;
    sbom.publisher = identity.publisher;
    for (size_t i = 0; i < run->plan.entries.size(); i++) {
        const PackEntry &entry = run->plan.entries[i];
        bool runtime = entry.added && entry.source == run->parts.runtimeArchive;
        bool jar = !entry.added && endsWithNoCase(entry.name, ".jar");
        bool testClass = !entry.added && entry.folder.empty() && foldCase(entry.name) == "testjvm.class";
        // Listed are the added entries, the package's own jars in any folder, and its
        // testjvm.class at the top level. So a package file lib\Tool.JAR becomes SbomJar, the same
        // name as an added entry becomes SbomToolkit, and a package's readme.txt is left out.
        if (!entry.added && !jar && !testClass)
            continue;
        SbomComponent component = {};
        component.kind = runtime ? SbomRuntime : jar ? SbomJar : testClass ? SbomFile : SbomToolkit;
        component.name = entry.name;
        component.path = entry.folder.empty() ? entry.name : entry.folder + "\\" + entry.name;
        unsigned long long bytes = 0;
        // A payload entry already carries its hash. Any other is hashed from its staged file,
        // whose name comes from its place in the whole plan counted from 1: entry 0 is
        // stagedName(1). The index must therefore count the skipped entries as well.
        if (entry.inPayload) {
            component.sha256 = entry.sha256;
        } else if (!hashFile(run->filesPath + "/" + stagedName(i + 1), &bytes, &component.sha256)) {
            *error = entry.name + " cannot be read from the staging folder";
            return false;
        }
        // The result is not checked: a jar without clear coordinates is still listed, only without
        // them.
        if (jar)
            jarCoordinates(run->folder + "/" + entry.source, &component.maven);
        if (runtime) {
            std::string text;
            RuntimeRelease release = {};
            // When the release file cannot be read, release stays zeroed. Version and machine then
            // fall back to runtimeFacts, each on its own, while the vendor has no fallback and
            // stays empty.
            if (readFileBytes(run->runtimeFolder + "/" + RuntimeReleaseName, &text))
                readRuntimeRelease(text.data(), text.size(), &release);
            component.version = release.javaVersion[0] ? release.javaVersion : run->runtimeFacts.version;
            component.vendor = release.implementor;
            component.machine = release.osArch[0] ? release.osArch : run->runtimeFacts.machineName;
        }
        sbom.components.push_back(component);
    }
    return true;
}

// Needs collectSbom to have filled run->sbom and run->setupBytes to hold the finished program,
// whose hash is taken here.
bool writeSbom(PackRun *run, std::string *error)
{
    if (run->options.sbom.empty())
        return true;
    run->sbom.sha256 = sha256(run->setupBytes);
    std::string path = run->options.sbom, partial = path + ".part";
    // Writing beside the target and renaming replaces the old file in one step, so path does not
    // hold a half-written list. On failure the partial file is removed and an earlier file at path
    // stays.
    if (!writeFileBytes(partial, sbomJson(run->sbom)) || rename(partial.c_str(), path.c_str()) != 0) {
        unlink(partial.c_str());
        *error = path + " cannot be written";
        return false;
    }
    printf("tavrix-pack: wrote %s (%zu components)\n", path.c_str(), run->sbom.components.size());
    return true;
}
