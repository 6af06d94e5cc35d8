/*
 * Finds the machine field in two small reads: the 64-byte stub, then six bytes at the offset the
 * stub gives. programMachine holds the rule and sees its input only through a read callback, which
 * readMemory serves from a buffer and readFile from an open stream. A short read or a wrong
 * signature ends in MachineUnknown, so truncated input needs no length checks of its own.
 */
#include "util/text.h"

#include "util/ProgramMachine.h"

enum {
    StubSize = 0x40,         // the "MZ" header, with the signature's place at its end
    SignatureOffsetAt = 0x3c,
    SignatureAndMachine = 6, // "PE\0\0" and the two bytes of the field
};

// Works by shifts, so the host's byte order and alignment play no part: the bytes 64 86 give 0x64
// | 0x86 << 8 = 0x8664. count must not exceed 4, the bytes an unsigned holds.
static unsigned littleEndian(const unsigned char *bytes, size_t count)
{
    unsigned value = 0;
    for (size_t i = 0; i < count; i++)
        value |= (unsigned)bytes[i] << (8 * i);
    return value;
}

unsigned programMachine(const ProgramBytes *bytes)
{
    unsigned char stub[StubSize];
    if (!bytes || !bytes->read || bytes->read(bytes->context, 0, (char *)stub, sizeof stub) != sizeof stub)
        return MachineUnknown;
    if (stub[0] != 'M' || stub[1] != 'Z')
        return MachineUnknown;
    size_t header = littleEndian(stub + SignatureOffsetAt, 4);
    unsigned char signature[SignatureAndMachine];
    if (bytes->read(bytes->context, header, (char *)signature, sizeof signature) != sizeof signature)
        return MachineUnknown;
    if (memcmp(signature, "PE\0\0", 4) != 0)
        return MachineUnknown;
    return littleEndian(signature + 4, 2);
}

struct MemoryBytes {
    const char *bytes;
    size_t length;
};

static size_t readMemory(void *context, size_t offset, char *buffer, size_t count)
{
    const MemoryBytes *memory = (const MemoryBytes *)context;
    // Must come before the subtraction, which would wrap around for an offset past the end. With
    // length 100 and offset 96, a request for 6 bytes copies 4, and programMachine gives up.
    if (offset >= memory->length)
        return 0;
    size_t available = memory->length - offset;
    size_t taken = count < available ? count : available;
    memcpy(buffer, memory->bytes + offset, taken);
    return taken;
}

unsigned windowsProgramMachine(const char *bytes, size_t length)
{
    // A null pointer gets length 0, so readMemory returns before using it.
    MemoryBytes memory = {bytes, bytes ? length : 0};
    ProgramBytes reader = {readMemory, &memory};
    return programMachine(&reader);
}

static size_t readFile(void *context, size_t offset, char *buffer, size_t count)
{
    FILE *file = (FILE *)context;
    // a header beyond any launcher's size is no header (and fseek takes a long)
    if (offset > 0x7fffffffUL || fseek(file, (long)offset, SEEK_SET) != 0)
        return 0;
    return fread(buffer, 1, count, file);
}

unsigned programFileMachine(const char *path)
{
    FILE *file = path ? fopen(path, "rb") : NULL;
    if (!file)
        return MachineUnknown;
    ProgramBytes reader = {readFile, file};
    unsigned machine = programMachine(&reader);
    fclose(file);
    return machine;
}

void windowsMachineName(unsigned machine, char *name, size_t capacity)
{
    switch (machine) {
    case MachineX86:
        textCopy(name, capacity, "x86 (32-bit)");
        break;
    case MachineX64:
        textCopy(name, capacity, "x64 (64-bit)");
        break;
    case MachineArm64:
        textCopy(name, capacity, "ARM64");
        break;
    case MachineArm:
        textCopy(name, capacity, "ARM");
        break;
    default:
        textFormat(name, capacity, "machine 0x%x", machine);
    }
}

// MachineArm has a long name above but no short one, so it gives "unknown" here.
const char *machineShortName(unsigned machine)
{
    switch (machine) {
    case MachineX86:
        return "x86";
    case MachineX64:
        return "x64";
    case MachineArm64:
        return "arm64";
    default:
        return "unknown";
    }
}
