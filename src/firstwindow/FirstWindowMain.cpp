// firstwindow.exe: the window a user sees while the setup program unpacks.
//
// The setup program unpacks this small program before anything else and
// starts it (never in a quiet run). It shows the status window's look and
// text in the user's language (the same language rule and catalogue as
// installer.exe's status window) with a bar that follows the bytes written
// into the unpack folder against the payload's size, until installer.exe
// has shown its own status window ("__qivshow.sem" appears in the unpack
// folder): then it goes, in the same place as the window that takes over.
// The setup program ends it itself when installer.exe does not get that far.
#include "util/platform.h"

#include "firstwindow/FirstWindowRules.h"
#include "install/StatusCatalogue.h"
#include "language/Language.h"
#include "launcher/DllSearch.h"
#include "launcher/StatusWindow.h"
#include "report/ProgressBar.h"
#include "report/ProgressRule.h"
#include "util/FolderBytes.h"

enum {
    FirstWindowTimerId = 1,
    FirstWindowTimerPeriod = 50, // milliseconds: the bar's pace and the hand-over's delay at most
    FolderCapacity = 32768,
};

static const char FirstWindowDialogName[] = "FIRSTWINDOW";
// written by installer.exe right after it has shown its status window
static const wchar_t ShowFileName[] = L"\\__qivshow.sem";
enum { LanguageCapacity = 1000 };

struct FirstWindowState {
    FirstWindowArgs args;
    wchar_t showFile[FolderCapacity]; // the unpack folder's "__qivshow.sem"
};

static FirstWindowState g_state = {{0, NULL}, {0}};

static void followTheUnpack(HWND dialog)
{
    unsigned permille = progressPermille(bytesInFolderTree(g_state.args.folder), g_state.args.payloadBytes);
    setProgressBar(GetDlgItem(dialog, ProgressBarControl), permille);
}

static INT_PTR CALLBACK FirstWindowDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        centreStatusDialog(dialog);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == ProgressBarControl) {
            drawProgressBar((const DRAWITEMSTRUCT *)lParam);
            return TRUE;
        }
        return FALSE;
    case WM_TIMER:
        // installer.exe writes its show file right after it has shown its
        // status window: the hand-over
        if (GetFileAttributesW(g_state.showFile) != INVALID_FILE_ATTRIBUTES) {
            DestroyWindow(dialog);
            return TRUE;
        }
        followTheUnpack(dialog);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, FirstWindowTimerId);
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE; // Esc and close leave the window: the unpack goes on either way
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    restrictDllSearch();
    if (!parseFirstWindowArgs(firstWindowArguments(GetCommandLineW()), &g_state.args))
        return 1;
    int length = lstrlenW(g_state.args.folder);
    if (length + lstrlenW(ShowFileName) >= FolderCapacity)
        return 1;
    lstrcpynW(g_state.showFile, g_state.args.folder, FolderCapacity);
    lstrcpynW(g_state.showFile + length, ShowFileName, FolderCapacity - length);

    // started too late to be of use: installer.exe shows its own already
    if (GetFileAttributesW(g_state.showFile) != INVALID_FILE_ATTRIBUTES)
        return 0;
    HWND dialog = CreateDialogParamA(instance, FirstWindowDialogName, NULL, FirstWindowDialog, 0);
    if (!dialog)
        return 1;
    char language[LanguageCapacity];
    getLanguage(language);
    setStatusText(dialog, StatusTextControl, statusWindowText(language));
    followTheUnpack(dialog);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    SetTimer(dialog, FirstWindowTimerId, FirstWindowTimerPeriod, NULL);

    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        if (IsDialogMessageA(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
