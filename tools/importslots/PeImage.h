// A read-only view of a PE file held in memory: headers, sections, data
// directories and reads at relative virtual addresses. Every read is bounds
// checked; a malformed file gives an error text, never a read past the end.
#ifndef TAVRIX_IMPORTSLOTS_PEIMAGE_H
#define TAVRIX_IMPORTSLOTS_PEIMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace importslots {

struct PeSection {
  std::string name;
  uint32_t rva = 0;
  uint32_t virtualSize = 0;
  uint32_t rawOffset = 0;
  uint32_t rawSize = 0;
  uint32_t characteristics = 0;
  bool executable() const;  // code or execute flag
};

struct PeDirectory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

enum PeDirectoryIndex { kDirImport = 1, kDirIat = 12, kDirDelayImport = 13 };

class PeImage {
 public:
  // Parses headers and section table of (a copy of) bytes; false with error()
  // set when they are not a PE image of i386 or x86-64.
  bool parse(const std::vector<uint8_t>& bytes);
  const std::string& error() const { return error_; }

  bool is64() const { return is64_; }
  unsigned pointerSize() const { return is64_ ? 8 : 4; }
  uint64_t imageBase() const { return imageBase_; }
  uint32_t imageSize() const { return imageSize_; }
  const std::vector<PeSection>& sections() const { return sections_; }
  PeDirectory directory(unsigned index) const;

  // The section that holds rva in memory, or null.
  const PeSection* sectionAt(uint32_t rva) const;
  // Reads at an rva; bytes beyond a section's raw data read as zero, as the
  // loader maps them. False when rva lies in no section.
  bool read32(uint32_t rva, uint32_t* value) const;
  bool readPointer(uint32_t rva, uint64_t* value) const;
  // A NUL-terminated text of at most limit characters at rva.
  bool readText(uint32_t rva, size_t limit, std::string* text) const;
  // True when va (an absolute address) lies in an executable section.
  bool isCodeAddress(uint64_t va) const;

 private:
  bool readByte(uint32_t rva, uint8_t* value) const;
  std::vector<uint8_t> bytes_;
  std::string error_;
  bool is64_ = false;
  uint64_t imageBase_ = 0;
  uint32_t imageSize_ = 0;
  std::vector<PeSection> sections_;
  std::vector<PeDirectory> directories_;
};

}  // namespace importslots

#endif
