// The Windows and runtime-library headers of the platform-side files, in one
// place and before the bounded text helpers, which poison the unbounded
// string calls that these headers declare.
#ifndef TAVRIX_UTIL_PLATFORM_H
#define TAVRIX_UTIL_PLATFORM_H

#include <windows.h>
#include <shlobj.h>
#include <direct.h>
#include <io.h>
#include <process.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "util/text.h"

#endif
