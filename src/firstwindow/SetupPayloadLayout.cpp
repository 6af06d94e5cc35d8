/*
 * Builds the two texts that tie a carried file to its place: the trailer's bytes, and the argument
 * line that asks for one file.
 */
#include "firstwindow/SetupPayload.h"

// Shifting out the low byte first gives the same order on any host: 0x0102 becomes 02 01 and six
// zero bytes.
static void putLittle(std::string *bytes, unsigned long long value)
{
    for (int i = 0; i < 8; i++)
        *bytes += (char)(unsigned char)(value >> (8 * i));
}

std::string setupPayloadTrailer(unsigned long long start, unsigned long long length)
{
    // The magic has no terminating zero, so its size is passed; 8 bytes and three numbers of 8
    // make the 32.
    std::string trailer(SetupPayloadMagic, sizeof SetupPayloadMagic);
    putLittle(&trailer, start);
    putLittle(&trailer, length);
    putLittle(&trailer, 0);
    return trailer;
}

std::string payloadTakeArguments(unsigned long long offset, unsigned long long bytes,
                                 const std::string &sha256Digest, const std::string &setupProgram,
                                 const std::string &target)
{
    static const char Hex[] = "0123456789abcdef";
    std::string hex;
    // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15: 0xAB gives "ab".
    for (unsigned char c : sha256Digest) {
        hex += Hex[c >> 4];
        hex += Hex[c & 15];
    }
    std::string arguments;
    for (const wchar_t *c = PayloadTakeSwitch; *c; c++)
        arguments += (char)*c;
    return arguments + " " + std::to_string(offset) + " " + std::to_string(bytes) + " " + hex + " \"" +
           setupProgram + "\" " + target;
}
