// tavrix-pack: turns a package folder into one setup program (or its NSIS
// script) with installer.exe, cleanup.exe, TestJvm.class and the manifest,
// signed and named when the author asks for it.
//
// One run is a row of phases over one PackRun: the package folder and the
// output's names, the identity and the signing (checked before any work),
// the control file, the checker's rules, the added parts, the runtime
// archive, the plan, the output's place, the staging, the signing of the
// added programs, then the script alone (--nsi-only) or makensis, the setup
// program's own signature and its publication, its winget manifest and its
// bill of materials. A phase that fails says why in error and the run stops
// there; the staging folders go by themselves.
#include <stdio.h>

#include <string>

#include "pack/LauncherOptions.h"
#include "pack/PackOptions.h"
#include "pack/tool/LauncherWrite.h"
#include "pack/tool/PackRun.h"

static int fail(const std::string &message)
{
    fprintf(stderr, "tavrix-pack: %s\n", message.c_str());
    return 1;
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
    std::string error;
    if (isLauncherCommand(argc, argv)) {
        LauncherOptions launcher;
        if (!parseLauncherOptions(argc, argv, &launcher, &error)) {
            fprintf(stderr, "tavrix-pack: %s\n%s", error.c_str(), LauncherUsage);
            return 2;
        }
        return writeLauncher(launcher, &error) ? 0 : fail(error);
    }
    PackRun run;
    if (!parsePackOptions(argc, argv, &run.options, &error)) {
        fprintf(stderr, "tavrix-pack: %s\n%s", error.c_str(), PackUsage);
        return 2;
    }
    if (run.options.help) {
        fputs(PackUsage, stdout);
        return 0;
    }
    static const PackPhase Staged[] = {
        takeFolder,     takeIdentity,      takeSigning, takeSourceDate, takeWinget, // the options, before any work
        checkControlAndRuntime, checkPackageRules, listFolder,      // the package
        findAddedParts, buildRuntime,      planFiles,   placeOutput, // what goes in, and where
        makeStaging,    stageFiles,        signPrograms, countPayload, // the files the script reads
        collectSbom,
    };
    static const PackPhase ScriptOnly[] = {writeScriptOnly};
    static const PackPhase Setup[] = {buildSetup, publishSetup, writeWingetManifests, writeSbom};
    bool done = runPhases(&run, Staged, sizeof Staged / sizeof Staged[0], &error) &&
                (run.options.nsiOnly ? runPhases(&run, ScriptOnly, 1, &error)
                                     : runPhases(&run, Setup, sizeof Setup / sizeof Setup[0], &error));
    return done ? 0 : fail(error);
}
