// The checker's findings about a package's JVM version bounds under the
// rule it chose: where the text rule's character comparison parts from what
// the numbers say, and a bound that the numeric rule cannot read.
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_VERSIONBOUNDSCHECK_H
#define TAVRIX_CHECK_VERSIONBOUNDSCHECK_H

#include "util/text.h"

#include "check/Findings.h"
#include "control/ControlGrammar.h"

// parameters are the effective control parameters; values their entries in
// the check's list (each may be null), for the line a bound came from and
// its origin. A required version leaves the minimum and the maximum unused.
void checkVersionBounds(PackageCheck *check, char *const parameters[ControlKeyCount],
                        const KeyValue *const values[ControlKeyCount], Flag numericRule);

#endif
