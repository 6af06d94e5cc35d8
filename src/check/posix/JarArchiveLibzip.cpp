// The zip reader of the Linux programs: libzip over a buffer in memory.
#include <zip.h>

#include "check/JarArchive.h"

struct JarArchive {
    zip_t *zip;
};

bool jarReaderAvailable()
{
    return true;
}

JarArchive *jarOpen(const char *bytes, size_t length)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes, length, 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return NULL;
    }
    zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return NULL;
    }
    JarArchive *archive = (JarArchive *)malloc(sizeof *archive);
    if (!archive) {
        zip_discard(zip);
        return NULL;
    }
    archive->zip = zip;
    return archive;
}

void jarClose(JarArchive *archive)
{
    if (!archive)
        return;
    zip_discard(archive->zip); // also frees the source
    free(archive);
}

long jarEntryCount(JarArchive *archive)
{
    zip_int64_t count = zip_get_num_entries(archive->zip, 0);
    return count < 0 ? 0 : (long)count;
}

const char *jarEntryName(JarArchive *archive, long index)
{
    return zip_get_name(archive->zip, (zip_uint64_t)index, ZIP_FL_ENC_RAW);
}

bool jarReadEntry(JarArchive *archive, long index, size_t limit, char **bytes, size_t *length)
{
    *bytes = NULL;
    *length = 0;
    zip_file_t *file = zip_fopen_index(archive->zip, (zip_uint64_t)index, 0);
    if (!file)
        return false;
    // the sizes an archive states are not trusted: read to the end, at most
    // one byte past the limit
    size_t capacity = 4096, used = 0;
    char *data = (char *)malloc(capacity);
    bool ok = data != NULL;
    while (ok) {
        if (used == capacity) {
            size_t grown = capacity * 2 > limit + 1 ? limit + 1 : capacity * 2;
            char *bigger = grown > capacity ? (char *)realloc(data, grown) : NULL;
            if (!bigger) {
                ok = false;
                break;
            }
            data = bigger;
            capacity = grown;
        }
        zip_int64_t got = zip_fread(file, data + used, capacity - used);
        if (got < 0)
            ok = false;
        else if (got == 0)
            break;
        else
            used += (size_t)got;
        if (used > limit)
            ok = false;
    }
    zip_fclose(file);
    if (!ok) {
        free(data);
        return false;
    }
    *bytes = data;
    *length = used;
    return true;
}
