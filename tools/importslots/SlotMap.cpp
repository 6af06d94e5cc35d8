/*
 * Collects every import slot that the descriptors of an image name, then judges single addresses
 * against that collection. build takes the import directory first, then the delay-import
 * directory, then a scan of all sections, and both delay paths end in addDelayDescriptor. Exact
 * slots go to slots_ and the tables around them to ranges_. classify looks at slots first and
 * falls back to ranges, so an address inside a table that no descriptor accounts for is still
 * reported.
 */
#include "SlotMap.h"

#include <cstdio>

namespace importslots {

namespace {

// These caps end the walks over tables that lack a terminator.
const uint32_t kMaxDescriptors = 4096;
const uint32_t kMaxSlotsPerDll = 65536;
const uint32_t kDelayAttrRva = 1;

std::string hex(uint64_t v) {
  char text[32];
  snprintf(text, sizeof text, "0x%llx", (unsigned long long)v);
  return text;
}

bool endsWithDll(const std::string& name) {
  // At least one character must come before the extension.
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  // Setting bit 0x20 lowers ASCII letters and leaves the dot (0x2e) as it is.
  for (size_t i = 0; i < tail.size(); ++i) tail[i] = char(tail[i] | 0x20);
  return tail == ".dll";
}

bool printableName(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] <= 0x20 || name[i] >= 0x7f) return false;
  return true;
}

}  // namespace

// Keeps one entry per address. The first one stands, except that an entry without a filler is
// replaced once a descriptor is found that does fill the slot.
void SlotMap::addSlot(uint64_t va, const std::string& dll, SlotFiller filler,
                      const std::string& why) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].va != va) continue;
    if (slots_[i].filler == kFillerNone && filler != kFillerNone) {
      slots_[i].filler = filler;
      slots_[i].dll = dll;
      slots_[i].why.clear();
    }
    return;
  }
  Slot s;
  s.va = va;
  s.dll = dll;
  s.filler = filler;
  s.why = why;
  slots_.push_back(s);
}

bool SlotMap::addImports(const PeImage& image) {
  PeDirectory dir = image.directory(kDirImport);
  if (dir.rva == 0) return true;
  const uint64_t base = image.imageBase();
  for (uint32_t d = 0; d < kMaxDescriptors; ++d) {
    uint32_t at = dir.rva + d * 20, lookup = 0, name = 0, first = 0;
    if (!image.read32(at, &lookup) || !image.read32(at + 12, &name) ||
        !image.read32(at + 16, &first)) {
      error_ = "import directory runs outside the image";
      return false;
    }
    // A descriptor with neither a name nor an address table ends the list.
    if (name == 0 && first == 0) return true;
    std::string dll;
    if (!image.readText(name, 256, &dll)) dll = "(unnamed DLL)";
    if (lookup == 0) lookup = first;  // old linkers: the IAT is its own lookup table
    DllSummary summary;
    summary.dll = dll;
    uint32_t i = 0;
    for (; i < kMaxSlotsPerDll; ++i) {
      uint64_t entry = 0;
      // Entries are counted in the lookup table, while the slots recorded are those at the same
      // index in the address table. An unreadable entry ends the list just as a zero does.
      if (!image.readPointer(lookup + i * pointerSize_, &entry) || entry == 0) break;
      addSlot(base + first + uint64_t(i) * pointerSize_, dll, kFillerLoader, "");
    }
    summary.slots = i;
    dlls_.push_back(summary);
    SlotRange r;
    r.begin = base + first;
    // The range takes in the terminator, so reading it counts as unfilled. Two 4-byte slots at
    // 0x402080 give an end of 0x40208c, and 0x402088 is in range without being a slot.
    r.end = r.begin + uint64_t(i + 1) * pointerSize_;
    r.source = dll + " import address table";
    ranges_.push_back(r);
  }
  error_ = "import directory has no end";
  return false;
}

// Tells a real descriptor from data that happens to begin with 1, by demanding that its fields fit
// together. The scan relies on this being strict, since a false match would add slots that don't
// exist.
bool SlotMap::looksLikeDelayDescriptor(const PeImage& image, uint32_t at, std::string* dll) const {
  uint32_t f[8];
  for (unsigned i = 0; i < 8; ++i)
    if (!image.read32(at + 4 * i, &f[i])) return false;
  if (f[0] != kDelayAttrRva) return false;
  // Name, module handle, address table and name table are required; the two tables after them may
  // be absent, so zero is accepted there.
  for (unsigned i = 1; i <= 4; ++i)
    if (f[i] == 0 || !image.sectionAt(f[i])) return false;
  for (unsigned i = 5; i <= 6; ++i)
    if (f[i] != 0 && !image.sectionAt(f[i])) return false;
  if (f[3] % pointerSize_ != 0 || f[4] % pointerSize_ != 0) return false;
  if (!image.readText(f[1], 64, dll) || !printableName(*dll) || !endsWithDll(*dll)) return false;
  uint64_t firstName = 0;
  if (!image.readPointer(f[4], &firstName) || firstName == 0) return false;
  const uint64_t ordinalFlag = pointerSize_ == 8 ? (1ull << 63) : (1ull << 31);
  // The first import must be by ordinal, marked by the top bit of the entry, or point to a name
  // inside some section.
  return (firstName & ordinalFlag) != 0 || (firstName <= 0xffffffffu && image.sectionAt(uint32_t(firstName)));
}

void SlotMap::addDelayDescriptor(const PeImage& image, uint32_t at) {
  uint32_t attributes = 0, name = 0, iat = 0, names = 0;
  image.read32(at, &attributes);
  image.read32(at + 4, &name);
  image.read32(at + 12, &iat);
  image.read32(at + 16, &names);
  // With base 0x400000, a stored 0x4020c0 becomes 0x20c0, the form the rest of the method expects.
  if ((attributes & kDelayAttrRva) == 0 && !image.is64()) {
    // the first form held addresses instead of relative ones
    uint32_t base = uint32_t(image.imageBase());
    name -= base;
    iat -= base;
    names -= base;
  }
  // The scan also meets descriptors already taken from the directory. The comparison has to follow
  // the conversion above, so that both forms yield the same key.
  for (size_t i = 0; i < delayIats_.size(); ++i)
    if (delayIats_[i] == iat) return;
  delayIats_.push_back(iat);
  std::string dll;
  if (!image.readText(name, 256, &dll)) dll = "(unnamed DLL)";
  const uint64_t base = image.imageBase();
  uint32_t i = 0;
  for (; i < kMaxSlotsPerDll; ++i) {
    uint64_t entry = 0, initial = 0;
    uint32_t slot = iat + i * pointerSize_;
    if (!image.readPointer(names + i * pointerSize_, &entry) || entry == 0) break;
    if (!image.readPointer(slot, &initial)) {
      addSlot(base + slot, dll, kFillerNone, dll + " delay slot lies outside the image");
    } else if (image.isCodeAddress(initial)) {
      addSlot(base + slot, dll, kFillerDelayThunk, "");
    } else {
      addSlot(base + slot, dll, kFillerNone,
              dll + " delay slot starts out as " + hex(initial) +
                  ", not the address of a thunk that would fill it");
    }
  }
  DllSummary summary;
  summary.dll = dll;
  summary.delayed = true;
  summary.slots = i;
  dlls_.push_back(summary);
  SlotRange r;
  r.begin = base + iat;
  r.end = r.begin + uint64_t(i + 1) * pointerSize_;
  r.source = dll + " delay import address table";
  ranges_.push_back(r);
}

void SlotMap::scanForDelayDescriptors(const PeImage& image) {
  const std::vector<PeSection>& sections = image.sections();
  for (size_t s = 0; s < sections.size(); ++s) {
    // Smaller sections can't hold a 32-byte descriptor, and the unsigned subtraction in the loop
    // would wrap for them.
    if (sections[s].virtualSize < 32) continue;
    for (uint32_t off = 0; off <= sections[s].virtualSize - 32; off += 4) {
      uint32_t at = sections[s].rva + off, first = 0;
      std::string dll;
      // The cheap test of the first field spares most positions the full check.
      if (image.read32(at, &first) && first == kDelayAttrRva &&
          looksLikeDelayDescriptor(image, at, &dll))
        addDelayDescriptor(image, at);
    }
  }
}

bool SlotMap::build(const PeImage& image) {
  slots_.clear();
  ranges_.clear();
  dlls_.clear();
  delayIats_.clear();
  error_.clear();
  // Must be set before any table is walked, as the walks step by it.
  pointerSize_ = image.pointerSize();
  if (!addImports(image)) return false;
  PeDirectory delay = image.directory(kDirDelayImport);
  if (delay.rva != 0) {
    for (uint32_t d = 0; d < kMaxDescriptors; ++d) {
      uint32_t at = delay.rva + d * 32, name = 0, iat = 0;
      if (!image.read32(at + 4, &name) || !image.read32(at + 12, &iat)) {
        error_ = "delay-import directory runs outside the image";
        return false;
      }
      if (name == 0 && iat == 0) break;
      addDelayDescriptor(image, at);
    }
  }
  scanForDelayDescriptors(image);
  // Added last because classify reports the first range that matches, and the ranges of single
  // DLLs give a more precise source. This one catches slots that no descriptor names.
  PeDirectory iat = image.directory(kDirIat);
  if (iat.rva != 0 && iat.size != 0) {
    SlotRange r;
    r.begin = image.imageBase() + iat.rva;
    r.end = r.begin + iat.size;
    r.source = "import address table directory";
    ranges_.push_back(r);
  }
  return true;
}

// Slots match by exact address only, so a read at 0x402082, in the middle of a slot, falls through
// to the ranges and is unfilled. *why is written only for that verdict.
SlotMap::Verdict SlotMap::classify(uint64_t va, std::string* why) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].va != va) continue;
    if (slots_[i].filler != kFillerNone) return kFilled;
    *why = slots_[i].why;
    return kUnfilled;
  }
  for (size_t i = 0; i < ranges_.size(); ++i) {
    if (va >= ranges_[i].begin && va < ranges_[i].end) {
      *why = "lies in the " + ranges_[i].source +
             ", but neither the import directory nor a delay-load descriptor fills it";
      return kUnfilled;
    }
  }
  return kNotASlot;
}

}  // namespace importslots
