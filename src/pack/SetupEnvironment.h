// The environment that the setup program's children inherit (firstwindow.exe,
// installer.exe, and through installer.exe the JVMs, the packaged JVM's
// archive and the wizard), set in the script function environmentForInstaller
// before the first child starts:
//  - "/D=<folder>" (the NSIS stub keeps it in $INSTDIR) as
//    InstallFolderVariable, which the wizard can read as the folder a
//    deployment tool asked for; without "/D=" that variable is removed, so
//    that a value left in the user's environment never reaches the wizard;
//  - in an elevated run ($elevated, decided as the program runs: see
//    elevationScript in SetupRights.h) every variable of installer.exe's
//    child-environment rule (ChildVariableRules, launch/ChildEnvironment.h:
//    the Java option variables and CLASSPATH) is removed, so that not even
//    installer.exe inherits them: each makes a JVM load code or classes
//    from wherever the user's own programs point it (an agent, a class
//    path), and a user's unelevated programs can set them in that user's
//    environment ("HKCU\Environment"), which an elevated process started by
//    the same user inherits. A standard user's run hands them on, and
//    installer.exe applies its own rule;
//  - the rights of a setup program that runs without elevation
//    (childCompatLayer).
// Platform-free.
#ifndef TAVRIX_PACK_SETUPENVIRONMENT_H
#define TAVRIX_PACK_SETUPENVIRONMENT_H

#include <string>

#include "pack/SetupRights.h"

// The environment variable that carries a "/D=<folder>" to the wizard.
extern const char InstallFolderVariable[];

// The script function environmentForInstaller; it reads $INSTDIR and
// $elevated.
std::string environmentScript(PackRunAs runAs);

#endif
