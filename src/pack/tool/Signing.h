// Signing on this machine: osslsigncode for a PKCS#12 file or a key on a
// PKCS#11 token, or the author's own signing command through /bin/sh. The
// password or PIN reaches osslsigncode through a pipe on its standard input
// ("-readpass -"): never as an argument, never in a file, never printed.
#ifndef TAVRIX_PACK_TOOL_SIGNING_H
#define TAVRIX_PACK_TOOL_SIGNING_H

#include <string>
#include <vector>

#include "pack/SignOptions.h"

// Everything one pack needs to sign its programs.
struct SignSettings {
    SignOptions options;
    SignWay way = SignNone;
    bool hasPassword = false;
    std::string password;
    std::string description; // the program's name carried by the signature
};

// Checks the options and the files they name, and takes the password or PIN
// from the password file or from TAVRIX_SIGN_PASSWORD. That variable is
// removed from this process's environment in any case, so no program
// started later (makensis, a signing command) inherits it. False with error
// set.
bool prepareSigning(const SignOptions &options, const std::string &description, SignSettings *settings,
                    std::string *error);

// Signs the Windows program at path in place (with a time stamp when the
// options name a server). On failure the file is left as it was and error
// says why, naming the file as label (default: its own name). Does nothing
// (true) when settings sign nothing.
bool signFile(const SignSettings &settings, const std::string &path, std::string *error,
              const std::string &label = "");

// One program to sign and the name a message gives it.
struct SignTarget {
    std::string path;
    std::string label;
};

// Signs each file in order; stops at the first failure.
bool signFiles(const SignSettings &settings, const std::vector<SignTarget> &targets, std::string *error);

#endif
