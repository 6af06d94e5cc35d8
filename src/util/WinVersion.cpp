#include "util/platform.h"

#include "util/WinVersion.h"
#include "package/PackageFileNames.h"

static unsigned long platformVersionWord()
{
    return GetVersion();
}

unsigned long (*WinVersion::getVersionWord)() = platformVersionWord;

WindowsFamily windowsFamilyOf(unsigned long versionWord)
{
    if ((versionWord & 0x80000000UL) == 0)
        return WindowsFamilyNT;
    return (versionWord & 0xFF) >= 4 ? Windows95Family : Windows16BitHost;
}

Flag WinVersion::winNT()
{
    if (versionKnown)
        return isNT;
    switch (windowsFamilyOf(getVersionWord())) {
    case WindowsFamilyNT:
        isNT = 1;
        break;
    case Windows95Family:
        isNT = 0;
        break;
    case Windows16BitHost:
        trace("Bad version of windows");
        isNT = 0;
        break;
    }
    versionKnown = 1;
    return isNT;
}
