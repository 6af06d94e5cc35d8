// Applies the child-environment rule (ChildEnvironment.h) to this process:
// the install runs it once, early, in its environment step, and the JVM
// starts call it again before they spawn, which then finds nothing left.
#ifndef TAVRIX_LAUNCH_CHILDENVIRONMENTCLEAR_H
#define TAVRIX_LAUNCH_CHILDENVIRONMENTCLEAR_H

#include "report/Trace.h"

// Takes every variable that the rule leaves out for this run's rights
// (currentRunRights) out of this process's environment, so that no program
// started afterwards inherits it, and names each one taken out in the
// trace, never its value. A variable that is not set writes nothing.
void clearChildEnvironment(Trace *trace);

#endif
