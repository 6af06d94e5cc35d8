// SHA-256 (FIPS 180-4): the hash a winget manifest gives of the setup
// program, and the one that proves the setup program's payload whole.
// Platform-free.
#ifndef TAVRIX_UTIL_SHA256_H
#define TAVRIX_UTIL_SHA256_H

#include <stddef.h>
#include <stdint.h>

#include <string>

enum { Sha256DigestBytes = 32 };

// A hash over bytes given piece by piece: add() any number of times, then
// finish() once.
class Sha256 {
public:
    Sha256();
    void add(const void *bytes, size_t count);
    void finish(unsigned char digest[Sha256DigestBytes]);

private:
    uint32_t state[8];
    unsigned char block[64];
    size_t blockBytes;
    unsigned long long totalBytes;
};

// The 32-byte digest of a byte string (inline: the shipped programs, which
// hash in pieces, carry no std::string code for it).
inline std::string sha256(const std::string &bytes)
{
    Sha256 hash;
    hash.add(bytes.data(), bytes.size());
    unsigned char digest[Sha256DigestBytes];
    hash.finish(digest);
    return std::string((const char *)digest, sizeof digest);
}

#endif
