#include "util/platform.h"

#include "util/fileutil.h"
#include "util/LinkRemoval.h"

const char DIR_END[] = "\\";

enum { CurrentDirCapacity = 5000, EntryPathCapacity = 5001 };

int copyChunkCount(long size)
{
    long wanted = size / CopyChunkRead + 1;
    return wanted > CopyChunkLimit ? CopyChunkLimit : (int)wanted;
}

Flag copyStream(FILE *source, FILE *destination)
{
    if (!source || !destination)
        return 0;

    if (fseek(source, 0, SEEK_END) != 0)
        return 0;
    long size = ftell(source);
    if (size < 0 || fseek(source, 0, SEEK_SET) != 0)
        return 0;

    // The chunks of one round lie side by side in one block, so that a
    // round is one read and one write: chunk-sized calls cost the platform
    // more than twice the time of the copy itself. When memory is short the
    // block holds fewer chunks; without room for one the copy fails.
    int chunkCount = copyChunkCount(size);
    char *chunks = NULL;
    while (chunkCount > 0 && !(chunks = (char *)malloc((size_t)chunkCount * CopyChunkRead)))
        chunkCount--;
    if (!chunks)
        return 0;
    size_t roundBytes = (size_t)chunkCount * CopyChunkRead;

    // The bytes written are counted rather than read off the destination's
    // position, so that an append, which starts at the old end, is judged
    // by what it added.
    long written = 0;
    bool failed = false;
    while (!feof(source) && !failed) {
        size_t filled = fread(chunks, 1, roundBytes, source);
        if (filled > 0) {
            if (fwrite(chunks, 1, filled, destination) < filled)
                failed = true;
            else
                written += (long)filled;
        }
        if (ferror(source) || (filled == 0 && !feof(source)))
            failed = true; // a read error
    }

    Flag result = !failed && feof(source) && fflush(destination) == 0 && written == size;
    free(chunks);
    return result;
}

Flag pathExists(const char *path)
{
    return path && *path && _access(path, 0) == 0;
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

// True when both names reach one and the same existing file (also through a
// short name, another spelling or a link): opening the destination for
// writing would then truncate the source, and appending would chase its own
// end without finishing.
static Flag isSameFile(const char *first, const char *second)
{
    BY_HANDLE_FILE_INFORMATION info[2];
    const char *names[2] = {first, second};
    for (int i = 0; i < 2; i++) {
        HANDLE file = CreateFileA(names[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        BOOL known = GetFileInformationByHandle(file, &info[i]);
        CloseHandle(file);
        if (!known)
            return 0;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// A source that cannot be opened (held open by another program, say) leaves
// the destination untouched, as a missing one does; only a copy that has
// begun and failed takes its destination away.
static Flag copyWithMode(const char *source, const char *destination, const char *mode, Flag removeOnFailure)
{
    if (!isCopySource(source) || !destination || isSameFile(source, destination))
        return 0;
    FILE *in = fopen(source, "rb");
    if (!in)
        return 0;
    FILE *out = fopen(destination, mode);
    // The chunks are the buffers: the runtime's own would only split every
    // round into more, smaller reads and writes.
    setvbuf(in, NULL, _IONBF, 0);
    if (out)
        setvbuf(out, NULL, _IONBF, 0);
    Flag result = copyStream(in, out);
    fclose(in);
    if (out && fclose(out) != 0)
        result = 0;
    if (!result && removeOnFailure)
        remove(destination);
    return result;
}

Flag appendFile(const char *source, const char *destination)
{
    return copyWithMode(source, destination, "ab", 0);
}

Flag copyFile(const char *source, const char *destination)
{
    return copyWithMode(source, destination, "wb", 1);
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

// A junction, a mount point or a symbolic link to a folder: what it leads to
// belongs to someone else, so only the link itself is removed.
static bool isLinkedFolder(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Deletes the contents of the current folder, which is `folder` (a full
// path). One pass of the search: files are deleted as they are met and
// folders descended into, so the walk is linear in the number of entries.
// It stops at the first entry that cannot be deleted.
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
        if (textFormat(fullName, sizeof fullName, "%s%s%s", folder, DIR_END, entry.name) >= sizeof fullName - 1) {
            result = 0; // a name cut to fit could reach another entry
            break;
        }
        if (entry.attrib & _A_SUBDIR)
            result = isLinkedFolder(fullName) ? removeLinkItself(fullName, NULL) : delDirTree(fullName);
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
    // The folder as a full path: the entries are deleted through names built
    // on it after it has become the current folder, where a relative name
    // would point elsewhere.
    char fullFolder[EntryPathCapacity];
    if (!_fullpath(fullFolder, folder, sizeof fullFolder))
        return 0;
    size_t length = strlen(fullFolder);
    if (length > 3 && fullFolder[length - 1] == '\\')
        fullFolder[length - 1] = '\0';

    // The current folder as the platform gives it: a drive root keeps its
    // back slash, since "C:" alone would lead back to the folder being
    // deleted rather than to the root. Without a way back nothing is touched.
    if (isLinkedFolder(fullFolder))
        return removeLinkItself(fullFolder, NULL);

    char previous[CurrentDirCapacity];
    if (!_getcwd(previous, sizeof previous))
        return 0;
    if (_chdir(fullFolder) != 0)
        return 0; // nothing is deleted when the folder cannot be entered

    Flag result = deleteContents(fullFolder);

    _chdir(previous);
    _rmdir(fullFolder);
    return result;
}
