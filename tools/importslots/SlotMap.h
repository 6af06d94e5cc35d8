// The import slots of a PE image and who fills them. A slot is filled when
// the loader fills it (it belongs to a descriptor of the import directory)
// or when a delay-load descriptor names it and the slot starts out pointing
// at code (the thunk that loads the DLL and fills the slot on first use).
// Delay-load descriptors come from the delay-import directory and, for the
// GNU toolchain (whose delay-import libraries leave that directory empty),
// from a scan of the image for descriptor records.
#ifndef TAVRIX_IMPORTSLOTS_SLOTMAP_H
#define TAVRIX_IMPORTSLOTS_SLOTMAP_H

#include <cstdint>
#include <string>
#include <vector>

#include "PeImage.h"

namespace importslots {

enum SlotFiller { kFillerLoader, kFillerDelayThunk, kFillerNone };

struct Slot {
  uint64_t va = 0;
  std::string dll;
  SlotFiller filler = kFillerNone;
  std::string why;  // for kFillerNone: why nothing fills it
};

// A range [begin, end) of absolute addresses that holds import slots.
struct SlotRange {
  uint64_t begin = 0;
  uint64_t end = 0;
  std::string source;  // "import address table directory", "USER32.dll delay IAT", ...
};

struct DllSummary {
  std::string dll;
  bool delayed = false;
  size_t slots = 0;
};

class SlotMap {
 public:
  // Builds the map; false with error() when a directory points outside the image.
  bool build(const PeImage& image);
  const std::string& error() const { return error_; }

  enum Verdict { kNotASlot, kFilled, kUnfilled };
  // What an instruction that reads address va meets there. For kUnfilled,
  // *why tells what is wrong.
  Verdict classify(uint64_t va, std::string* why) const;

  const std::vector<Slot>& slots() const { return slots_; }
  const std::vector<SlotRange>& ranges() const { return ranges_; }
  const std::vector<DllSummary>& dlls() const { return dlls_; }

 private:
  bool addImports(const PeImage& image);
  void addDelayDescriptor(const PeImage& image, uint32_t at);
  bool looksLikeDelayDescriptor(const PeImage& image, uint32_t at, std::string* dll) const;
  void scanForDelayDescriptors(const PeImage& image);
  void addSlot(uint64_t va, const std::string& dll, SlotFiller filler, const std::string& why);

  std::string error_;
  std::vector<Slot> slots_;
  std::vector<SlotRange> ranges_;
  std::vector<DllSummary> dlls_;
  std::vector<uint32_t> delayIats_;  // descriptors already taken, by IAT rva
  unsigned pointerSize_ = 4;
};

}  // namespace importslots

#endif
