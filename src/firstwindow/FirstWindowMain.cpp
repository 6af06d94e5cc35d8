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

enum {
    FirstWindowBarControl = 105, // the owner-drawn bar below the text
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
    unsigned permille;
};

static FirstWindowState g_state = {{0, NULL}, {0}, 1001}; // the first look sets the bar

// The bytes of every file below folder (path holds the folder, with room to
// build the names below it).
static unsigned long long bytesBelow(wchar_t *path, size_t length)
{
    if (length + 3 >= FolderCapacity)
        return 0;
    lstrcpynW(path + length, L"\\*", (int)(FolderCapacity - length));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path, &data);
    path[length] = L'\0';
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    unsigned long long bytes = 0;
    do {
        const wchar_t *name = data.cFileName;
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue; // nothing the setup program writes
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            size_t nameLength = lstrlenW(name);
            if (length + 1 + nameLength + 3 >= FolderCapacity)
                continue;
            path[length] = L'\\';
            lstrcpynW(path + length + 1, name, (int)(FolderCapacity - length - 1));
            bytes += bytesBelow(path, length + 1 + nameLength);
            path[length] = L'\0';
        } else {
            bytes += ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return bytes;
}

static void followTheUnpack(HWND dialog)
{
    static wchar_t path[FolderCapacity];
    lstrcpynW(path, g_state.args.folder, FolderCapacity);
    unsigned permille = firstWindowPermille(bytesBelow(path, lstrlenW(path)), g_state.args.payloadBytes);
    if (permille != g_state.permille) {
        g_state.permille = permille;
        HWND bar = GetDlgItem(dialog, FirstWindowBarControl);
        // the bar's own text (never drawn) says how far it is, for screen
        // readers and for tests: "0%" to "100%"
        char percent[8];
        textFormat(percent, sizeof percent, "%u%%", permille / 10);
        SetWindowTextA(bar, percent);
        InvalidateRect(bar, NULL, FALSE);
    }
}

static void drawBar(const DRAWITEMSTRUCT *item)
{
    RECT frame = item->rcItem;
    FrameRect(item->hDC, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&frame, -1, -1);
    RECT done = frame;
    done.right = frame.left + (int)((long long)(frame.right - frame.left) * g_state.permille / 1000);
    RECT rest = frame;
    rest.left = done.right;
    FillRect(item->hDC, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    FillRect(item->hDC, &rest, GetSysColorBrush(COLOR_WINDOW));
}

static INT_PTR CALLBACK FirstWindowDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        centreStatusDialog(dialog);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == FirstWindowBarControl) {
            drawBar((const DRAWITEMSTRUCT *)lParam);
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
