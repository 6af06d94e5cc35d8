// The process entry of installer.exe.
#include "util/platform.h"

#include "util/DllSearch.h"
#include "launcher/Launcher.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    // First of all: no DLL is taken from the download folder the program runs in.
    restrictDllSearch();
    return runLauncher(instance, commandLine, showCommand);
}
