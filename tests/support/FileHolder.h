// A child process (tests/fixtures/fileholder) that holds a file without
// sharing and ends a moment later, as a closing JVM or a virus scanner does.
// Test code only.
#ifndef TAVRIX_TESTS_FILEHOLDER_H
#define TAVRIX_TESTS_FILEHOLDER_H

#include <windows.h>

#include <string>

class FileHolder {
public:
    // Starts the holder on file for holdMs and waits until it holds it.
    FileHolder(const std::string &file, unsigned holdMs);
    ~FileHolder(); // waits for the child's end
    bool holding() const { return held; }
    // True when the child has ended by now.
    bool ended() const;

private:
    HANDLE process = nullptr;
    bool held = false;
};

#endif
