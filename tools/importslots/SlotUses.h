// Reads one line of `objdump -d --no-show-raw-insn` (AT&T syntax, i386 or
// x86-64) and tells whether its instruction reads memory at an address known
// from the file alone: an absolute operand (`call *0x422534`,
// `mov 0x4224ec,%ecx`) or one relative to the instruction pointer, whose
// address objdump prints after `#` (`call *0x1f0e2(%rip)  # 0x140023360`).
// Direct branches name code, not memory; `lea` computes an address without
// reading it; operands built from registers have no address in the file.
#ifndef TAVRIX_IMPORTSLOTS_SLOTUSES_H
#define TAVRIX_IMPORTSLOTS_SLOTUSES_H

#include <cstdint>
#include <string>

namespace importslots {

struct MemoryRead {
  uint64_t at = 0;          // the instruction's address
  uint64_t address = 0;     // the memory it reads
  std::string instruction;  // its text, for messages
};

// False for lines that are no instruction or read no fixed address.
bool parseObjdumpLine(const std::string& line, MemoryRead* read);

// True when the line is an instruction line at all (counts what was read).
bool isInstructionLine(const std::string& line);

}  // namespace importslots

#endif
