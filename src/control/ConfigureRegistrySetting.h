// The setting "configureWinRegistry": may an installed JVM be registered in
// the Windows registry? Read from "qiv.control", or from "native.properties"
// when there is no control file. The install driver and the JVM installer
// both ask it; they differ only in how many characters of a line they take
// per read (a longer line arrives in pieces, each handled as a line).
#ifndef TAVRIX_CONTROL_CONFIGUREREGISTRYSETTING_H
#define TAVRIX_CONTROL_CONFIGUREREGISTRYSETTING_H

#include "report/Trace.h"

// The first line that begins with the key decides: traces the line, then
// "configureWinRegistry" with the answer ("true" or "yes" in any letter case
// after the key and one separator character). True when neither file opens
// (traced) or no line carries the key. charactersPerRead is at most
// ControlLineCapacity - 1.
Flag readConfigureRegistrySetting(Trace &tracer, int charactersPerRead);

#endif
