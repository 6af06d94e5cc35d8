// The checker's reading of "qiv.control": the installer's own line reader,
// line grammar, value rules and defaults, with the line each value came
// from, and the findings about the text itself (unknown keys, keys given
// twice, long lines, line ends, version-rule pitfalls, launcher name).
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_CONTROLCHECK_H
#define TAVRIX_CHECK_CONTROLCHECK_H

#include "util/text.h"

#include "check/Findings.h"
#include "check/PackageFiles.h"
#include "control/ControlGrammar.h"
#include "control/ControlParameters.h"

// The control parameters as the installer holds them after reading.
struct ControlReading {
    ControlReading() : read(0) {}
    Flag read;                    // the file was found and read
    ControlParameters parameters; // the installer's store, with the JVM search keys
};

// Reads the control file of the package into reading and adds its values
// and findings to check. releaseControlReading empties it again.
void checkControlFile(const PackageFiles *files, PackageCheck *check, ControlReading *reading);
void releaseControlReading(ControlReading *reading);

#endif
