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
//
// Run as "firstwindow.exe --take ..." it shows nothing: it writes one file
// of the setup program's payload into the unpack folder (PayloadTake.h).
// Run as "firstwindow.exe --note ..." it shows nothing either: it appends
// one line to the start folder's errors.log (SetupFailureNote.h).
#include "util/platform.h"

#include "firstwindow/FirstWindowRules.h"
#include "firstwindow/PayloadTake.h"
#include "firstwindow/SetupFailureNoteWrite.h"
#include "install/StatusCatalogue.h"
#include "language/Language.h"
#include "util/DllSearch.h"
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
// written by installer.exe right after it has shown its status window: the
// show file, which goes again when the status window steps aside (before
// the wizard, before an error box), and the wait file, which stays until
// the install sequence ends. Either means the hand-over is due: a first
// window that missed the show file's short life (its process starved of
// time on a busy machine) still goes as soon as it runs again.
static const wchar_t ShowFileName[] = L"\\__qivshow.sem";
static const wchar_t WaitFileName[] = L"\\__qivinstall.sem";
enum { LanguageCapacity = 1000 };

struct FirstWindowState {
    FirstWindowArgs args;
    wchar_t showFile[FolderCapacity]; // the unpack folder's "__qivshow.sem"
    wchar_t waitFile[FolderCapacity]; // the unpack folder's "__qivinstall.sem"
};

static FirstWindowState g_state = {{0, NULL}, {0}, {0}};

static bool statusWindowShown()
{
    return GetFileAttributesW(g_state.showFile) != INVALID_FILE_ATTRIBUTES ||
           GetFileAttributesW(g_state.waitFile) != INVALID_FILE_ATTRIBUTES;
}

// folder + name into a buffer of FolderCapacity; false when it does not fit
static bool semaphorePath(const wchar_t *name, wchar_t *path)
{
    int length = lstrlenW(g_state.args.folder);
    if (length + lstrlenW(name) >= FolderCapacity)
        return false;
    lstrcpynW(path, g_state.args.folder, FolderCapacity);
    lstrcpynW(path + length, name, FolderCapacity - length);
    return true;
}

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
        // installer.exe has shown its status window: the hand-over
        if (statusWindowShown()) {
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
    const wchar_t *arguments = firstWindowArguments(GetCommandLineW());
    if (startsWithTakeSwitch(arguments)) {
        PayloadTake take;
        return parsePayloadTake(arguments, &take) ? takePayload(take) : PayloadBadArguments;
    }
    if (startsWithNoteSwitch(arguments)) {
        SetupFailureNote note;
        return parseSetupFailureNote(arguments, &note) ? writeSetupFailureNote(note) : NoteBadArguments;
    }
    if (!parseFirstWindowArgs(arguments, &g_state.args))
        return 1;
    if (!semaphorePath(ShowFileName, g_state.showFile) || !semaphorePath(WaitFileName, g_state.waitFile))
        return 1;

    // started too late to be of use: installer.exe shows its own already
    if (statusWindowShown())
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
