/*
 * Turns the raw bytes of a PE file into a section list and a directory table, then answers reads
 * by relative virtual address from them. parse has to succeed first, because the later calls work
 * on the byte copy and the tables it leaves behind. Reads by address are put together from
 * readByte, which asks sectionAt where the address lies and turns it into a file offset.
 */
#include "PeImage.h"

namespace importslots {

namespace {

const uint16_t kMachineI386 = 0x14c;
const uint16_t kMachineAmd64 = 0x8664;
const uint32_t kScnCntCode = 0x00000020;
const uint32_t kScnMemExecute = 0x20000000;

bool get16(const std::vector<uint8_t>& b, size_t at, uint16_t* v) {
  // The size is compared before it is subtracted, so a huge offset taken from the file can't wrap
  // around and pass the test.
  if (at > b.size() || b.size() - at < 2) return false;
  *v = uint16_t(b[at] | (b[at + 1] << 8));
  return true;
}

bool get32(const std::vector<uint8_t>& b, size_t at, uint32_t* v) {
  if (at > b.size() || b.size() - at < 4) return false;
  *v = uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
       (uint32_t(b[at + 3]) << 24);
  return true;
}

}  // namespace

bool PeSection::executable() const {
  return (characteristics & (kScnCntCode | kScnMemExecute)) != 0;
}

// Checks run from the outermost header inwards, since each offset depends on a field read before
// it. A failed parse can leave fields partly filled, so the result must be tested before anything
// but error() is used.
bool PeImage::parse(const std::vector<uint8_t>& bytes) {
  bytes_ = bytes;
  sections_.clear();
  directories_.clear();
  uint32_t peAt = 0, signature = 0;
  if (bytes_.size() < 64 || bytes_[0] != 'M' || bytes_[1] != 'Z' || !get32(bytes_, 0x3c, &peAt) ||
      !get32(bytes_, peAt, &signature) || signature != 0x00004550) {
    error_ = "not a PE file";
    return false;
  }
  uint16_t machine = 0, sectionCount = 0, optionalSize = 0, magic = 0;
  size_t fileHeader = size_t(peAt) + 4;
  if (!get16(bytes_, fileHeader, &machine) || !get16(bytes_, fileHeader + 2, &sectionCount) ||
      !get16(bytes_, fileHeader + 16, &optionalSize)) {
    error_ = "truncated file header";
    return false;
  }
  if (machine != kMachineI386 && machine != kMachineAmd64) {
    error_ = "machine is neither i386 nor x86-64";
    return false;
  }
  size_t optional = fileHeader + 20;
  if (!get16(bytes_, optional, &magic) || (magic != 0x10b && magic != 0x20b)) {
    error_ = "unknown optional header";
    return false;
  }
  is64_ = magic == 0x20b;
  // The two fields must agree because is64_ alone decides the header offsets below and the pointer
  // size later.
  if ((machine == kMachineAmd64) != is64_) {
    error_ = "machine and optional header disagree";
    return false;
  }
  uint32_t low = 0, high = 0, directoryCount = 0;
  // The 64-bit header stores an eight-byte image base at offset 24, the 32-bit one a four-byte
  // base at 28, so high stays 0 there.
  bool ok = is64_ ? get32(bytes_, optional + 24, &low) && get32(bytes_, optional + 28, &high)
                  : get32(bytes_, optional + 28, &low);
  imageBase_ = (uint64_t(high) << 32) | low;
  size_t countAt = optional + (is64_ ? 108 : 92);
  ok = ok && get32(bytes_, optional + 56, &imageSize_) && get32(bytes_, countAt, &directoryCount);
  // The cap of 16 also keeps the product small. With 16 entries a 32-bit header needs 92 + 4 + 128
  // = 224 bytes and a 64-bit one 108 + 4 + 128 = 240.
  if (!ok || directoryCount > 16 || countAt + 4 + directoryCount * 8 > optional + optionalSize) {
    error_ = "truncated optional header";
    return false;
  }
  for (uint32_t i = 0; i < directoryCount; ++i) {
    PeDirectory d;
    get32(bytes_, countAt + 4 + i * 8, &d.rva);
    get32(bytes_, countAt + 8 + i * 8, &d.size);
    directories_.push_back(d);
  }
  // The section table is found through the stated header size, not the end of the directories, as
  // the header may be longer than they need.
  size_t table = optional + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    size_t at = table + size_t(i) * 40;
    PeSection s;
    if (at + 40 > bytes_.size()) {
      error_ = "truncated section table";
      return false;
    }
    // A name that fills all eight bytes has no terminating NUL.
    for (size_t c = 0; c < 8 && bytes_[at + c]; ++c) s.name += char(bytes_[at + c]);
    get32(bytes_, at + 8, &s.virtualSize);
    get32(bytes_, at + 12, &s.rva);
    get32(bytes_, at + 16, &s.rawSize);
    get32(bytes_, at + 20, &s.rawOffset);
    get32(bytes_, at + 36, &s.characteristics);
    // Without this a section that states no virtual size would hold no address at all in
    // sectionAt.
    if (s.virtualSize == 0) s.virtualSize = s.rawSize;
    sections_.push_back(s);
  }
  error_.clear();
  return true;
}

// An index past the table gives a zero rva, which callers treat like an absent directory.
PeDirectory PeImage::directory(unsigned index) const {
  return index < directories_.size() ? directories_[index] : PeDirectory();
}

const PeSection* PeImage::sectionAt(uint32_t rva) const {
  for (size_t i = 0; i < sections_.size(); ++i) {
    const PeSection& s = sections_[i];
    // Comparing the distance avoids overflow in rva + virtualSize. A section at 0x1000 of size
    // 0x200 holds 0x11ff but not 0x1200.
    if (rva >= s.rva && rva - s.rva < s.virtualSize) return &s;
  }
  return nullptr;
}

bool PeImage::readByte(uint32_t rva, uint8_t* value) const {
  const PeSection* s = sectionAt(rva);
  if (!s) return false;
  uint32_t inSection = rva - s->rva;
  // Two limits apply: the section's raw size, and the end of the file when it was cut short.
  size_t at = size_t(s->rawOffset) + inSection;
  *value = inSection < s->rawSize && at < bytes_.size() ? bytes_[at] : 0;
  return true;
}

bool PeImage::read32(uint32_t rva, uint32_t* value) const {
  uint32_t v = 0;
  for (unsigned i = 0; i < 4; ++i) {
    uint8_t b = 0;
    // Each byte looks up its own section, and the first test stops a read that would wrap past the
    // top of the 32-bit range.
    if (rva + i < rva || !readByte(rva + i, &b)) return false;
    v |= uint32_t(b) << (8 * i);
  }
  *value = v;
  return true;
}

bool PeImage::readPointer(uint32_t rva, uint64_t* value) const {
  uint32_t low = 0, high = 0;
  if (!read32(rva, &low)) return false;
  if (is64_ && (rva + 4 < rva || !read32(rva + 4, &high))) return false;
  *value = (uint64_t(high) << 32) | low;
  return true;
}

bool PeImage::readText(uint32_t rva, size_t limit, std::string* text) const {
  text->clear();
  // The extra round leaves room for the terminator: with limit 4, "abcd" passes when the fifth
  // byte is NUL and fails otherwise.
  for (size_t i = 0; i <= limit; ++i) {
    uint8_t b = 0;
    if (rva + i < rva || !readByte(uint32_t(rva + i), &b)) return false;
    if (b == 0) return true;
    *text += char(b);
  }
  return false;
}

bool PeImage::isCodeAddress(uint64_t va) const {
  // Both tests protect the narrowing to 32 bits. With base 0x400000, address 0x401010 becomes rva
  // 0x1010, while one below the base is refused.
  if (va < imageBase_ || va - imageBase_ > 0xffffffffu) return false;
  const PeSection* s = sectionAt(uint32_t(va - imageBase_));
  return s && s->executable();
}

}  // namespace importslots
