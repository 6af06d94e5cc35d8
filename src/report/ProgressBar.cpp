#include "util/platform.h"

#include "report/ProgressBar.h"

// the control's user data holds its thousandths plus one (0: never set)
static unsigned barPermille(HWND bar)
{
    LONG_PTR stored = GetWindowLongPtrA(bar, GWLP_USERDATA);
    return stored > 0 ? (unsigned)(stored - 1) : 0;
}

void setProgressBar(HWND bar, unsigned permille)
{
    if (!bar)
        return;
    if (permille > 1000)
        permille = 1000;
    LONG_PTR stored = GetWindowLongPtrA(bar, GWLP_USERDATA);
    if (stored > 0 && (unsigned)(stored - 1) >= permille)
        return;
    SetWindowLongPtrA(bar, GWLP_USERDATA, (LONG_PTR)permille + 1);
    char percent[8];
    textFormat(percent, sizeof percent, "%u%%", permille / 10);
    SetWindowTextA(bar, percent);
    InvalidateRect(bar, NULL, FALSE);
}

void drawProgressBar(const DRAWITEMSTRUCT *item)
{
    RECT frame = item->rcItem;
    FrameRect(item->hDC, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&frame, -1, -1);
    RECT done = frame;
    done.right = frame.left + (int)((long long)(frame.right - frame.left) * barPermille(item->hwndItem) / 1000);
    RECT rest = frame;
    rest.left = done.right;
    FillRect(item->hDC, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    FillRect(item->hDC, &rest, GetSysColorBrush(COLOR_WINDOW));
}
