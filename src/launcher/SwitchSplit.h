// The command-line switches "-q" (quiet install) and "-s" (properties
// install) and the install details that follow them. Platform-free: the
// window thread uses the same token rule to decide whether the status window
// is shown, and the worker thread to split the text it hands to the install.
//
// Tokens are the pieces of the text between single blanks (code 32); tabs
// are ordinary characters and two blanks in a row give an empty token. Only a
// token followed by a blank can be a switch; the last token never is.
#ifndef TAVRIX_LAUNCHER_SWITCHSPLIT_H
#define TAVRIX_LAUNCHER_SWITCHSPLIT_H

#include "util/text.h"

// Room the install details need beside the command-line text.
enum { DetailsExtraCapacity = 5001 };

// Capacity of an install-details buffer for this command-line text: its
// length plus DetailsExtraCapacity (the details are never longer than the text).
size_t detailsCapacityFor(const char *commandLine);

// True when a token followed by a blank equals "-q" or "-s" exactly: the
// status window then stays hidden.
Flag hasInstallSwitch(const char *commandLine);

// Splits the text after the program name into the two switches and the
// install details (details: capacity bytes, always terminated). A null text
// counts as empty. The text is not changed.
void splitSwitches(const char *commandLine, Flag *quiet, Flag *properties, char *details,
                   size_t capacity);

#endif
