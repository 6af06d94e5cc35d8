// tavrix-pack's launcher mode on the Linux side (pack/LauncherOptions.h):
// the built launcher copied under the application's name, its settings
// file and the test class written beside it.
#ifndef TAVRIX_PACK_TOOL_LAUNCHERWRITE_H
#define TAVRIX_PACK_TOOL_LAUNCHERWRITE_H

#include <string>

#include "pack/LauncherOptions.h"

// False with error set when a file is missing or cannot be written.
bool writeLauncher(const LauncherOptions &options, std::string *error);

#endif
