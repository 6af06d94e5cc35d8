// Fuzzes the Java home taken from the path of the launcher that runs the
// wizard (found in the registry or installed): a path of up to 5000
// characters and the 5001-byte home buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "install/Install.h"
#include "jvm/find/JvmVersion.h"
#include "util/text.h"

static char *work, *home;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    work = (char *)malloc(PathCapacity);
    home = (char *)malloc(PathCapacity);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    textCopyN(work, PathCapacity, (const char *)data, size);
    getJavaHomeDirectory(work, home, PathCapacity);
    // the home is the start of the path, never longer
    size_t length = strlen(home);
    if (length > strlen(work) || strncmp(home, work, length) != 0)
        __builtin_trap();
    if (strchr(work, '\\') && length > (size_t)(strrchr(work, '\\') - work))
        __builtin_trap();
    return 0;
}
