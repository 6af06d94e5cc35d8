#include "util/platform.h"

#include "launcher/Launcher.h"

#include "install/ProcessGlobals.h"
#include "install/StatusMessages.h"
#include "language/JapaneseFont.h"
#include "launcher/CleanupStart.h"
#include "launcher/MainThread.h"
#include "launcher/SemaphoreFiles.h"
#include "launcher/StartDir.h"
#include "launcher/StatusWindow.h"
#include "launcher/SwitchSplit.h"
#include "launcher/UsableFolder.h"
#include "launcher/WaitLoop.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

enum { FolderCapacity = 5001 };

// The two semaphore paths live as long as the process: the worker reads them
// until its very end.
static char waitInstallPath[SemaphorePathCapacity];
static char showDialogPath[SemaphorePathCapacity];

// The worker's entry as _beginthreadex expects it. Unlike _beginthread's,
// this thread's handle stays valid after the thread has ended, until the
// window thread closes it, so the window thread can wait for the end itself.
static unsigned __stdcall workerEntry(void *commandLine)
{
    startMainThread(commandLine);
    return 0;
}

static HANDLE startWorkerThread(char *commandLine)
{
    uintptr_t thread = _beginthreadex(NULL, 0, workerEntry, commandLine, 0, NULL);
    return thread ? (HANDLE)thread : NULL;
}

int runLauncher(HINSTANCE instance, char *commandLine, int showCommand)
{
    if (!commandLine)
        commandLine = (char *)"";

    // Before any path is read or built: a folder whose long name the code
    // page cannot write is worked in by its short form.
    if (!enterUsableFolder(hasInstallSwitch(commandLine))) {
        saveErrorsLogToStartFolder(); // setup.exe removes the unpack folder next
        return InstallFolderNameUnusable;
    }

    char *message = (char *)calloc(StatusMessageCapacity, 1);
    char *currentFolder = (char *)calloc(FolderCapacity, 1);
    char *startFolder = (char *)calloc(StartDirCapacity, 1);
    if (!message || !currentFolder || !startFolder) {
        free(message);
        free(currentFolder);
        free(startFolder);
        return InstallOtherFailure;
    }

    getCurrentDir(currentFolder, FolderCapacity);
    buildSemaphorePath(waitInstallPath, sizeof waitInstallPath, currentFolder, WaitInstallFilename);
    buildSemaphorePath(showDialogPath, sizeof showDialogPath, currentFolder, ShowDialogFilename);
    waitInstallFilename = waitInstallPath;
    showDialogFilename = showDialogPath;
    getStartDir(startFolder);
    hInst = instance;

    // A quiet or properties run never shows a window, so it creates none:
    // under Wine the platform's window set-up (graphics driver, fonts, the
    // desktop process) was most of such a run's own time. It still asks for
    // the language here, as the dialog set-up does, for the same lines in
    // "locale.log".
    Flag windowsHidden = hasInstallSwitch(commandLine);
    HWND mainWindow = NULL;
    if (!windowsHidden) {
        if (!registerMainWindowClass(instance)) {
            free(message);
            free(currentFolder);
            free(startFolder);
            return InstallOtherFailure;
        }
        mainWindow = createMainWindow(instance);
        hDlgMain = createStatusDialog(instance, mainWindow);
    }
    setWindowCharType(hDlgMain);

    if (!windowsHidden) {
        ShowWindow(mainWindow, showCommand);
        ShowWindow(hDlgMain, SW_SHOW);
        getMessage(hDlgMain, StatusTextControl, message);
        setStatusText(hDlgMain, StatusTextControl, message);
    }

    writeSemaphoreFile(waitInstallFilename);
    writeSemaphoreFile(showDialogFilename);

    // Until the worker says otherwise, the install did not run.
    installResult = InstallOtherFailure;
    HANDLE worker = startWorkerThread(commandLine);
    if (worker) {
        waitForFirstFileGone(mainWindow, waitInstallFilename, showDialogFilename);
        boundedWait(mainWindow, waitInstallFilename, BoundedWaitMessages);
        if (!windowsHidden) {
            ShowWindow(hDlgMain, SW_HIDE);
            ShowWindow(mainWindow, SW_HIDE);
        }
        finalWait(mainWindow, waitInstallFilename, worker);
        CloseHandle(worker);
    }

    startOrRemoveCleanup(currentFolder, startFolder);

    free(message);
    free(currentFolder);
    free(startFolder);
    // read only now: the worker has ended
    return (int)installResult;
}
