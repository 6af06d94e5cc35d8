#include "util/platform.h"

#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmWin.h"

Flag FindJvm::isJvmInstalled(const JvmRequest *request, char *executablePath)
{
    char *commandName = request->launcher.commandName;
    char *copy = textDuplicate(commandName);
    if (!copy)
        return 0;

    JvmWin *search = new JvmWin();
    search->setHwnd(hwnd);
    Flag found = search->searchWindowsForJvm(request, executablePath);
    delete search;

    if (!found)
        textCopy(commandName, strlen(copy) + 1, copy);
    free(copy);
    return found;
}
