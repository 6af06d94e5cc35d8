// A tiny GUI program linked from the product library. The build check reads
// its import table to prove that the static link settings bring in no
// runtime DLL that a clean Windows machine lacks.
#include "util/platform.h"

#include "install/Install.h"
#include "language/Language.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Install install;
    char language[LanguageCapacity];
    getLanguage(language);
    install.traceMessage("jinstall.log", "linkprobe", language);
    return 0;
}
