// Which variables of the install's own environment the programs it starts
// never receive, for which rights: the JVM's test runs, the wizard and the
// packaged JVM's self-extracting archive.
//
// CLASSPATH is left out of every run: the wizard's class path is on its
// command line, and the test class runs from the unpack folder. The Java
// option variables (JAVA_TOOL_OPTIONS, _JAVA_OPTIONS, JDK_JAVA_OPTIONS) are
// left out of an elevated run (an administrator's full token, or SYSTEM):
// each can load an agent into the JVM ("-javaagent:C:\Users\Public\a.jar"),
// and they come from the user's environment, which that user's unelevated
// programs can write. A standard user's run keeps them: that user's own
// choice, with that user's rights.
//
// Platform-free: the rule only; ChildEnvironmentClear applies it.
#ifndef TAVRIX_LAUNCH_CHILDENVIRONMENT_H
#define TAVRIX_LAUNCH_CHILDENVIRONMENT_H

#include "util/RunRights.h"

struct ChildVariableRule {
    const char *name;
    bool keptForStandardUser; // false: left out of every run
};

// Every variable the rule can leave out, in the order the trace names them.
enum { ChildVariableRuleCount = 4 };
extern const ChildVariableRule ChildVariableRules[ChildVariableRuleCount];

// True when a program started by a run with these rights must not receive
// the variable. Names compare as Windows compares them, ignoring case; a
// name not in the table is always handed on.
bool childEnvironmentLeavesOut(RunRights rights, const char *name);

#endif
