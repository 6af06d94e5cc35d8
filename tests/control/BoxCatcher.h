// Watches for the bootstrapper's error box ("Tavrix Installer: Error") in this
// process, records its text (UTF-8) and presses OK, so that code which shows
// the box can run inside a test. Test code only.
#ifndef TAVRIX_TESTS_CONTROL_BOXCATCHER_H
#define TAVRIX_TESTS_CONTROL_BOXCATCHER_H

#include <windows.h>

#include <string>
#include <vector>

class BoxCatcher {
public:
    BoxCatcher();
    ~BoxCatcher();
    // texts of the boxes seen so far, oldest first
    std::vector<std::string> texts();

private:
    static DWORD WINAPI watch(LPVOID self);
    static BOOL CALLBACK visit(HWND window, LPARAM self);
    void caught(const std::string &text);

    HANDLE thread;
    volatile LONG stopping;
    CRITICAL_SECTION lock;
    std::vector<std::string> seen;
};

#endif
