/*
 * Picks the fixed memory address, if there is one, out of a line of disassembly by plain text
 * matching. splitLine separates address from instruction and decides what counts as an instruction
 * line for both public functions. parseObjdumpLine then cuts off the comment, skips prefixes to
 * find the mnemonic, and takes the address either from the comment or from the first operand that
 * is a bare number.
 */
#include "SlotUses.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace importslots {

namespace {

const char* const kPrefixes[] = {"lock", "rep", "repz", "repe", "repnz", "repne", "notrack",
                                 "bnd", "data16", "data32", "addr16", "addr32", "ds", "cs",
                                 "es", "ss", "fs", "gs"};

bool isPrefix(const std::string& word) {
  // Covers the bare word and forms with suffixes such as rex.W.
  if (word.compare(0, 3, "rex") == 0) return true;
  for (size_t i = 0; i < sizeof kPrefixes / sizeof kPrefixes[0]; ++i)
    if (word == kPrefixes[i]) return true;
  return false;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Hex digits at text[pos...], with or without "0x"; false when none.
bool readHex(const std::string& text, size_t pos, uint64_t* value) {
  if (text.compare(pos, 2, "0x") == 0) pos += 2;
  size_t end = pos;
  while (end < text.size() && isxdigit(static_cast<unsigned char>(text[end]))) ++end;
  // More than 16 digits would not fit in 64 bits. Reading stops at the first other character, so
  // "140023360 <__imp_LoadIconA>" still gives 0x140023360.
  if (end == pos || end - pos > 16) return false;
  *value = strtoull(text.substr(pos, end - pos).c_str(), nullptr, 16);
  return true;
}

// Operands split at the commas outside parentheses.
std::vector<std::string> splitOperands(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  // The depth keeps a register operand whole: "0x8(%eax,%ecx,4),%edx" splits into two operands,
  // not four.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!trim(current).empty()) out.push_back(trim(current));
  return out;
}

bool isBranch(const std::string& mnemonic) {
  // Needs a non-empty mnemonic, which the caller has checked. The letter j covers jmp and the
  // conditional jumps, and matching only the start of call and loop admits their suffixed forms.
  return mnemonic[0] == 'j' || mnemonic.compare(0, 4, "call") == 0 ||
         mnemonic.compare(0, 4, "loop") == 0 || mnemonic == "xbegin";
}

// The instruction address and the instruction text of an objdump line.
bool splitLine(const std::string& line, uint64_t* at, std::string* text) {
  size_t colon = line.find(':');
  // The tab after the colon marks an instruction; a label such as "00401000 <.text>:" ends at its
  // colon and is refused.
  if (colon == std::string::npos || colon + 1 >= line.size() || line[colon + 1] != '\t')
    return false;
  std::string address = trim(line.substr(0, colon));
  if (address.empty() || !readHex(address, 0, at)) return false;
  // readHex is content with leading digits alone, so the whole field is checked here to keep out
  // other text before a colon.
  for (size_t i = 0; i < address.size(); ++i)
    if (!isxdigit(static_cast<unsigned char>(address[i]))) return false;
  *text = trim(line.substr(colon + 2));
  return !text->empty();
}

}  // namespace

bool isInstructionLine(const std::string& line) {
  uint64_t at = 0;
  std::string text;
  return splitLine(line, &at, &text);
}

// *read is filled in only on success, so a caller's old values survive a false result.
bool parseObjdumpLine(const std::string& line, MemoryRead* read) {
  uint64_t at = 0;
  std::string text;
  if (!splitLine(line, &at, &text)) return false;
  std::string comment;
  size_t hash = text.find('#');
  if (hash != std::string::npos) {
    comment = trim(text.substr(hash + 1));
    text = trim(text.substr(0, hash));
  }
  // mnemonic after any prefixes, then the operands
  size_t pos = 0;
  std::string mnemonic;
  // For "notrack jmp *0x4224f0" the first word is skipped, jmp becomes the mnemonic and pos is
  // left at the operand. A line of prefixes alone leaves the mnemonic empty and is refused below.
  while (pos < text.size()) {
    size_t end = text.find_first_of(" \t", pos);
    std::string word = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : text.find_first_not_of(" \t", end);
    if (pos == std::string::npos) pos = text.size();
    if (!isPrefix(word)) {
      mnemonic = word;
      break;
    }
  }
  if (mnemonic.empty() || mnemonic.compare(0, 3, "lea") == 0) return false;
  std::string operands = text.substr(pos);
  uint64_t address = 0;
  bool found = false;
  if (operands.find("(%rip)") != std::string::npos) {
    // The number in the operand is only a distance from the next instruction, so without a comment
    // there is no address to report.
    found = !comment.empty() && readHex(comment, 0, &address);
  } else {
    std::vector<std::string> list = splitOperands(operands);
    for (size_t i = 0; i < list.size() && !found; ++i) {
      std::string op = list[i];
      bool indirect = !op.empty() && op[0] == '*';
      if (indirect) op = op.substr(1);
      // An explicit %ds: is dropped so the plain address remains. Other segment overrides still
      // start with % and are skipped below, as their base isn't in the text.
      if (op.compare(0, 4, "%ds:") == 0) op = op.substr(4);
      if (op.empty() || op[0] == '%' || op[0] == '$' || op.find('(') != std::string::npos ||
          op.find(':') != std::string::npos)
        continue;
      if (isBranch(mnemonic) && !indirect) continue;  // a direct target is code
      uint64_t value = 0;
      // The 0x is required and nothing may follow the digits, so a bare "402640 <_foo@4>" doesn't
      // count as a memory operand.
      if (op.compare(0, 2, "0x") == 0 && readHex(op, 0, &value) &&
          op.find_first_not_of("0123456789abcdefABCDEFx") == std::string::npos) {
        address = value;
        found = true;
      }
    }
  }
  if (!found) return false;
  read->at = at;
  read->address = address;
  // The text kept for messages still has its prefixes but no longer the comment.
  read->instruction = text;
  return true;
}

}  // namespace importslots
