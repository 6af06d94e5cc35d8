// The application launcher's entry: the window build (WinMain, starts
// javaw.exe) or, built with TAVRIX_APP_CONSOLE, the console build (main,
// starts java.exe in the same console).
#include "util/platform.h"

#include "applauncher/AppLauncher.h"

#ifdef TAVRIX_APP_CONSOLE
int main()
{
    return runAppLauncher(true);
}
#else
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return runAppLauncher(false);
}
#endif
