// Files and program runs shared by the tests that run tavrix-pack and
// qivcheck on this machine.
#pragma once

#include <string>

namespace packtest {

std::string readAll(const std::string &path);
void writeAll(const std::string &path, const std::string &bytes);
bool exists(const std::string &path);

// A file that reads as a Windows program of that machine (all tavrix-pack
// and makensis look at).
std::string fakeProgram(unsigned machine);

// Runs a shell line with both streams into the file log; output (when
// given): what it wrote. Returns its exit code, -1 when it did not exit.
int runLogged(const std::string &line, const std::string &log, std::string *output);

} // namespace packtest
