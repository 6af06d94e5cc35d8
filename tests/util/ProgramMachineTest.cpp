// A program's machine read from its file through the byte reader: the same
// rule as over memory (tests/check/RuntimeCheckTest.cpp has the header
// table), here on files that end early or do not open. Plain C runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "util/ProgramMachine.h"

namespace {

std::string header(unsigned machine, size_t signatureAt = 0x80)
{
    std::string bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; i++)
        bytes[0x3c + i] = (char)((signatureAt >> (8 * i)) & 0xff);
    if (signatureAt + 6 <= bytes.size()) {
        bytes.replace(signatureAt, 4, std::string("PE\0\0", 4));
        bytes[signatureAt + 4] = (char)(machine & 0xff);
        bytes[signatureAt + 5] = (char)(machine >> 8);
    }
    return bytes;
}

std::string written(const std::string &name, const std::string &bytes)
{
    std::string path = testing::TempDir() + name;
    FILE *file = fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file);
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

TEST(ProgramMachine, FromAFile)
{
    struct {
        const char *name;
        std::string bytes;
        unsigned machine;
    } cases[] = {
        {"pm-arm64.exe", header(0xaa64), MachineArm64},
        {"pm-x64.exe", header(0x8664), MachineX64},
        {"pm-x86.exe", header(0x14c), MachineX86},
        // the field's second byte missing: the file ends inside it
        {"pm-cut.exe", header(0xaa64).substr(0, 0x85), MachineUnknown},
        {"pm-stub.exe", header(0xaa64).substr(0, 0x30), MachineUnknown},
        {"pm-far.exe", header(0xaa64, 0x7ffffff0), MachineUnknown},
        {"pm-empty.exe", "", MachineUnknown},
    };
    for (const auto &c : cases) {
        std::string path = written(c.name, c.bytes);
        EXPECT_EQ(c.machine, programFileMachine(path.c_str())) << c.name;
        EXPECT_EQ(c.machine, windowsProgramMachine(c.bytes.data(), c.bytes.size())) << c.name;
        remove(path.c_str());
    }
    EXPECT_EQ(MachineUnknown, programFileMachine((testing::TempDir() + "pm-none.exe").c_str()));
    EXPECT_EQ(MachineUnknown, programFileMachine(nullptr));
    EXPECT_STREQ("arm64", machineShortName(MachineArm64));
    EXPECT_STREQ("unknown", machineShortName(MachineArm));
}

} // namespace
