// The process entry of cleanup.exe.
#include "util/platform.h"

#include "cleanup/Cleanup.h"
#include "cleanup/InstallerWait.h"
#include "util/DllSearch.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    // It runs from the unpack folder and from the temporary folder, where
    // anyone may have left a DLL named like a system one.
    restrictDllSearch();
    return runCleanup(GetCommandLineA(), InstallerWaitLimitMs);
}
