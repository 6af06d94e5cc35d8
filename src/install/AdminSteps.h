// The steps of a package's JVM installation that a standard user cannot
// do: Windows gives only administrators (and SYSTEM) the right to write
// under HKEY_LOCAL_MACHINE, into the Windows folder and under Program
// Files. The same rules answer tavrix-pack and qivcheck (a warning for a
// setup program made with "--run-as user") and installer.exe (a run without
// administrator rights stops before the JVM's installation changes
// anything). Text rules only: the caller reads the folders and the
// control file.
#ifndef TAVRIX_INSTALL_ADMINSTEPS_H
#define TAVRIX_INSTALL_ADMINSTEPS_H

#include "util/text.h"

// What the package's JVM installation will do, as its control file says.
struct JvmInstallPlan {
    const char *predefinedJvmInstallDir; // may hold a folder variable; empty: the default folder
    Flag configureRegistry;              // the answer of "configureWinRegistry" (true when absent)
    // the machine's folders, compared without regard to letter case; a
    // null or empty entry is not looked at
    const char *programFolders[2]; // Program Files, and Program Files (x86) where there is one
    const char *windowsFolder;
};

enum AdminStep {
    AdminStepRegistry = 1,       // registration under HKEY_LOCAL_MACHINE, launchers into the Windows folder
    AdminStepProtectedFolder = 2, // predefinedJvmInstallDir under Program Files (by its path) or the Windows folder
};

// The steps of the plan that need an administrator, as AdminStep bits; 0
// when a standard user can do all of it. The registry step is part of every
// installation whose folder does not begin with "[$AppDir]" (a JVM in the
// package's own folder is temporary and never registered) unless
// configureWinRegistry says no.
unsigned adminStepsOf(const JvmInstallPlan &plan);

// The step's text for messages and warnings.
const char *adminStepText(AdminStep step);

// The first step of steps (registry first), or 0.
AdminStep firstAdminStep(unsigned steps);

// True when folder is base or lies below it (base followed by a back
// slash), without regard to letter case.
Flag folderIsUnder(const char *folder, const char *base);

#endif
