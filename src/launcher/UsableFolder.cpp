#include "util/platform.h"

#include "launcher/UsableFolder.h"

#include "report/ErrorBox.h"
#include "report/ErrorText.h"
#include "report/Log.h"
#include "util/ansipath.h"
#include "util/wide.h"
#include "package/PackageFileNames.h"

// The log takes 8-bit text: the folder appears there as the code page
// spells it; the box shows it as it is.
static void reportUnusableFolder(const wchar_t *folder, Flag windowsHidden)
{
    char *folderUtf8 = utf8FromWide(folder);
    char *message = unusableFolderMessage(folderUtf8, GetACP());
    char *messageAnsi = message ? ansiFromUtf8(message) : NULL;
    if (messageAnsi) {
        Log log;
        // relative: the folder cannot be named in 8 bits, but it is the current one
        log.logMessage(ErrorsFilename, messageAnsi);
    }
    if (!windowsHidden && message)
        showErrorBox(message);
    free(folderUtf8);
    free(message);
    free(messageAnsi);
}

Flag enterUsableFolderWith(Flag windowsHidden, ShortPathCall shortPath)
{
    DWORD needed = GetCurrentDirectoryW(0, NULL);
    wchar_t *folder = needed ? (wchar_t *)malloc(sizeof(wchar_t) * (needed + 1)) : NULL;
    if (!folder)
        return 1; // nothing to judge: the program goes on as it always did
    DWORD length = GetCurrentDirectoryW(needed + 1, folder);
    Flag usable = 1;
    if (length > 0 && length <= needed) {
        char ansi[5001]; // the capacity of every folder text of the program
        AnsiPathForm form = ansiPathOfWith(folder, ansi, sizeof ansi, shortPath);
        if (form == AnsiPathShort)
            usable = SetCurrentDirectoryA(ansi) ? 1 : 0;
        else if (form == AnsiPathUnusable)
            usable = 0;
        if (!usable)
            reportUnusableFolder(folder, windowsHidden);
    }
    free(folder);
    return usable;
}

Flag enterUsableFolder(Flag windowsHidden)
{
    return enterUsableFolderWith(windowsHidden, GetShortPathNameW);
}
