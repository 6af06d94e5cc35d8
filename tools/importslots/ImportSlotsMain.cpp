// importslots: fails when a Windows program reads an import slot that
// nothing fills. It reads the program's import directory and delay-load
// descriptors itself and the program's code through the mingw objdump of
// its machine. Usage: importslots [--objdump PROGRAM] program.exe...
// Exit code: 0 all filled, 1 a read of an unfilled slot, 2 cannot check.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "PeImage.h"
#include "SlotMap.h"
#include "SlotUses.h"

namespace {

using importslots::MemoryRead;
using importslots::PeImage;
using importslots::SlotMap;

const size_t kShownFaults = 20;

bool readFile(const char* path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Runs objdump on path and hands every output line to onLine; false when
// objdump cannot run or fails.
template <typename OnLine>
bool disassemble(const char* objdump, const char* path, OnLine onLine) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execlp(objdump, objdump, "-d", "--no-show-raw-insn", "--", path, (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  std::string line;
  char chunk[512];
  while (out && fgets(chunk, sizeof chunk, out)) {
    line += chunk;
    if (!line.empty() && line[line.size() - 1] == '\n') {
      line.erase(line.size() - 1);
      onLine(line);
      line.clear();
    }
  }
  if (!line.empty()) onLine(line);
  if (out) fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int checkProgram(const char* path, const char* objdumpOverride) {
  std::vector<uint8_t> bytes;
  PeImage image;
  SlotMap map;
  if (!readFile(path, &bytes)) {
    printf("importslots: %s: cannot read\n", path);
    return 2;
  }
  if (!image.parse(bytes) || !map.build(image)) {
    printf("importslots: %s: %s\n", path, image.error().empty() ? map.error().c_str() : image.error().c_str());
    return 2;
  }
  const char* objdump = objdumpOverride ? objdumpOverride
                        : image.is64()  ? "x86_64-w64-mingw32-objdump"
                                        : "i686-w64-mingw32-objdump";
  size_t instructions = 0, slotReads = 0, faults = 0;
  bool ran = disassemble(objdump, path, [&](const std::string& line) {
    if (importslots::isInstructionLine(line)) ++instructions;
    MemoryRead read;
    if (!importslots::parseObjdumpLine(line, &read)) return;
    std::string why;
    SlotMap::Verdict verdict = map.classify(read.address, &why);
    if (verdict == SlotMap::kNotASlot) return;
    ++slotReads;
    if (verdict == SlotMap::kFilled) return;
    if (++faults <= kShownFaults)
      printf("importslots: %s: at 0x%llx `%s` reads slot 0x%llx: %s\n", path,
             (unsigned long long)read.at, read.instruction.c_str(),
             (unsigned long long)read.address, why.c_str());
  });
  if (!ran) {
    printf("importslots: %s: %s -d failed\n", path, objdump);
    return 2;
  }
  if (instructions == 0 || slotReads == 0) {
    // every program calls through its imports: reading none means the
    // disassembly was not understood, not that all is well
    printf("importslots: %s: found no read of an import slot in %zu instructions\n", path,
           instructions);
    return 2;
  }
  if (faults) {
    printf("importslots: %s: FAILED: %zu of %zu reads of import slots meet a slot that nothing fills\n",
           path, faults, slotReads);
    return 1;
  }
  std::string dlls;
  for (size_t i = 0; i < map.dlls().size(); ++i) {
    const importslots::DllSummary& d = map.dlls()[i];
    char item[300];
    snprintf(item, sizeof item, "%s%s%s %zu", dlls.empty() ? "" : ", ", d.dll.c_str(),
             d.delayed ? " (delayed)" : "", d.slots);
    dlls += item;
  }
  printf("importslots: %s: %zu reads of import slots, all filled (%s)\n", path, slotReads,
         dlls.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* objdump = nullptr;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "--objdump") == 0) {
    objdump = argv[2];
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: importslots [--objdump PROGRAM] program.exe...\n");
    return 2;
  }
  int result = 0;
  for (int i = first; i < argc; ++i) {
    int r = checkProgram(argv[i], objdump);
    if (r > result) result = r;
  }
  return result;
}
