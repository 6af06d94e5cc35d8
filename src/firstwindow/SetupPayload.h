// The setup program's payload: big files (the runtime archive) carried
// after the NSIS stub's own data instead of inside it, so that the stub's
// integrity check, which reads all of its data before the first window can
// be unpacked, reads only the small files. Platform-free: tavrix-pack
// writes the layout, firstwindow.exe reads it.
//
// The setup program's bytes, front to back:
//   the NSIS stub and its data (what makensis wrote)
//   the payload: each carried file's bytes, one after the other
//   zero bytes up to a multiple of 8, counted from the file's start
//   the trailer (SetupPayloadTrailerBytes): the magic "TvxPayl1", then the
//     payload's start and its length, each 8 bytes little-endian, then 8
//     zero bytes
//   a signature, when the setup program is signed: a signer may pad with
//     up to 7 zero bytes and appends its certificate table, which the PE
//     header's security directory points to
//
// The payload's start and length in the trailer only find the bytes: what
// proves them whole is each file's SHA-256, written into the stub's own
// (checked) script and handed to firstwindow.exe with the file's place.
#ifndef TAVRIX_FIRSTWINDOW_SETUPPAYLOAD_H
#define TAVRIX_FIRSTWINDOW_SETUPPAYLOAD_H

#include <stddef.h>
#include <wchar.h>

#include <string>

enum {
    SetupPayloadTrailerBytes = 32,
    SetupPayloadAlignment = 8,
    SetupPayloadPeHeadBytes = 4096, // what setupSignedEnd needs of the file's start
    SetupPayloadSignerPadding = 7,  // zero bytes a signer may put before its table
};

// Written by tavrix-pack (SetupPayloadLayout.cpp).
// The trailer for a payload of length bytes that starts at start; the
// zero bytes before it are setupPayloadPadding(start + length).
std::string setupPayloadTrailer(unsigned long long start, unsigned long long length);
size_t setupPayloadPadding(unsigned long long payloadEnd);

// Where the signed part of a setup program ends: the certificate table's
// offset when the PE header's security directory names one, else the
// file's size. head holds the file's first bytes (up to
// SetupPayloadPeHeadBytes). False for a file that is no PE program or
// whose security directory points outside it.
bool setupSignedEnd(const unsigned char *head, size_t headBytes, unsigned long long fileBytes,
                    unsigned long long *end);

struct SetupPayloadPlace {
    unsigned long long start;
    unsigned long long length;
};

// The payload's place from the bytes just before the signed part's end:
// tail holds the tailBytes (at most SetupPayloadTrailerBytes +
// SetupPayloadSignerPadding) bytes that end at end. False when no trailer
// is there (the setup program is cut short, or damaged) or its numbers do
// not fit the file.
bool findSetupPayload(const unsigned char *tail, size_t tailBytes, unsigned long long end,
                      SetupPayloadPlace *place);

// One carried file, as the setup script hands it to firstwindow.exe:
//   firstwindow.exe --take <offset> <bytes> <sha256 hex> "<setup program>" <target>
// offset counts from the payload's start; the target is the rest of the
// line (it may hold blanks).
struct PayloadTake {
    unsigned long long offset;
    unsigned long long bytes;
    unsigned char sha256[32];
    const wchar_t *setupProgram; // points into the arguments, after the opening quote
    size_t setupProgramLength;   // up to the closing quote; never 0 when parsed
    const wchar_t *target;       // points into the arguments; never empty when parsed
};

extern const wchar_t PayloadTakeSwitch[]; // L"--take"
extern const char SetupPayloadMagic[8];   // "TvxPayl1", the trailer's first bytes

// Whether the arguments ask for a take at all ("--take" and a blank, or
// nothing after it): such a line is never the first window's.
bool startsWithTakeSwitch(const wchar_t *arguments);

// The arguments after the program name. False for anything but the form
// above (numbers of at most 19 digits, 64 hex digits, a quoted program
// without quotes inside, a non-empty target).
bool parsePayloadTake(const wchar_t *arguments, PayloadTake *take);

// Written by tavrix-pack (SetupPayloadLayout.cpp).
// The arguments for one file (narrow, as the setup script writes them with
// its own variables for the two paths).
std::string payloadTakeArguments(unsigned long long offset, unsigned long long bytes,
                                 const std::string &sha256Digest, const std::string &setupProgram,
                                 const std::string &target);

// The exit codes of firstwindow.exe --take.
enum PayloadTakeResult {
    PayloadTaken = 0,
    PayloadDamaged = 1,    // not there, cut short, or other bytes than packed
    PayloadNotWritten = 2, // the target cannot be written (a full disk, a refused name)
    PayloadBadArguments = 3,
};

#endif
