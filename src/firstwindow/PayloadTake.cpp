#include "firstwindow/PayloadTake.h"

#include "util/platform.h"

#include <stdlib.h>
#include <string.h>

#include "util/Sha256.h"

enum { CopyChunkBytes = 1 << 20 };

static bool readAt(HANDLE file, unsigned long long offset, void *buffer, DWORD bytes)
{
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)offset;
    DWORD read = 0;
    return SetFilePointerEx(file, at, NULL, FILE_BEGIN) && ReadFile(file, buffer, bytes, &read, NULL) &&
           read == bytes;
}

// The payload's place in the open setup program, from its PE header and
// its trailer.
static bool findPayload(HANDLE setup, SetupPayloadPlace *place)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(setup, &size))
        return false;
    unsigned long long fileBytes = (unsigned long long)size.QuadPart, end = 0;
    unsigned char head[SetupPayloadPeHeadBytes];
    DWORD headBytes = fileBytes < sizeof head ? (DWORD)fileBytes : (DWORD)sizeof head;
    if (!readAt(setup, 0, head, headBytes) || !setupSignedEnd(head, headBytes, fileBytes, &end))
        return false;
    unsigned char tail[SetupPayloadTrailerBytes + SetupPayloadSignerPadding];
    DWORD tailBytes = end < sizeof tail ? (DWORD)end : (DWORD)sizeof tail;
    return readAt(setup, end - tailBytes, tail, tailBytes) && findSetupPayload(tail, tailBytes, end, place);
}

// The file's bytes from the setup program into the target, hashed on the way.
static int copyPayload(HANDLE setup, unsigned long long from, unsigned long long bytes, HANDLE target,
                       unsigned char digest[Sha256DigestBytes])
{
    unsigned char *buffer = (unsigned char *)malloc(CopyChunkBytes);
    if (!buffer)
        return PayloadNotWritten;
    Sha256 hash;
    int result = PayloadTaken;
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)from;
    if (!SetFilePointerEx(setup, at, NULL, FILE_BEGIN))
        result = PayloadDamaged;
    while (result == PayloadTaken && bytes > 0) {
        DWORD chunk = bytes < CopyChunkBytes ? (DWORD)bytes : (DWORD)CopyChunkBytes, done = 0;
        if (!ReadFile(setup, buffer, chunk, &done, NULL) || done != chunk) {
            result = PayloadDamaged;
        } else {
            hash.add(buffer, chunk);
            if (!WriteFile(target, buffer, chunk, &done, NULL) || done != chunk)
                result = PayloadNotWritten;
            bytes -= chunk;
        }
    }
    free(buffer);
    hash.finish(digest);
    return result;
}

static int takeFromSetup(HANDLE setup, const PayloadTake &take)
{
    SetupPayloadPlace place;
    if (!findPayload(setup, &place) || take.offset > place.length || take.bytes > place.length - take.offset)
        return PayloadDamaged;
    // a new file in the unpack folder, which only the setup program's
    // rights may write: never one that is there already
    HANDLE target = CreateFileW(take.target, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (target == INVALID_HANDLE_VALUE)
        return PayloadNotWritten;
    unsigned char digest[Sha256DigestBytes];
    int result = copyPayload(setup, place.start + take.offset, take.bytes, target, digest);
    if (result == PayloadTaken && memcmp(digest, take.sha256, sizeof digest) != 0)
        result = PayloadDamaged;
    if (!CloseHandle(target) && result == PayloadTaken)
        result = PayloadNotWritten;
    if (result != PayloadTaken)
        DeleteFileW(take.target);
    return result;
}

int takePayload(const PayloadTake &take)
{
    wchar_t *program = (wchar_t *)calloc(take.setupProgramLength + 1, sizeof(wchar_t));
    if (!program)
        return PayloadNotWritten;
    memcpy(program, take.setupProgram, take.setupProgramLength * sizeof(wchar_t));
    // the running setup program: others may read it, and Windows keeps it open
    HANDLE setup = CreateFileW(program, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    free(program);
    if (setup == INVALID_HANDLE_VALUE)
        return PayloadDamaged;
    int result = takeFromSetup(setup, take);
    CloseHandle(setup);
    return result;
}
