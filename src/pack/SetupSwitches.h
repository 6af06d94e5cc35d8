// The setup program's command line as deployment tools write it, in NSIS
// script functions of their own (called from readArguments once $arguments
// holds the text after the program name):
//  - "/S" (a quiet install, as winget's "nullsoft" type and other deployment
//    tools start an NSIS-built program) and "/NCRC" (the NSIS stub skips the
//    check of its own data, which it has done by then) are read as the NSIS
//    stub reads them: a token that is exactly "/S" or "/NCRC", anywhere, a
//    token being the text between blanks or a double-quoted run. They are
//    taken out of the text handed to installer.exe with the blanks before
//    them; "/S" makes the run quiet.
//  - installer.exe counts "-q" or "-s" as a switch only with a blank after
//    it (its own rule, unchanged), so a last token "-q" or "-s" of the setup
//    program gets that blank, and a "/S" run without either switch hands on
//    "-q " after the text given. A quiet setup program never shows a window
//    or a box, and installer.exe then shows none either.
//  - "/D=<folder>" (a deployment tool's install location) is cut off the
//    command line by the NSIS stub itself, which keeps it in $INSTDIR: it
//    never reaches installer.exe as install details. The setup program
//    hands it to installer.exe, and through it to the wizard, as the
//    environment variable InstallFolderVariable (SetupEnvironment.h).
// Platform-free.
#ifndef TAVRIX_PACK_SETUPSWITCHES_H
#define TAVRIX_PACK_SETUPSWITCHES_H

#include <string>

// The script functions deploymentSwitches and quietForInstaller. They use
// the variables $arguments, $quiet and $silent.
std::string deploymentSwitchesScript();

#endif
