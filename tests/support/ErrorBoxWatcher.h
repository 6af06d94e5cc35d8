// Closes the bootstrapper's error boxes ("Tavrix Installer: Error") while a
// test runs the product in-process, and records their texts. Needs a display
// (the test script starts Xvfb). Test code only.
#ifndef TAVRIX_TESTS_ERRORBOXWATCHER_H
#define TAVRIX_TESTS_ERRORBOXWATCHER_H

#include <windows.h>

#include <string>
#include <vector>

class ErrorBoxWatcher {
public:
    ErrorBoxWatcher();
    // stops watching; boxes still open are closed first
    ~ErrorBoxWatcher();
    // the texts of the boxes closed so far (UTF-8), oldest first
    std::vector<std::string> texts();

private:
    static DWORD WINAPI watch(void *self);
    void closeBoxes();

    HANDLE thread;
    volatile LONG stopping;
    CRITICAL_SECTION lock;
    std::vector<std::string> seen;
};

#endif
