// The value rules of the control file: defaults, the launcher-name
// normalisation, the unescaping of the JVM install folder and the clean-up of
// extra back slashes in the JVM switches.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_CONTROLVALUES_H
#define TAVRIX_CONTROL_CONTROLVALUES_H

#include "util/text.h"

#include "control/ControlGrammar.h"
#include "control/ControlParameters.h"

enum { LauncherScratchCapacity = 5001 };

// False for the nine characters a Windows file name cannot hold
// (\ / : * ? " < > |), true for every other character, NUL included.
bool isFilenameChar(char c);

// The folder of "predefinedJvmInstallDir", in place: a slash becomes a back
// slash, a back slash before a colon goes, a doubled back slash becomes one.
void unescapeInstallDir(char *text);

// Stores the value that line assigns into its parameter of the store, cut to
// the parameter's capacity minus one; the JVM install folder is unescaped at
// once. Returns the parameter (0 to 17), or -1 for a line that assigns none.
int storeControlLine(const char *line, ControlParameters *parameters);

// Called for each back slash removed, with the text before and after.
typedef void (*BackSlashRemoved)(void *context, const char *before, const char *after);

// The JVM switches, in place: walking from the end, a back slash whose
// right-hand neighbour is not a file-name character goes. Every run of back
// slashes collapses to one, a back slash before any of the other eight
// characters disappears, one at the very end remains.
void removeExtraBackSlashesFrom(char *text, BackSlashRemoved removed, void *context);

// The launcher name (capacity bytes), in place: lower case; unless the first
// ".exe", ".bat" or ".com" ends the name, the name is cut at its first dot and
// gets ".exe". Then "jre.exe..." becomes "jrew.exe" and "java.exe..."
// "javaw.exe", unless userTrace (a trace the user asked for keeps the console
// launcher).
void normaliseJvmCommandName(char *name, size_t capacity, bool userTrace);

// The defaults, in this order: classpath, requiredVersion, jvmVersion,
// jvmType, jvmCommandName (then normalised), written through the store.
void applyControlDefaults(ControlParameters *parameters, bool userTrace);

#endif
