// qivcheck: tells a package author how installer.exe will read their
// package. The same entry builds natively (dist/linux/qivcheck) and as a
// Windows console program (qivcheck.exe), which alone can list the
// installed JVMs of its machine (--machine).
#include "util/text.h"

#include "check/CheckReport.h"
#include "check/MachineJvms.h"
#include "check/PackageCheck.h"
#include "package/PackageFileNames.h"

static const char Usage[] =
    "usage: qivcheck [--json] [--unpacked] <package folder>\n"
    "       qivcheck [--json] --machine <package folder>   (Windows: also the installed JVMs the search would try)\n"
    "       qivcheck [--json] --runtime <runtime folder> <package folder>   (also the runtime tavrix-pack --runtime packs)\n"
    "       qivcheck [--json] --run-as user <package folder>   (also what a standard user cannot do, for tavrix-pack --run-as user)\n"
    "a folder without installer.exe and META-INF\\MANIFEST.MF is an author's folder (tavrix-pack's input):\n"
    "the files tavrix-pack adds (TestJvm.class, cleanup.exe, startdir.txt, TavrixStart.class, the manifest) are not looked for;\n"
    "--unpacked checks it as an unpacked package all the same\n"
    "exit codes: 0 no findings, 1 errors, 2 warnings only, 3 usage or a folder that does not exist\n";

enum { ExitUsage = 3 };

struct MachineOutput {
    const MachineSearch *search;
    const MachineJvmList *list;
    bool machine;
    bool authorFolder;
};

static void machineMembers(FILE *out, const void *context)
{
    const MachineOutput *machine = (const MachineOutput *)context;
    if (machine->authorFolder)
        fputs(",\"authorFolder\":true", out);
    if (machine->machine)
        writeMachineJson(out, machine->search, machine->list);
}

static void machineSections(FILE *out, const void *context)
{
    const MachineOutput *machine = (const MachineOutput *)context;
    if (machine->authorFolder)
        fputs("\nAn author's folder (no installer.exe, no META-INF\\MANIFEST.MF): the files tavrix-pack adds are not looked for "
              "(--unpacked to look for them)\n", out);
    if (machine->machine)
        writeMachineText(out, machine->search, machine->list);
}

// An author's folder, the input of tavrix-pack, never holds installer.exe
// or the clean-up's manifest (tavrix-pack refuses both); an unpacked package
// holds both.
static bool isAuthorFolder(const char *folder)
{
    PackageFiles files;
    folderPackageFiles(folder, &files);
    return files.probe(files.context, InstallerFilename) == PackageMissing &&
           files.probe(files.context, ManifestFilename) == PackageMissing;
}

int main(int argc, char **argv)
{
    bool json = false, machine = false, unpacked = false, standardUser = false;
    const char *folder = NULL, *runtimeFolder = NULL;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (strcmp(argv[i], "--unpacked") == 0) {
            unpacked = true;
        } else if (strcmp(argv[i], "--machine") == 0) {
            machine = true;
        } else if (strcmp(argv[i], "--runtime") == 0) {
            if (runtimeFolder || i + 1 >= argc) {
                textPrint(stderr, "qivcheck: --runtime takes one runtime folder\n%s", Usage);
                return ExitUsage;
            }
            runtimeFolder = argv[++i];
        } else if (strcmp(argv[i], "--run-as") == 0) {
            // the rights the setup program asks for: user warns about what a standard user cannot do
            if (i + 1 >= argc || (strcmp(argv[i + 1], "admin") != 0 && strcmp(argv[i + 1], "user") != 0 &&
                                  strcmp(argv[i + 1], "highest") != 0)) {
                textPrint(stderr, "qivcheck: --run-as takes admin, user or highest\n%s", Usage);
                return ExitUsage;
            }
            standardUser = strcmp(argv[++i], "user") == 0;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(Usage, stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            textPrint(stderr, "qivcheck: unknown option %s\n%s", argv[i], Usage);
            return ExitUsage;
        } else if (!folder) {
            folder = argv[i];
        } else {
            textPrint(stderr, "qivcheck: one package folder only\n%s", Usage);
            return ExitUsage;
        }
    }
    if (!folder) {
        fputs(Usage, stderr);
        return ExitUsage;
    }
    if (!isExistingFolder(folder)) {
        textPrint(stderr, "qivcheck: %s is not a folder\n", folder);
        return ExitUsage;
    }

    if (runtimeFolder && !isExistingFolder(runtimeFolder)) {
        textPrint(stderr, "qivcheck: the runtime %s is not a folder\n", runtimeFolder);
        return ExitUsage;
    }

    MachineJvmList list;
    memset(&list, 0, sizeof list);
    MachineSearch search;
    memset(&search, 0, sizeof search);
    PackageCheck check;
    PackageFiles runtimeFiles;
    RuntimeCheckSetting runtime = {&runtimeFiles, runtimeFolder, 0}; // the shipped installer.exe is 32-bit
    RuntimeFacts facts;
    memset(&facts, 0, sizeof facts);
    CheckOptions options;
    memset(&options, 0, sizeof options);
    options.packSource = !unpacked && isAuthorFolder(folder);
    options.standardUser = standardUser;
    if (runtimeFolder) {
        folderPackageFiles(runtimeFolder, &runtimeFiles);
        options.runtime = &runtime;
        options.runtimeFacts = &facts;
    }
    checkPackage(folder, &check, &options);
    if (runtimeFolder && !json)
        textPrint(stdout, "runtime %s: version %s, launchers for %s\n", runtimeFolder,
                  facts.version[0] ? facts.version : "unknown",
                  facts.machine ? facts.machineName : "no Windows machine");
    if (machine) {
        search.jvmType = keyValueOf(&check, "jvmName");
        search.jvmCommandName = keyValueOf(&check, "jvmCommandName");
        machineSearchSettings(keyValueOf(&check, "jvmSearchKeys"), keyValueOf(&check, "jvmRegistryView"),
                              keyValueOf(&check, "jvmVersionRule"), &search.settings);
        search.bounds = jvmVersionBounds(keyValueOf(&check, "jvmRequiredVersion"), keyValueOf(&check, "jvmMinVersion"),
                                         keyValueOf(&check, "jvmMaxVersion"));
        search.bounds.numericRule = search.settings.numericRule;
        PackageFiles files;
        folderPackageFiles(folder, &files);
        search.testClass = files.probe(files.context, TestJvmFilename) == PackageFile;
        search.traceMarker = files.probe(files.context, TempTraceFilename) == PackageFile;
        if (!listMachineJvms(&search, &list)) {
            fputs("qivcheck: --machine lists the JVMs of a Windows machine: run qivcheck.exe there\n", stderr);
            releasePackageCheck(&check);
            return ExitUsage;
        }
    }

    MachineOutput output = {&search, &list, machine, options.packSource != 0};
    if (json)
        writeCheckJson(stdout, &check, machineMembers, &output);
    else
        writeCheckText(stdout, &check, machineSections, &output);
    int exitCode = packageCheckExitCode(&check);
    releaseMachineJvms(&list);
    releasePackageCheck(&check);
    fflush(stdout);
    return exitCode;
}
