#include "util/platform.h"

#include "util/fileutil.h"

const char DIR_END[] = "\\";

enum { CurrentDirCapacity = 5000, EntryPathCapacity = 5001 };

Flag copyStream(FILE *source, FILE *destination)
{
    if (!source || !destination)
        return 0;

    if (fseek(source, 0, SEEK_END) != 0)
        return 0;
    long size = ftell(source);
    fseek(source, 0, SEEK_SET);
    if (size < 0)
        return 0;

    long wanted = size / CopyChunkRead + 1;
    int chunkCount = wanted > CopyChunkLimit ? CopyChunkLimit : (int)wanted;
    char *chunks[CopyChunkLimit];
    size_t filled[CopyChunkLimit];
    int allocated = 0;
    while (allocated < chunkCount) {
        chunks[allocated] = (char *)malloc(CopyChunkCapacity);
        if (!chunks[allocated])
            break;
        allocated++;
    }
    if (allocated == 0)
        return 0;

    bool writeFailed = false;
    bool readFailed = false;
    while (!feof(source) && !writeFailed) {
        int used = 0;
        size_t total = 0;
        for (; used < allocated; used++) {
            filled[used] = fread(chunks[used], 1, CopyChunkRead, source);
            total += filled[used];
            if (feof(source) || ferror(source)) {
                used++;
                break;
            }
        }
        for (int i = 0; i < used && filled[i] > 0; i++) {
            if (fwrite(chunks[i], 1, filled[i], destination) < filled[i]) {
                writeFailed = true;
                break;
            }
        }
        if (total == 0 && !feof(source)) {
            readFailed = true;
            break;
        }
    }

    Flag result = 0;
    if (!writeFailed && !readFailed && feof(source)) {
        fflush(destination);
        result = ftell(destination) == size;
    }
    for (int i = 0; i < allocated; i++)
        free(chunks[i]);
    return result;
}

Flag isDir(const char *path)
{
    struct _stat status;
    if (!path || _stat(path, &status) != 0)
        return 0;
    return (status.st_mode & _S_IFDIR) != 0;
}

static Flag isCopySource(const char *source)
{
    struct _stat status;
    if (!source || _stat(source, &status) != 0)
        return 0;
    return (status.st_mode & _S_IFDIR) == 0;
}

static Flag copyWithMode(const char *source, const char *destination, const char *mode)
{
    if (!isCopySource(source) || !destination)
        return 0;
    FILE *in = fopen(source, "rb");
    FILE *out = fopen(destination, mode);
    Flag result = copyStream(in, out);
    if (in)
        fclose(in);
    if (out)
        fclose(out);
    return result;
}

Flag appendFile(const char *source, const char *destination)
{
    return copyWithMode(source, destination, "ab");
}

Flag copyFile(const char *source, const char *destination)
{
    Flag result = copyWithMode(source, destination, "wb");
    if (!result && isCopySource(source))
        remove(destination);
    return result;
}

const char *getPathPtr()
{
    const char *path = getenv("path");
    if (!path)
        path = getenv("PATH");
    if (!path)
        path = getenv("Path");
    return path;
}

void getCurrentDir(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    if (!_getcwd(buffer, size)) {
        textCopy(buffer, (size_t)size, ".");
        return;
    }
    size_t length = strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\\')
        buffer[length - 1] = '\0';
}

// Deletes the contents of the current folder, which is `folder`. One pass of
// the search: files are deleted as they are met and folders descended into,
// so the walk is linear in the number of entries. It stops at the first
// entry that cannot be deleted.
static Flag deleteContents(const char *folder)
{
    struct _finddata_t entry;
    intptr_t search = _findfirst("*.*", &entry);
    if (search == -1)
        return 1;
    Flag result = 1;
    do {
        if (_stricmp(entry.name, ".") == 0 || _stricmp(entry.name, "..") == 0)
            continue;
        char fullName[EntryPathCapacity];
        textFormat(fullName, sizeof fullName, "%s%s%s", folder, DIR_END, entry.name);
        if (entry.attrib & _A_SUBDIR)
            result = delDirTree(fullName);
        else
            result = remove(fullName) == 0;
    } while (result && _findnext(search, &entry) == 0);
    _findclose(search);
    return result;
}

Flag delDirTree(const char *folder)
{
    if (!folder || !*folder)
        return 0;
    char previous[CurrentDirCapacity];
    getCurrentDir(previous, sizeof previous);
    if (_chdir(folder) != 0)
        return 0; // nothing is deleted when the folder cannot be entered

    Flag result = deleteContents(folder);

    _chdir(previous);
    _rmdir(folder);
    return result;
}
