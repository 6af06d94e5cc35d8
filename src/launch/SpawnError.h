// The reason texts for a program that could not be started, by the
// runtime library's error number.
#ifndef TAVRIX_LAUNCH_SPAWNERROR_H
#define TAVRIX_LAUNCH_SPAWNERROR_H

const char *spawnErrorText(int errorNumber);

#endif
