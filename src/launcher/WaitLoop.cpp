#include "util/platform.h"

#include "launcher/WaitLoop.h"

#include "install/ProcessGlobals.h"
#include "launcher/SemaphoreFiles.h"
#include "launcher/StatusWindow.h"

// Takes and handles the next message of the thread. False on the quit
// message (or when the queue fails), which ends the wait at once; the timer
// then runs on until the next wait restarts it.
static bool handleNextMessage()
{
    MSG message;
    if (GetMessageA(&message, NULL, 0, 0) <= 0)
        return false;
    if (hDlgMain && IsDialogMessageA(hDlgMain, &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

static void startTimer(HWND mainWindow)
{
    SetTimer(mainWindow, StatusTimerId, StatusTimerPeriod, NULL);
}

static void stopTimer(HWND mainWindow)
{
    KillTimer(mainWindow, StatusTimerId);
}

void waitForFirstFileGone(HWND mainWindow, const char *waitFile, const char *showFile)
{
    startTimer(mainWindow);
    while (handleNextMessage()) {
        if (!semaphoreExists(waitFile) || !semaphoreExists(showFile)) {
            stopTimer(mainWindow);
            break;
        }
    }
}

int boundedWait(HWND mainWindow, const char *waitFile, int messageLimit)
{
    startTimer(mainWindow);
    int counted = 0;
    while (handleNextMessage()) {
        if (counted >= messageLimit || !semaphoreExists(waitFile)) {
            stopTimer(mainWindow);
            break;
        }
        counted++;
    }
    return counted;
}

void finalWait(HWND mainWindow, const char *waitFile)
{
    startTimer(mainWindow);
    if (!semaphoreExists(waitFile))
        return;
    while (handleNextMessage()) {
        if (!semaphoreExists(waitFile)) {
            stopTimer(mainWindow);
            break;
        }
    }
}
