// Path rules of the JVM installation: how folders are joined, where the
// archive is looked for, where the JVM home lies inside the unpacked tree
// and how the home is written into the registry. Text rules only.
#ifndef TAVRIX_JVM_INSTALL_INSTALLPATHS_H
#define TAVRIX_JVM_INSTALL_INSTALLPATHS_H

#include "util/text.h"

// out := name when folder is empty, folder + name when folder ends in a
// back slash, else folder + "\" + name. False, with out unchanged, when the
// result does not fit: a cut path would name another folder.
Flag joinPath(char *out, size_t capacity, const char *folder, const char *name);
// The folder variables that may begin "predefinedJvmInstallDir".
enum InstallDirVariable {
    InstallDirNoVariable,      // a plain folder
    InstallDirProgramFiles,    // "[$ProgFilesDir]"
    InstallDirWindows,         // "[$WinDir]"
    InstallDirApp,             // "[$AppDir]"
    InstallDirUnknownVariable, // "[$" and another name
};
// Which variable the folder begins with.
InstallDirVariable installDirVariable(const char *predefinedJvmInstallDir);
// The variable's text ("" for a plain folder or an unknown variable).
const char *installDirVariableText(InstallDirVariable variable);

enum VariableDirResult {
    VariableDirResolved,
    VariableDirNoSeparator,  // no back slash right after the variable
    VariableDirNothingAfter, // nothing after that back slash
    VariableDirTooLong,      // a cut folder would be another folder
};
// "[$X]\rest" with the variable's value in its place: the value, then the
// rest from the back slash on, into resolved (capacity bytes). The result
// is left unchanged unless the folder is resolved.
VariableDirResult resolveVariableDir(const char *variable, const char *value, const char *predefinedJvmInstallDir,
                                     char *resolved, size_t capacity);
// The archive's file name: the part of installJvmFrom after its last "/"
// (back slashes are not looked at), or the whole value.
const char *archiveNameOf(const char *installJvmFrom);
// Applies jvmHomeDir to the folder the archive unpacked into: "./x" adds
// "\x", any other non-empty value replaces the folder; then every "/"
// becomes a back slash. False, with the folder unchanged, when it does not
// fit.
Flag applyJvmHomeDir(char *folder, size_t capacity, const char *jvmHomeDir);
// The JVM home as the registry gets it: lower case, without a last folder
// "bin" (the launcher folder given instead of the home).
void registryHomeOf(const char *javaHome, char *out, size_t capacity);
// One line of "qiv.control" or "native.properties": true when it carries
// the setting "configureWinRegistry"; then *answer tells whether its value
// (after the key and one separator character) is "true" or "yes" in any
// letter case.
Flag configureRegistryLine(const char *line, Flag *answer);
// True when the text holds a blank.
Flag hasBlank(const char *text);

#endif
