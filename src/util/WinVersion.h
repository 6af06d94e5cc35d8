// Does the bootstrapper run on the Windows NT family or on the older
// Windows 95 family? Asked once per object.
#ifndef TAVRIX_UTIL_WINVERSION_H
#define TAVRIX_UTIL_WINVERSION_H

#include "report/Trace.h"

// The rule on the platform's 32-bit version word: top bit clear is the NT
// family; top bit set with major version 3 or lower is a 16-bit host.
enum WindowsFamily { WindowsFamilyNT, Windows95Family, Windows16BitHost };
WindowsFamily windowsFamilyOf(unsigned long versionWord);

class WinVersion : public Trace {
public:
    WinVersion() : isNT(0), versionKnown(0) {}
    Flag winNT();

    // the platform's answer; tests put another word in its place
    static unsigned long (*getVersionWord)();

private:
    Flag isNT;
    Flag versionKnown;
};

#endif
