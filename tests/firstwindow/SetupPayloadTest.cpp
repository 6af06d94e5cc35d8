// The setup program's payload after the stub's data: the trailer that finds
// it behind a signature or none, the PE header's security directory, the
// take command line, and SHA-256 given in pieces. Free of Windows: runs
// natively under the sanitizers as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "firstwindow/SetupPayload.h"
#include "util/Sha256.h"

namespace {

// Builds setup programs in memory and checks that the payload in them is found, or refused when
// any detail is wrong. One group covers the trailer, searched for in the last bytes of the signed
// part; another covers the PE header, which tells where that part ends. The rest checks the
// command line that hands a payload's place and digest to another program, and the hash behind
// such a digest. Most tests change one detail of a valid input at a time, so that a refusal has a
// single cause.
std::string hex(const std::string &bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes)
        text += std::string(1, Digits[c >> 4]) + Digits[c & 15];
    return text;
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole)
{
    // The well-known digest of "abc" ties the code to the standard; the loops below only compare
    // the code with itself.
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", hex(sha256("abc")));
    std::string bytes;
    // The i / 13 term breaks the 256-byte period that i * 7 alone would have, so blocks taken in
    // the wrong order change the digest.
    for (int i = 0; i < 1000; i++)
        bytes += (char)(i * 7 + i / 13);
    // across the block's 64 bytes and the padding's two cases (55, 56 bytes left)
    for (size_t length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 1000}) {
        std::string whole = sha256(bytes.substr(0, length));
        for (size_t piece : {1, 3, 63, 64, 100}) {
            Sha256 hash;
            // With length 0 the loop does not run, so finish is also tried on a hash that was
            // given nothing.
            for (size_t at = 0; at < length; at += piece)
                hash.add(bytes.data() + at, std::min(piece, length - at));
            unsigned char digest[Sha256DigestBytes];
            hash.finish(digest);
            EXPECT_EQ(hex(whole), hex(std::string((const char *)digest, sizeof digest)))
                << length << " bytes in pieces of " << piece;
        }
    }
}

// A setup program in bytes: stub, payload, padding, trailer, then what a
// signer adds (zero bytes and a certificate table).
struct Layout {
    std::string file;
    unsigned long long end; // where the signed part ends
};

// Puts the parts together in file order. The padding depends on the size of stub and payload, and
// makes the trailer end on a multiple of SetupPayloadAlignment. The signer's zero bytes still
// count towards end, but the certificate table lies behind it.
Layout layout(size_t stubBytes, size_t payloadBytes, size_t signerPadding, size_t tableBytes)
{
    Layout result;
    result.file = std::string(stubBytes, 's') + std::string(payloadBytes, 'p');
    result.file += std::string(setupPayloadPadding(result.file.size()), '\0');
    result.file += setupPayloadTrailer(stubBytes, payloadBytes) + std::string(signerPadding, '\0');
    result.end = result.file.size();
    result.file += std::string(tableBytes, 'c');
    return result;
}

bool find(const Layout &setup, size_t tailBytes, SetupPayloadPlace *place)
{
    // A file smaller than the tail would otherwise make the pointer start before the buffer: with
    // end 3, only 3 bytes are passed on.
    tailBytes = std::min<size_t>(tailBytes, setup.end);
    return findSetupPayload((const unsigned char *)setup.file.data() + setup.end - tailBytes, tailBytes, setup.end,
                            place);
}

TEST(SetupPayload, TrailerFoundBehindPaddingAndOnlyThere)
{
    const size_t Tail = SetupPayloadTrailerBytes + SetupPayloadSignerPadding;
    // stub and payload sizes that need every padding from 0 to 7; a signer's padding of 0 to 7
    for (size_t stub : {512, 1021})
        for (size_t payload : {0, 1, 8, 13, 4096})
            for (size_t signer = 0; signer <= SetupPayloadSignerPadding; signer++) {
                Layout setup = layout(stub, payload, signer, 100);
                EXPECT_EQ(0u, (setup.end - signer) % SetupPayloadAlignment);
                SetupPayloadPlace place = {0, 0};
                ASSERT_TRUE(find(setup, Tail, &place)) << stub << " " << payload << " " << signer;
                EXPECT_EQ(stub, place.start);
                EXPECT_EQ(payload, place.length);
            }

    // Each change damages one property of a valid file. Without a signer's padding the fields can
    // be counted back from end: the 8-byte start begins at 24, the length at 16, and the last byte
    // is a reserved one. Eight zero bytes are one more than a signer may add, and a 1 in byte 3 of
    // the length makes it at least 16777216, far beyond the file.
    struct Case {
        const char *name;
        std::function<void(Layout *)> change;
    } cases[] = {
        {"eight zero bytes after the trailer", [](Layout *s) { s->file.insert(s->end, 8, '\0'), s->end += 8; }},
        {"a signer's padding that is not zero", [](Layout *s) { s->file.insert(s->end, 1, 'x'), s->end += 1; }},
        {"cut short inside the trailer", [](Layout *s) { s->end -= 5; }},
        {"cut short inside the payload", [](Layout *s) { s->end = 600; }},
        {"the magic changed", [](Layout *s) { s->file[s->end - SetupPayloadTrailerBytes] ^= 1; }},
        {"a reserved byte set", [](Layout *s) { s->file[s->end - 1] = 1; }},
        {"a payload longer than the file", [](Layout *s) { s->file[s->end - 16 + 3] = 1; }},
        {"a start that leaves other padding", [](Layout *s) { s->file[s->end - 24] += 8; }},
        {"a start of 0", [](Layout *s) { s->file.replace(s->end - 24, 8, std::string(8, '\0')); }},
    };
    for (const Case &c : cases) {
        // Built anew for each case so that the damage does not add up. 512 + 4099 is 4611, not a
        // multiple of 8, so padding is needed and a shifted start no longer agrees with it.
        Layout setup = layout(512, 4099, 0, 100);
        c.change(&setup);
        SetupPayloadPlace place;
        EXPECT_FALSE(find(setup, Tail, &place)) << c.name;
    }
    // a file smaller than the trailer
    Layout tiny = {"abc", 3};
    SetupPayloadPlace place;
    EXPECT_FALSE(find(tiny, Tail, &place));
}

// The start of a PE program with its optional header's magic (0x10b PE32,
// 0x20b PE32+), the number of data directories and the security directory.
std::string peHead(unsigned magic, unsigned directories, unsigned securityOffset, unsigned securitySize)
{
    std::string head(1024, '\0');
    head[0] = 'M', head[1] = 'Z';
    // The optional header follows the 4-byte signature and the 20-byte file header, hence 24.
    const unsigned pe = 0x80, optional = pe + 24;
    head[0x3C] = (char)pe;
    // The length is given because a plain literal would end at its first zero byte.
    head.replace(pe, 4, std::string("PE\0\0", 4));
    // Writes the lowest byte first, as PE fields are stored.
    auto put = [&](size_t at, unsigned value, int bytes) {
        for (int i = 0; i < bytes; i++)
            head[at + i] = (char)(value >> (8 * i));
    };
    put(optional, magic, 2);
    // The number of directories comes 16 bytes later in PE32+, whose optional header has wider
    // address and size fields.
    unsigned countAt = magic == 0x20b ? optional + 108 : optional + 92;
    put(countAt, directories, 4);
    // Directories take 8 bytes each and start right after their count; the security directory is
    // number 4. Its first field is a position in the file, not a memory address as in the other
    // directories.
    put(countAt + 4 + 4 * 8, securityOffset, 4);
    put(countAt + 4 + 4 * 8 + 4, securitySize, 4);
    return head;
}

// A table at 48000 with 2000 bytes ends exactly at the file's 50000 and is accepted, while 2001
// bytes reach one too far. With only four directories, number 4 does not exist, so the values
// written there are ignored and the whole file counts.
TEST(SetupPayload, SignedPartEndsWhereTheCertificateTableStarts)
{
    struct Case {
        const char *name;
        std::string head;
        unsigned long long fileBytes;
        bool ok;
        unsigned long long end;
    } cases[] = {
        {"PE32, not signed", peHead(0x10b, 16, 0, 0), 50000, true, 50000},
        {"PE32, signed", peHead(0x10b, 16, 48000, 2000), 50000, true, 48000},
        {"PE32+, signed", peHead(0x20b, 16, 48000, 2000), 50000, true, 48000},
        {"PE32+, not signed", peHead(0x20b, 16, 0, 0), 50000, true, 50000},
        {"no security directory among four", peHead(0x10b, 4, 48000, 2000), 50000, true, 50000},
        {"a table beyond the file", peHead(0x10b, 16, 48000, 2001), 50000, false, 0},
        {"a table at offset 0", peHead(0x10b, 16, 0, 2000), 50000, false, 0},
        {"an unknown optional header", peHead(0x107, 16, 0, 0), 50000, false, 0},
        {"no MZ", "ZM" + peHead(0x10b, 16, 0, 0).substr(2), 50000, false, 0},
        {"cut before the directories", peHead(0x10b, 16, 0, 0).substr(0, 0x80 + 24 + 50), 50000, false, 0},
        {"e_lfanew beyond the head", peHead(0x10b, 16, 0, 0).replace(0x3C, 2, "\xff\x0f"), 50000, false, 0},
    };
    for (const Case &c : cases) {
        unsigned long long end = 0;
        EXPECT_EQ(c.ok, setupSignedEnd((const unsigned char *)c.head.data(), c.head.size(), c.fileBytes, &end))
            << c.name;
        if (c.ok)
            EXPECT_EQ(c.end, end) << c.name;
    }
}

TEST(SetupPayload, TakeCommandLine)
{
    // The values wrap past 255 and include a zero byte and bytes above 127, so a digest handled as
    // text or with signed characters would not come back whole.
    std::string digest;
    for (int i = 0; i < 32; i++)
        digest += (char)(i * 9);
    // what the script writes reads back whole, blanks in both paths
    std::string line = payloadTakeArguments(0, 123456789, digest, "C:\\Users\\a b\\Downloads\\demo setup.exe",
                                            "C:\\Temp\\tavrix-8-0\\jvm dir\\runtime.exe");
    // Widening byte by byte is enough because everything in this line is ASCII.
    std::wstring wide(line.begin(), line.end());
    EXPECT_TRUE(startsWithTakeSwitch(wide.c_str()));
    PayloadTake take;
    ASSERT_TRUE(parsePayloadTake(wide.c_str(), &take)) << line;
    EXPECT_EQ(0u, take.offset);
    EXPECT_EQ(123456789u, take.bytes);
    EXPECT_EQ(digest, std::string((const char *)take.sha256, 32));
    // The program is compared by its length because it stands in quotes in the middle of the line.
    // The target comes last and runs to the end, so its blanks need no quotes.
    EXPECT_EQ(L"C:\\Users\\a b\\Downloads\\demo setup.exe", std::wstring(take.setupProgram, take.setupProgramLength));
    EXPECT_STREQ(L"C:\\Temp\\tavrix-8-0\\jvm dir\\runtime.exe", take.target);

    // 64 hex digits stand for the 32 bytes of a digest; the rows below remove, add or spoil one
    // digit.
    const std::wstring Hash(64, L'a');
    struct Case {
        std::wstring arguments;
        bool ok;
    } cases[] = {
        {L"--take 5 6 " + Hash + L" \"C:\\\u0141\\s.exe\" C:\\t \u30E6", true},
        {L"--take  5  6  " + Hash + L"  \"C:\\s.exe\"  C:\\t", true},
        {L"--take 5 6 " + Hash.substr(1) + L" \"C:\\s.exe\" C:\\t", false},        // 63 hex digits
        {L"--take 5 6 " + Hash + L"a \"C:\\s.exe\" C:\\t", false},                 // 65
        {L"--take 5 6 " + Hash.substr(1) + L"g \"C:\\s.exe\" C:\\t", false},       // not hex
        {L"--take 99999999999999999999 6 " + Hash + L" \"C:\\s.exe\" C:\\t", false}, // 20 digits
        {L"--take -5 6 " + Hash + L" \"C:\\s.exe\" C:\\t", false},
        {L"--take 5 6 " + Hash + L" C:\\s.exe C:\\t", false},   // the program unquoted
        {L"--take 5 6 " + Hash + L" \"C:\\s.exe C:\\t", false}, // unclosed
        {L"--take 5 6 " + Hash + L" \"\" C:\\t", false},        // no program
        {L"--take 5 6 " + Hash + L" \"C:\\s.exe\"", false},     // no target
        {L"--take 5 6 " + Hash + L" \"C:\\s.exe\"   ", false},
        {L"--take", false},
        {L"--taken 5 6 " + Hash + L" \"C:\\s.exe\" C:\\t", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.ok, parsePayloadTake(c.arguments.c_str(), &take)) << std::string(c.arguments.begin(), c.arguments.end());
    // the first window's own line is never a take
    EXPECT_FALSE(startsWithTakeSwitch(L"9683752 C:\\Temp\\tavrix-8-0"));
    // The switch must be a whole word. A bare --take still counts as the switch, although parsing
    // it fails for want of values.
    EXPECT_FALSE(startsWithTakeSwitch(L"--taken"));
    EXPECT_TRUE(startsWithTakeSwitch(L"--take"));
}

} // namespace
