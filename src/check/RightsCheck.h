// For a setup program that asks for no elevation ("tavrix-pack --run-as
// user", "qivcheck --run-as user"): the steps of the package's JVM
// installation that a standard user cannot do, as warnings (installer.exe
// stops before them when it runs without administrator rights). Free of
// <windows.h>.
#ifndef TAVRIX_CHECK_RIGHTSCHECK_H
#define TAVRIX_CHECK_RIGHTSCHECK_H

#include "check/Findings.h"

// Reads the effective values of jvmSelfExtractor, predefinedJvmInstallDir
// and configureWinRegistry from check (after the control file's check) and
// adds one KindNeedsAdministrator warning per step. Nothing when the
// package carries no JVM. The folders compared are the usual ones of a
// Windows machine ("C:\Program Files", "C:\Program Files (x86)",
// "C:\Windows"), and the folder variables.
void checkStandardUserSteps(PackageCheck *check);

#endif
