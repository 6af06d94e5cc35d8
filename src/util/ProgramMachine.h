// The machine a Windows program is built for, read from its header: the
// "MZ" stub points (at 0x3c) to the "PE\0\0" signature, and the COFF header
// that follows begins with the machine field. Nothing is run. The checker
// reads it from a package's bytes, the JVM search from a launcher's file;
// both go through the one rule here, over a small byte reader.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_UTIL_PROGRAMMACHINE_H
#define TAVRIX_UTIL_PROGRAMMACHINE_H

#include "util/text.h"

// The machine fields this project tells apart.
enum {
    MachineUnknown = 0,
    MachineX86 = 0x14c,
    MachineX64 = 0x8664,
    MachineArm64 = 0xaa64,
    MachineArm = 0x1c4,
};

// A source of bytes: read copies up to count bytes from offset into buffer
// and returns how many it copied (fewer at the end, 0 past it).
struct ProgramBytes {
    size_t (*read)(void *context, size_t offset, char *buffer, size_t count);
    void *context;
};

// The machine field of the program the bytes hold: 0x14c (x86), 0x8664
// (x64), 0xaa64 (ARM64), ...; 0 when they are no Windows program ("MZ", the
// "PE\0\0" signature where it points, the field itself all there).
unsigned programMachine(const ProgramBytes *bytes);

// The same over the first length bytes in memory.
unsigned windowsProgramMachine(const char *bytes, size_t length);

// The same over a file, read with the C runtime ("rb"); 0 when it does not
// open.
unsigned programFileMachine(const char *path);

// "x86 (32-bit)", "x64 (64-bit)", "ARM64", "ARM" or "machine 0x<hex>".
void windowsMachineName(unsigned machine, char *name, size_t capacity);

// The short name of a machine as the control file writes it: "x86", "x64",
// "arm64"; "unknown" for any other.
const char *machineShortName(unsigned machine);

#endif
