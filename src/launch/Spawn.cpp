#include "util/platform.h"

#include "launch/ArgumentVector.h"
#include "launch/Spawn.h"

int spawnWait(const char *program, char *const *argv)
{
    errno = 0;
    // The runtime library would hand an over-long line to CreateProcess,
    // whose refusal it reports as a missing file; say what it is instead.
    if (commandLineLength(argv) + 1 > (size_t)CommandLineLimit) {
        errno = E2BIG;
        return -1;
    }
    // The exit code is a 32-bit value in both builds: the 64-bit runtime
    // returns 0xFFFFFFFF for an exit code of -1, the 32-bit one -1.
    return (int)_spawnv(_P_WAIT, program, (const char *const *)argv);
}
