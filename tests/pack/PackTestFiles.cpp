/*
 * Reads and writes whole files as raw bytes, forges the header of a Windows program, and runs
 * shell lines through a log that is read back.
 */
#include "PackTestFiles.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

namespace packtest {

std::string readAll(const std::string &path)
{
    // A file that does not open gives an empty string, not an error.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
}

bool exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string fakeProgram(unsigned machine)
{
    std::string bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3c] = (char)0x80;
    // The length 4 keeps the two NULs; 0x8664 is then stored low byte first, as 0x64, 0x86.
    bytes.replace(0x80, 4, std::string("PE\0\0", 4));
    bytes[0x84] = (char)(machine & 0xff);
    bytes[0x85] = (char)(machine >> 8);
    return bytes;
}

int runLogged(const std::string &line, const std::string &log, std::string *output)
{
    int status = system((line + " >'" + log + "' 2>&1").c_str());
    if (output)
        *output = readAll(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace packtest
