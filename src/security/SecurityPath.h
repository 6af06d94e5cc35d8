// Whether a security file's path leads through a junction, mount point or
// symbolic link: the set-up writes policy files and keystores as the
// installing account, and never through a redirect someone else placed on
// the way to them.
#ifndef TAVRIX_SECURITY_SECURITYPATH_H
#define TAVRIX_SECURITY_SECURITYPATH_H

#include "util/text.h"

// True when any existing level of path, the file itself included, is a
// reparse point. Levels that do not exist yet count for nothing.
Flag pathCrossesReparsePoint(const char *path);

#endif
