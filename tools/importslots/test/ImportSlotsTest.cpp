// The rules of importslots on PE images made in memory (one import, one
// delay-imported DLL, the delay descriptor where the GNU toolchain puts it
// or in the delay-import directory) and on objdump lines of both machines.
#include <gtest/gtest.h>

#include <cstring>

#include "PeImage.h"
#include "SlotMap.h"
#include "SlotUses.h"

using namespace importslots;

namespace {

// Layout: headers; .text at 0x1000 (code, file 0x400); .idata at 0x2000
// (data, file 0x600). Import descriptors 0x2000, INT 0x2040, IAT 0x2080,
// delay IAT 0x20c0, delay INT 0x2100, names from 0x2140, module handle
// 0x21f0; the delay thunk at 0x1010, a scanned delay descriptor at 0x1100.
struct PeShape {
  bool is64 = false;
  int importSlots = 2;
  int delaySlots = 2;
  bool delayThunksSet = true;    // delay slots start out at the thunk
  bool delayInDirectory = false; // descriptor named by the delay-import directory
  bool delayDescriptor = true;   // any delay descriptor at all
  uint16_t machine = 0;          // 0: the usual one for is64
};

const uint32_t kThunk = 0x1010;

class PeBuilder {
 public:
  explicit PeBuilder(const PeShape& shape) : shape_(shape), bytes_(0x800, 0) {
    base_ = shape.is64 ? 0x140000000ull : 0x400000ull;
  }
  uint64_t base() const { return base_; }
  unsigned ptr() const { return shape_.is64 ? 8 : 4; }

  std::vector<uint8_t> build() {
    headers();
    put32(0x2000 + 0, 0x2040);  // OriginalFirstThunk
    put32(0x2000 + 12, 0x2150); // Name
    put32(0x2000 + 16, 0x2080); // FirstThunk
    putText(0x2150, "KERNEL32.dll");
    for (int i = 0; i < shape_.importSlots; ++i) {
      putPtr(0x2040 + i * ptr(), 0x2160);
      putPtr(0x2080 + i * ptr(), 0x2160);
    }
    putText(0x2162, "ExitProcess");
    if (shape_.delayDescriptor) {
      uint32_t at = shape_.delayInDirectory ? 0x2180 : 0x1100;
      put32(at + 0, 1);
      put32(at + 4, 0x2170);
      put32(at + 8, 0x21f0);
      put32(at + 12, 0x20c0);
      put32(at + 16, 0x2100);
      putText(0x2170, "USER32.dll");
      if (shape_.delayInDirectory) directory(13, 0x2180, 64);
    }
    for (int i = 0; i < shape_.delaySlots; ++i) {
      putPtr(0x2100 + i * ptr(), 0x2160);
      putPtr(0x20c0 + i * ptr(), shape_.delayThunksSet ? base_ + kThunk : 0);
    }
    directory(1, 0x2000, 40);
    directory(12, 0x2080, 0x80);  // import and delay slots, as the GNU linker merges them
    return bytes_;
  }

 private:
  void put16(uint32_t off, uint16_t v) { memcpy(&bytes_[off], &v, 2); }
  void put32f(uint32_t off, uint32_t v) { memcpy(&bytes_[off], &v, 4); }
  static uint32_t fileOf(uint32_t rva) { return rva >= 0x2000 ? rva - 0x2000 + 0x600 : rva - 0x1000 + 0x400; }
  void put32(uint32_t rva, uint32_t v) { put32f(fileOf(rva), v); }
  void putPtr(uint32_t rva, uint64_t v) { memcpy(&bytes_[fileOf(rva)], &v, ptr()); }
  void putText(uint32_t rva, const char* s) { memcpy(&bytes_[fileOf(rva)], s, strlen(s) + 1); }
  void directory(unsigned i, uint32_t rva, uint32_t size) {
    put32f(directories_ + 8 * i, rva);
    put32f(directories_ + 8 * i + 4, size);
  }
  void section(uint32_t at, const char* name, uint32_t rva, uint32_t raw, uint32_t flags) {
    memcpy(&bytes_[at], name, strlen(name));
    put32f(at + 8, 0x200);
    put32f(at + 12, rva);
    put32f(at + 16, 0x200);
    put32f(at + 20, raw);
    put32f(at + 36, flags);
  }
  void headers() {
    bytes_[0] = 'M';
    bytes_[1] = 'Z';
    put32f(0x3c, 0x40);
    memcpy(&bytes_[0x40], "PE\0\0", 4);
    uint16_t machine = shape_.machine ? shape_.machine : (shape_.is64 ? 0x8664 : 0x14c);
    put16(0x44, machine);
    put16(0x46, 2);
    uint16_t optionalSize = shape_.is64 ? 240 : 224;
    put16(0x54, optionalSize);
    uint32_t opt = 0x58;
    put16(opt, shape_.is64 ? 0x20b : 0x10b);
    if (shape_.is64) {
      uint64_t b = base_;
      memcpy(&bytes_[opt + 24], &b, 8);
    } else {
      put32f(opt + 28, uint32_t(base_));
    }
    put32f(opt + 56, 0x3000);
    uint32_t countAt = opt + (shape_.is64 ? 108 : 92);
    put32f(countAt, 16);
    directories_ = countAt + 4;
    uint32_t table = opt + optionalSize;
    section(table, ".text", 0x1000, 0x400, 0x60000020);
    section(table + 40, ".idata", 0x2000, 0x600, 0xc0000040);
  }

  PeShape shape_;
  std::vector<uint8_t> bytes_;
  uint64_t base_ = 0;
  uint32_t directories_ = 0;
};

struct Built {
  PeImage image;
  SlotMap map;
  uint64_t base = 0;
  unsigned ptr = 4;
};

void build(const PeShape& shape, Built* out) {
  PeBuilder builder(shape);
  ASSERT_TRUE(out->image.parse(builder.build())) << out->image.error();
  ASSERT_TRUE(out->map.build(out->image)) << out->map.error();
  out->base = builder.base();
  out->ptr = builder.ptr();
}

}  // namespace

// Which address an instruction may read: every kind of slot in both
// machines, and the faults the check exists for.
TEST(SlotMapTest, ClassifiesEveryKindOfAddress) {
  struct Case {
    const char* name;
    PeShape shape;
    uint32_t rva;
    SlotMap::Verdict verdict;
    const char* why;  // a part of the reason, for unfilled slots
  };
  PeShape plain32, plain64, unset32, unset64, directory32, none32;
  plain64.is64 = unset64.is64 = true;
  unset32.delayThunksSet = unset64.delayThunksSet = false;
  directory32.delayInDirectory = true;
  none32.delayDescriptor = false;
  const Case cases[] = {
      {"loader slot, i386", plain32, 0x2080, SlotMap::kFilled, ""},
      {"second loader slot, i386", plain32, 0x2084, SlotMap::kFilled, ""},
      {"import terminator, i386", plain32, 0x2088, SlotMap::kUnfilled, "import address table"},
      {"delay slot with thunk, i386", plain32, 0x20c4, SlotMap::kFilled, ""},
      {"delay slot left 0, i386", unset32, 0x20c0, SlotMap::kUnfilled, "starts out as 0x0"},
      {"delay slot, descriptor in the directory", directory32, 0x20c0, SlotMap::kFilled, ""},
      {"slot of no descriptor in the IAT directory", none32, 0x20c0, SlotMap::kUnfilled,
       "neither the import directory nor a delay-load descriptor"},
      {"misaligned read of a slot", plain32, 0x2082, SlotMap::kUnfilled, "import address table"},
      {"plain data", plain32, 0x2150, SlotMap::kNotASlot, ""},
      {"code", plain32, 0x1000, SlotMap::kNotASlot, ""},
      {"loader slot, x86-64", plain64, 0x2088, SlotMap::kFilled, ""},
      {"delay slot with thunk, x86-64", plain64, 0x20c8, SlotMap::kFilled, ""},
      {"delay slot left 0, x86-64", unset64, 0x20c8, SlotMap::kUnfilled, "USER32.dll delay slot"},
  };
  for (const Case& c : cases) {
    Built b;
    build(c.shape, &b);
    std::string why;
    EXPECT_EQ(c.verdict, b.map.classify(b.base + c.rva, &why)) << c.name;
    EXPECT_NE(std::string::npos, why.find(c.why)) << c.name << ": " << why;
  }
}

TEST(SlotMapTest, CountsSlotsPerDll) {
  struct Case {
    PeShape shape;
    size_t importSlots, delaySlots;
  };
  PeShape a, b;
  a.importSlots = 3;
  a.delaySlots = 5;
  b.is64 = true;
  b.importSlots = 1;
  b.delaySlots = 4;
  for (const Case& c : {Case{a, 3, 5}, Case{b, 1, 4}}) {
    Built built;
    build(c.shape, &built);
    ASSERT_EQ(2u, built.map.dlls().size());
    EXPECT_EQ("KERNEL32.dll", built.map.dlls()[0].dll);
    EXPECT_FALSE(built.map.dlls()[0].delayed);
    EXPECT_EQ(c.importSlots, built.map.dlls()[0].slots);
    EXPECT_EQ("USER32.dll", built.map.dlls()[1].dll);
    EXPECT_TRUE(built.map.dlls()[1].delayed);
    EXPECT_EQ(c.delaySlots, built.map.dlls()[1].slots);
  }
}

// A file that is not a PE image of these machines is refused, however it is
// cut: never a read past its end (the native tests run under AddressSanitizer).
TEST(PeImageTest, RefusesWhatIsNoImageOfTheseMachines) {
  PeShape arm;
  arm.machine = 0x1c4;
  std::vector<uint8_t> good = PeBuilder(PeShape()).build();
  PeImage image;
  EXPECT_FALSE(image.parse(PeBuilder(arm).build()));
  EXPECT_NE(std::string::npos, image.error().find("machine"));
  EXPECT_FALSE(image.parse(std::vector<uint8_t>()));
  for (size_t cut = 0; cut < 0x188; cut += 7) {  // short of the section table's end
    std::vector<uint8_t> part(good.begin(), good.begin() + cut);
    EXPECT_FALSE(image.parse(part)) << cut;
  }
  // sections whose raw data is cut off read as zero, as the loader maps them
  std::vector<uint8_t> shortData(good.begin(), good.begin() + 0x600);
  ASSERT_TRUE(image.parse(shortData));
  SlotMap map;
  EXPECT_TRUE(map.build(image));
  EXPECT_TRUE(map.slots().empty());
}

TEST(SlotUsesTest, ReadsTheAddressOfEveryMemoryOperand) {
  struct Case {
    const char* line;
    bool read;
    uint64_t address;
  };
  const Case cases[] = {
      {"  401e30:\tcall   *0x422534", true, 0x422534},
      {"  401c63:\tjmp    *0x422500", true, 0x422500},
      {"  408572:\tmov    0x4224ec,%ecx", true, 0x4224ec},
      {"  408572:\tmov    %ds:0x4224ec,%ecx", true, 0x4224ec},
      {"  40a000:\tpush   0x4224f0", true, 0x4224f0},
      {"  40a000:\tnotrack jmp *0x4224f0", true, 0x4224f0},
      {"  401637:\tjmp    0x40164c", false, 0},              // direct branch: code
      {"  401654:\tcall   0x402640", false, 0},
      {"  401654:\tcall   402640 <_foo@4>", false, 0},
      {"  401632:\tmov    $0x4071cc,%eax", false, 0},         // an immediate
      {"  401632:\tlea    0x4071cc,%eax", false, 0},          // an address, not a read
      {"  401700:\tjmp    *0x417000(,%eax,4)", false, 0},    // a jump table: register based
      {"  401700:\tmov    %fs:0x0,%eax", false, 0},
      {"  140001000:\tcall   *0x1f0e2(%rip)        # 0x140023360", true, 0x140023360},
      {"  140001000:\tcall   *0x1f0e2(%rip)        # 140023360 <__imp_LoadIconA>", true, 0x140023360},
      {"  140001000:\tmov    0x1f0e2(%rip),%rax        # 0x140023360", true, 0x140023360},
      {"  140001000:\trex.W jmp *0x1f0e2(%rip)        # 0x140023360", true, 0x140023360},
      {"  140001000:\tlea    0x1f0e2(%rip),%rax        # 0x140023360", false, 0},
      {"  140001000:\tjmp    0x140001020", false, 0},
      {"Disassembly of section .text:", false, 0},
      {"00401000 <.text>:", false, 0},
      {"", false, 0},
      {"  401000:\t(bad)", false, 0},
  };
  for (const Case& c : cases) {
    MemoryRead read;
    EXPECT_EQ(c.read, parseObjdumpLine(c.line, &read)) << c.line;
    if (c.read) EXPECT_EQ(c.address, read.address) << c.line;
  }
  EXPECT_TRUE(isInstructionLine("  401000:\tnop"));
  EXPECT_FALSE(isInstructionLine("00401000 <.text>:"));
}
