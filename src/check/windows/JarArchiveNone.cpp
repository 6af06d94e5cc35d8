// qivcheck.exe reads no jars: the Windows build carries no zip library, and
// the checks that need install.jar's contents run in the Linux qivcheck and
// in tavrix-pack, where authors build their setup programs. The report says
// that install.jar was not read.
#include "util/platform.h" // a Windows-only file

#include "check/JarArchive.h"

bool jarReaderAvailable()
{
    return false;
}

JarArchive *jarOpen(const char *, size_t)
{
    return NULL;
}

void jarClose(JarArchive *)
{
}

long jarEntryCount(JarArchive *)
{
    return 0;
}

const char *jarEntryName(JarArchive *, long)
{
    return NULL;
}

bool jarReadEntry(JarArchive *, long, size_t, char **bytes, size_t *length)
{
    *bytes = NULL;
    *length = 0;
    return false;
}
