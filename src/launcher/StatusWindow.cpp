#include "util/platform.h"

#include "launcher/StatusWindow.h"

#include "install/ProcessGlobals.h"
#include "report/ProgressBar.h"
#include "util/wide.h"

const char MainWindowClass[] = "GenericWClass";
const char StatusDialogName[] = "STATUSDIALOG";
const char StatusIconName[] = "IDI_ICON1";

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SETFOCUS:
        SetFocus(hDlgMain);
        return 0;
    case WM_TIMER:
        return 0; // the timer only wakes the message loop
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Moves and sizes a window, keeping its place in the Z order.
static void placeWindow(HWND window, int x, int y, int width, int height)
{
    SetWindowPos(window, NULL, x, y, width, height, SWP_NOZORDER);
}

void centreStatusDialog(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int frameWidth = GetSystemMetrics(SM_CXDLGFRAME);
    int frameHeight = GetSystemMetrics(SM_CYDLGFRAME);
    int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    int x = (screenWidth - width) / 2;
    int y = (screenHeight - height) / 2;
    // centred on the full-screen client area, a dialog frame larger on each side
    HWND owner = GetParent(dialog);
    if (owner)
        placeWindow(owner, x, y, width + 2 * frameWidth, height + 2 * frameHeight);
    placeWindow(dialog, x, y, width + 2 * frameWidth, height + 2 * frameHeight);
}

// A control's place in dialog units, as the dialog resource gives places.
static void placeInDialogUnits(HWND dialog, HWND control, int x, int y, int width, int height)
{
    RECT rect = {x, y, x + width, y + height};
    MapDialogRect(dialog, &rect);
    placeWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The bar while the packaged runtime is installed (the worker posts its
// thousandths): made on the first message below a text line cut to one
// line, where the first window has both, and taken away again, the line
// given back its own height, when the step is over.
static void showStatusBar(HWND dialog, WPARAM permille)
{
    HWND bar = GetDlgItem(dialog, ProgressBarControl);
    HWND text = GetDlgItem(dialog, StatusTextControl);
    if (permille == ProgressBarGone) {
        if (bar) {
            DestroyWindow(bar);
            placeInDialogUnits(dialog, text, 37, 21, 160, 42);
        }
        return;
    }
    if (!bar) {
        HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(dialog, GWLP_HINSTANCE);
        bar = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_OWNERDRAW, 0, 0, 0, 0, dialog,
                              (HMENU)(INT_PTR)ProgressBarControl, instance, NULL);
        if (!bar)
            return;
        placeInDialogUnits(dialog, text, 37, 21, 160, 12);
        placeInDialogUnits(dialog, bar, 37, 36, 160, 8);
        ShowWindow(bar, SW_SHOW);
    }
    setProgressBar(bar, (unsigned)permille);
}

INT_PTR CALLBACK StatusDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        centreStatusDialog(dialog);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dialog);
        hDlgMain = NULL;
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            // the owner's destruction message posts the quit that ends the wait
            PostMessageA(GetParent(dialog), WM_DESTROY, 0, 0);
            DestroyWindow(dialog);
            hDlgMain = NULL;
        }
        return FALSE;
    case WM_DESTROY:
        return TRUE;
    case StatusBarMessage:
        showStatusBar(dialog, wParam);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != ProgressBarControl)
            return FALSE;
        drawProgressBar((const DRAWITEMSTRUCT *)lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

Flag registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, StatusIconName);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    windowClass.lpszMenuName = "";
    windowClass.lpszClassName = MainWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

HWND createMainWindow(HINSTANCE instance)
{
    return CreateWindowExA(0, MainWindowClass, "", WS_POPUP, CW_USEDEFAULT, 0, 0, 0, NULL, NULL,
                           instance, NULL);
}

HWND createStatusDialog(HINSTANCE instance, HWND owner)
{
    return CreateDialogParamA(instance, StatusDialogName, owner, StatusDialog, 0);
}

void setStatusText(HWND dialog, int control, const char *utf8Text)
{
    wchar_t *wide = wideFromText(utf8Text, CP_UTF8);
    if (wide)
        SetDlgItemTextW(dialog, control, wide);
    free(wide);
}
