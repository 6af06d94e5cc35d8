// SHA-256 (FIPS 180-4) of a byte string, for the hash a winget manifest
// gives of the setup program. Platform-free.
#ifndef TAVRIX_PACK_SHA256_H
#define TAVRIX_PACK_SHA256_H

#include <string>

// The 32-byte digest.
std::string sha256(const std::string &bytes);

#endif
