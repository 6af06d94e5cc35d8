// The checker's access to the entries of a zip archive (install.jar) held in
// memory. A well-kept zip library does the reading: libzip in the Linux
// qivcheck and tavrix-pack (check/posix/JarArchiveLibzip.cpp). The Windows
// qivcheck.exe has no zip reader (check/windows/JarArchiveNone.cpp) and says
// so in its report: jars are read by the Linux qivcheck and by tavrix-pack.
// Free of <windows.h>.
#ifndef TAVRIX_CHECK_JARARCHIVE_H
#define TAVRIX_CHECK_JARARCHIVE_H

#include "util/text.h"

struct JarArchive;

// False where this program has no zip reader.
bool jarReaderAvailable();

// Opens an archive over length bytes (kept by the caller until jarClose);
// null when the bytes are no zip archive the reader accepts, or there is
// no reader.
JarArchive *jarOpen(const char *bytes, size_t length);
void jarClose(JarArchive *archive);

// The number of entries, and the name of one (null when it has none the
// reader can give). Names use "/" as the archive keeps them.
long jarEntryCount(JarArchive *archive);
const char *jarEntryName(JarArchive *archive, long index);

// The entry's bytes (malloc'd, the caller frees *bytes), at most limit
// bytes; false when it cannot be read or is larger than limit.
bool jarReadEntry(JarArchive *archive, long index, size_t limit, char **bytes, size_t *length);

#endif
