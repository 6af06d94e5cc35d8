// The version rule: the one comparison of a JVM's version with the control
// file's "jvmRequiredVersion", "jvmMinVersion" and "jvmMaxVersion", and the
// extraction of that version from the line the test class writes. Plain text
// rules, free of <windows.h>.
#ifndef TAVRIX_JVM_FIND_VERSIONRULE_H
#define TAVRIX_JVM_FIND_VERSIONRULE_H

#include "util/text.h"

// The rule, on text and never on numbers. Each bound is compared, ignoring
// case, with as many leading characters of the found version as the bound
// is long (the whole found version when it is shorter), so a bound matches
// every version that begins with it:
//   - a non-empty required version accepts exactly the versions that begin
//     with it (1.4 accepts 1.4, 1.4.2_05 and also 1.40); the minimum and the
//     maximum are then ignored;
//   - otherwise a version below a non-empty minimum is rejected (a minimum
//     of 1.3 rejects 1.10.0, whose first three characters 1.1 are below it),
//     and with a non-empty maximum the version is accepted exactly when it
//     is not above the maximum.
// An empty text is an absent bound; with all three empty every version, the
// empty one included, is accepted. Null texts count as empty.
Flag versionMeetsRule(const char *requiredVersion, const char *minVersion, const char *maxVersion,
                      const char *foundVersion);

// Cuts a results line down to its version text in place: from its first
// decimal digit to its last one, with whatever lies between
// ("java version 1.4.2_05 (build b06)" gives "1.4.2_05 (build b06").
// A line without a digit becomes empty.
void extractVersionText(char *line);

#endif
