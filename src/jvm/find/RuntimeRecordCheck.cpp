#include "util/platform.h"

#include "jvm/find/RuntimeRecordCheck.h"
#include "util/FolderBytes.h"
#include "util/fileutil.h"
#include "util/wide.h"

enum { RecordPathCapacity = 5001 }; // the JVM installation's path capacity

static Flag recordPath(const char *folder, char *path, size_t capacity)
{
    if (!folder || !folder[0])
        return 0;
    size_t length = strlen(folder);
    const char *separator = folder[length - 1] == '\\' ? "" : "\\";
    size_t written = textFormat(path, capacity, "%s%s%s", folder, separator, RuntimeRecordFilename);
    return written + 1 < capacity;
}

Flag readRuntimeRecord(const char *folder, RuntimeRecord *record, Flag *readable)
{
    *readable = 0;
    memset(record, 0, sizeof *record);
    char path[RecordPathCapacity];
    if (!recordPath(folder, path, sizeof path))
        return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 1; // a folder of that name: a record that cannot be read
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    char text[RuntimeRecordTextCapacity];
    DWORD got = 0;
    BOOL read = ReadFile(file, text, sizeof text - 1, &got, NULL);
    CloseHandle(file);
    text[read ? got : 0] = '\0';
    *readable = read && parseRuntimeRecord(text, record);
    return 1;
}

Flag writeRuntimeRecord(const char *folder, const RuntimeRecord *record, Flag replace)
{
    char path[RecordPathCapacity];
    char text[RuntimeRecordTextCapacity];
    if (!recordPath(folder, path, sizeof path) || !runtimeRecordText(record, text, sizeof text))
        return 0;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, replace ? CREATE_ALWAYS : CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD length = (DWORD)strlen(text), written = 0;
    BOOL wrote = WriteFile(file, text, length, &written, NULL) && written == length;
    BOOL closed = CloseHandle(file);
    return wrote && closed;
}

Flag folderIdentityText(const char *folder, char *identity, size_t capacity)
{
    identity[0] = '\0';
    HANDLE handle = CreateFileA(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0 && info.dwVolumeSerialNumber == 0))
        return 0;
    textFormat(identity, capacity, "%08lx-%08lx%08lx", (unsigned long)info.dwVolumeSerialNumber,
               (unsigned long)info.nFileIndexHigh, (unsigned long)info.nFileIndexLow);
    return 1;
}

Flag runtimeFolderCounts(const char *folder, unsigned long long *files, unsigned long long *bytes)
{
    *files = 0;
    *bytes = 0;
    wchar_t *wide = wideFromText(folder, CP_ACP);
    FolderTally tally;
    bool read = wide && tallyFolderTree(wide, &tally);
    free(wide);
    if (!read)
        return 0;
    char path[RecordPathCapacity];
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (recordPath(folder, path, sizeof path) && GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) && tally.files > 0) {
        unsigned long long size = ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        tally.files--;
        tally.bytes = tally.bytes >= size ? tally.bytes - size : 0;
    }
    *files = tally.files;
    *bytes = tally.bytes;
    return 1;
}

Flag runtimeRecordAllowsUse(Trace *trace, const char *home)
{
    RuntimeRecord record;
    Flag readable = 0;
    if (!home || !home[0] || !readRuntimeRecord(home, &record, &readable))
        return 1; // no record: judged as always
    unsigned long long files = 0, bytes = 0;
    if (!runtimeFolderCounts(home, &files, &bytes))
        readable = 0;
    RuntimeRecordVerdict verdict = judgeRuntimeRecord(readable ? &record : NULL, files, bytes);
    if (verdict == RuntimeRecordWhole)
        return 1;
    char identity[RuntimeRecordIdentityCapacity];
    folderIdentityText(home, identity, sizeof identity);
    char *reason = textAllocFormat("JVM folder passed over, %s:", runtimeRecordVerdictText(verdict));
    trace->trace(reason ? reason : "JVM folder passed over:", home);
    free(reason);
    if (readable && runtimeRecordOwnsFolder(&record, identity)) {
        Flag removed = delDirTree(home) && !pathExists(home);
        trace->trace(removed ? "removed the cut JVM folder this toolkit made:"
                             : "unable to remove the cut JVM folder this toolkit made:",
                     home);
    }
    return 0;
}
