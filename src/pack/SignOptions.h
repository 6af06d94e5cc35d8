// How tavrix-pack signs the programs it builds (Authenticode, SHA-256): a
// PKCS#12 file, a key on a PKCS#11 token, or the author's own signing
// command. Parsing, the rules between the options, the arguments of
// osslsigncode and the shell line of a signing command. Platform-free.
#ifndef TAVRIX_PACK_SIGNOPTIONS_H
#define TAVRIX_PACK_SIGNOPTIONS_H

#include <string>
#include <vector>

enum SignWay { SignNone, SignPkcs12, SignPkcs11, SignCommand };

struct SignOptions {
    std::string pkcs12;       // --sign-pkcs12 FILE
    std::string passwordFile; // --sign-password-file FILE (else TAVRIX_SIGN_PASSWORD)
    std::string pkcs11Module; // --sign-pkcs11-module LIB
    std::string key;          // --sign-key ID (a PKCS#11 URI or key id on the token)
    std::string cert;         // --sign-cert CERT.pem (the certificate chain of that key)
    std::string command;      // --sign-command 'CMD {}'
    std::string timestamp;    // --timestamp URL (RFC 3161)
    // The signing time osslsigncode writes into each signature (seconds
    // since 1970): SOURCE_DATE_EPOCH's, so that a rebuild signs the same
    // bytes; "" for the moment of signing.
    std::string signingTime;
};

// The environment variable that may hold the PKCS#12 password or the token PIN.
extern const char SignPasswordVariable[]; // "TAVRIX_SIGN_PASSWORD"

// True when name is one of the signing options (all take a value).
bool isSignOption(const std::string &name);

// Takes one signing option; false with error set for a doubled or empty value.
bool takeSignOption(const std::string &name, const std::string &value, SignOptions *sign, std::string *error);

// The way the options choose, or SignNone. False with error set when they do
// not fit together: two ways at once, a token without key or certificate,
// key or certificate without a token, a password file or timestamp without
// any way to sign, a signing command without "{}", a timestamp that is no
// http(s) address.
bool checkSignOptions(const SignOptions &sign, SignWay *way, std::string *error);

// text as one word of the POSIX shell: in single quotes, each single quote
// written as '\''. Nothing inside changes the command around it.
std::string shellQuote(const std::string &text);

// The signing command with every "{}" replaced by the quoted file.
std::string signCommandLine(const std::string &command, const std::string &file);

// The arguments of "osslsigncode sign" (without the program name) that sign
// in into out. withPassword: the password or PIN comes on standard input
// ("-readpass -"), never as an argument. description: the program's name
// that the signature carries (what the administrator prompt shows).
std::vector<std::string> osslsigncodeSignArguments(const SignOptions &sign, SignWay way, bool withPassword,
                                                   const std::string &description, const std::string &in,
                                                   const std::string &out);

// The arguments of "osslsigncode add" that timestamp an existing signature
// (after a signing command).
std::vector<std::string> osslsigncodeTimestampArguments(const SignOptions &sign, const std::string &in,
                                                        const std::string &out);

// The size of a Windows program's certificate table (its Authenticode
// signatures); 0 for an unsigned program or bytes that are no program.
unsigned long peCertificateTableSize(const std::string &bytes);

// The password as read from a password file: without one trailing line end.
std::string passwordFromFile(const std::string &bytes);

#endif
